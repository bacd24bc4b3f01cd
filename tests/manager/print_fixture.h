// The fixture of the printing tests: a board folder of its own made current, holding the
// shipped cPrint.WIN, Printer.Nme and Printer.Cde; a test backend whose every key read keeps
// the screen it answers on; the recording printer ports; fatal errors caught.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/holidays.h"
#include "data/printer.h"
#include "platform/printer_port.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"

namespace printtest {

[[noreturn]] inline void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ShareFile(const std::string& name) {
    return std::string(JUBILO_BINARY_DIR) + "/share/" + name;
}

// The bytes of Record as Printer.Dft holds them.
inline std::string DefaultsBytes(const PrinterDefaultsRecord& record) {
    std::string b(kPrinterDefaultsSize, '\0');
    EncodePrinterDefaults(record, reinterpret_cast<uint8_t*>(b.data()));
    return b;
}

// The holiday menu's lines for Holidays in Year, in file order, as the holiday editor builds
// them: the date text, a blank, the name padded to 31 and "Off"/"On"; a Friday-the-13th
// holiday gets a line for each further Friday the 13th before its own.
inline std::vector<PickItem> BuildLines(const HolidayArray& holidays, uint16_t year) {
    HolidayPass pass = StartHolidayPass(holidays, year);
    std::vector<PickItem> lines;
    auto add = [&lines](const std::string& date, const HolidayRecord& r, uint16_t n) {
        PickItem item{};
        SetItemText(item, date + " " + PadRight(r.HolidayName.Text(), 31) +
                              (r.OnOffSwitch == 1 ? "On" : "Off"));
        SetItemSpare(item, n);
        lines.push_back(item);
    };
    for (uint16_t n = 1; n <= holidays.count; ++n) {
        const HolidayRecord r = GetHoliday(holidays, n);
        if (r.HolidayType == kHolidayInternal && HasFridayThirteenthCode(r)) {
            for (uint8_t i = 1; i < pass.FridayList.Count; ++i)
                add(pass.FridayList.Entries[i], r, n);
        }
        add(HolidayDateText(r, pass), r, n);
    }
    return lines;
}

inline HolidayRecord Holiday(const std::string& name, const std::string& title, uint8_t type,
                             uint16_t month, uint16_t day, bool on = true, bool locked = false) {
    HolidayRecord r;
    r.HolidayName.Assign(name);
    r.ScreenTitle.Assign(title);
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.OnOffSwitch = on ? 1 : 0;
    r.AuthorLock = locked ? 1 : 0;
    return r;
}

inline HolidayArray ArrayOf(const std::vector<HolidayRecord>& records) {
    HolidayArray a;
    a.bytes.assign(records.size() * kHolidayRecordSize, 0);
    a.size = static_cast<uint16_t>(a.bytes.size());
    a.count = static_cast<uint16_t>(records.size());
    for (uint16_t n = 1; n <= a.count; ++n) PutHoliday(a, n, records[n - 1]);
    return a;
}

// The test backend with a keyboard that types as a user does: the answers are typed one at
// a time, each at the key read that takes it, so no key is waiting (KeyPressed) in between
// unless the test types one ahead.
class KeyboardBackend : public platform::TestBackend {
  public:
    KeyboardBackend() : TestBackend(8) {}
    std::deque<uint16_t> answers;
    void TypeAhead(uint16_t key) {
        PushKey(key);
        ++queued_;
    }
    bool KeystrokeWaiting() override { return queued_ > 0; }
    uint16_t ReadKeystroke() override {
        if (queued_ == 0 && !answers.empty()) {
            TypeAhead(answers.front());
            answers.pop_front();
        }
        const uint16_t key = TestBackend::ReadKeystroke();
        if (queued_ > 0) --queued_;
        return key;
    }

  private:
    unsigned queued_ = 0;
};

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/jubilo_print_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        for (const char* file : {"cPrint.WIN", "Printer.Nme", "Printer.Cde"}) {
            std::filesystem::copy_file(ShareFile(file), dir_ / file);
        }
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        backend = std::make_unique<KeyboardBackend>();
        ports = std::make_unique<platform::RecordingPrinterPorts>();
        TheScreen().Colours = ColourScheme{};
        FillRect(1, 1, 80, 25, 0xB0, 0x07);
        backend->onKeyRead = [this] { screens.push_back(backend->Text()); };
    }
    void TearDown() override {
        ports.reset();
        backend.reset();
        platform::SetExitHook(nullptr);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Printer.Dft holding Record.
    void WriteDefaults(const PrinterDefaultsRecord& record) {
        WriteFile(kPrinterDefaultsFileName, DefaultsBytes(record));
    }
    // Whether some screen a key was read on showed Text.
    bool Shown(const std::string& text) const {
        for (const std::string& s : screens) {
            if (s.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The keys the user answers with, in order.
    void Keys(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) backend->answers.push_back(k);
    }

    std::unique_ptr<KeyboardBackend> backend;
    std::unique_ptr<platform::RecordingPrinterPorts> ports;
    std::vector<std::string> screens;  // the screen at every key read, in order
    PrinterState printer;  // the manager's printer settings and codes
    std::filesystem::path old_, dir_;
};

}  // namespace printtest
