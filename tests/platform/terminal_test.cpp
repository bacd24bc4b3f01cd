// The terminal backend's choices from the environment, its writes to a terminal in
// non-blocking mode, and which headers the programs may include.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal_internal.h"

namespace {

struct MouseCase {
    const char* jubiloMouse;
    const char* sty;
    bool allowed;
};

// GNU screen holds back a lone Esc while mouse reporting is on: there it stays off unless
// asked for, also when screen runs inside tmux (it inherits TMUX, so only STY tells).
TEST(Terminal, MouseReportingUnderGnuScreen) {
    const MouseCase cases[] = {
        {nullptr, nullptr, true}, {nullptr, "1234.pts-0.host", false},
        {nullptr, "", true},      {"on", "1234.pts-0.host", true},
        {"off", nullptr, false},  {"", "1234.pts-0.host", false},
        {"yes", nullptr, true},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(std::string(c.jubiloMouse ? c.jubiloMouse : "-") + " " +
                     (c.sty ? c.sty : "-"));
        EXPECT_EQ(platform::MouseReportingAllowed(c.jubiloMouse, c.sty), c.allowed);
    }
}

struct ColourCase {
    const char* noColor;
    const char* term;
    int colours;
    bool monochrome;
};

// NO_COLOR counts only with a value: an empty one is the same as none. Fewer than 8 colours
// in the terminal's description is no colour.
TEST(Terminal, MonochromeFromNoColorAndTerm) {
    const ColourCase cases[] = {
        {nullptr, "xterm-256color", 256, false},
        {"", "xterm-256color", 256, false},
        {"1", "xterm-256color", 256, true},
        {"0", "linux", 8, true},
        {nullptr, "linux", 8, false},
        {nullptr, "vt100", 0, true},
        {nullptr, "dumb", 0, true},
        {nullptr, "", 8, true},
        {nullptr, nullptr, 8, true},
        {"", nullptr, 8, true},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(std::string(c.noColor ? c.noColor : "-") + " " + (c.term ? c.term : "-"));
        EXPECT_EQ(platform::MonochromeTerminal(c.noColor, c.term, c.colours), c.monochrome);
    }
}

TEST(Terminal, LocaleCharacterSet) {
    const char* saved = getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(platform::LocaleIsUtf8());
    setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(platform::LocaleIsUtf8());
    setenv("LC_ALL", "no_SUCH.locale", 1);
    EXPECT_FALSE(platform::LocaleIsUtf8());
    if (saved) {
        setenv("LC_ALL", keep.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// A terminal left in non-blocking mode (by another program sharing it) fills up while the
// other side is slow to read: every byte still arrives, in order, none dropped mid-sequence.
TEST(Terminal, WritesWaitForANonBlockingTerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
    ASSERT_EQ(fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK), 0);

    std::string sent;
    for (int i = 0; sent.size() < 1 << 20; ++i) {
        sent += "\x1b[" + std::to_string(i % 25 + 1) + ";1H\x1b[0;37;44m\xe2\x95\x90 row " +
                std::to_string(i);
    }
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        while (received.size() < sent.size()) {
            pollfd pfd{master, POLLIN, 0};
            if (poll(&pfd, 1, 10000) <= 0) break;  // nothing for ten seconds: give up
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
    });
    EXPECT_TRUE(platform::WriteAll(slave, sent.data(), sent.size()));
    reader.join();
    close(slave);
    close(master);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

// Programs and common/ see only the public terminal header: the backend, its renderer and
// decoder, and the internal terminal helpers stay inside platform/.
TEST(Terminal, ProgramsIncludeOnlyThePublicTerminalHeader) {
    namespace fs = std::filesystem;
    const std::vector<std::string> internal = {"platform/terminal_internal.h", "platform/render.h",
                                               "platform/keydecoder.h", "platform/backend.h"};
    std::vector<std::string> offenders;
    size_t scanned = 0;
    for (const char* folder :
         {"common", "data", "manager", "convert", "swapper", "extractor", "tools", "tests/e2e"}) {
        const fs::path root = fs::path(JUBILO_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++scanned;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("#include", 0) != 0) continue;
                for (const std::string& header : internal) {
                    if (line.find('"' + header + '"') != std::string::npos) {
                        offenders.push_back(entry.path().string() + ": " + line);
                    }
                }
            }
        }
    }
    EXPECT_GT(scanned, 20u);
    EXPECT_TRUE(offenders.empty()) << offenders.front();
}

}  // namespace
