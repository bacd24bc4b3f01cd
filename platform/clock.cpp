// Date and time from the machine's local time.
#include "platform/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

bool LocalNow(std::tm& tm, long& nanoseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    nanoseconds = ts.tv_nsec;
    return localtime_r(&ts.tv_sec, &tm) != nullptr;
}

bool g_fixed = false;
DosDate g_fixedDate{};

}  // namespace

void SetFixedDate(const DosDate* date) {
    g_fixed = date != nullptr;
    if (date) g_fixedDate = *date;
}

DosDate GetDate() {
    if (g_fixed) return g_fixedDate;
    std::tm tm{};
    long ns = 0;
    if (!LocalNow(tm, ns)) return DosDate{1980, 1, 1, 2};
    return DosDate{static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint8_t>(tm.tm_mon + 1),
                   static_cast<uint8_t>(tm.tm_mday), static_cast<uint8_t>(tm.tm_wday)};
}

DosTime GetTime() {
    std::tm tm{};
    long ns = 0;
    if (!LocalNow(tm, ns)) return DosTime{0, 0, 0, 0};
    return DosTime{static_cast<uint8_t>(tm.tm_hour), static_cast<uint8_t>(tm.tm_min),
                   static_cast<uint8_t>(tm.tm_sec), static_cast<uint8_t>(ns / 10000000)};
}

uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void PauseMs(unsigned ms) {
    timespec rest{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void KeepTimeZone() {
    if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

}  // namespace platform
