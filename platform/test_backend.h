// The test backend: a queue of keystrokes and mouse events, the screen image and cursor
// readable as text, tones recorded. When the queue is empty every key read answers Esc,
// as a terminal whose input has ended.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class TestBackend : public Backend {
public:
    struct Event {
        bool isKey;
        uint16_t key;              // BIOS keystroke word
        uint16_t buttons, column, row;  // mouse: button state and 1-based cell
    };
    struct ToneRecord {
        unsigned hz, ms;
    };

    // Installs this backend as the active one; the destructor puts the previous one back.
    explicit TestBackend(uint8_t displayCode = 8, bool mouse = true, uint8_t mouseButtons = 2);
    ~TestBackend() override;

    void PushKey(uint16_t biosWord);
    // A character typed on the keyboard (scan code 0 unless given).
    void PushChar(char ch);
    void PushText(const std::string& text);
    void PushMouse(uint16_t buttons, uint16_t column, uint16_t row);
    // A press and release of the left button on a cell.
    void PushLeftClick(uint16_t column, uint16_t row);

    // Row Y (1-based) of the screen as text (code page 437 as UTF-8), trailing blanks kept.
    std::string Row(int y) const;
    // Row Y as the code page 437 bytes of its 80 characters.
    std::string RawRow(int y) const;
    // The whole screen, rows joined by newlines, trailing blanks trimmed.
    std::string Text() const;
    uint8_t CharAt(int x, int y) const;
    uint8_t AttrAt(int x, int y) const;

    // Called at each key read before it is answered: lets a test look at a screen that waits.
    std::function<void()> onKeyRead;

    std::vector<ToneRecord> tones;
    unsigned presents = 0;
    unsigned endOfInputReads = 0;
    bool shutDown = false;

    void Present() override;
    uint8_t DisplayCode() override;
    bool KeystrokeWaiting() override;
    uint16_t ReadKeystroke() override;
    void WaitForActivity() override;
    void Tone(unsigned hz, unsigned ms) override;
    bool MousePresent(uint8_t& buttons) override;
    void SetMouseReporting(bool on) override;
    void Shutdown() override;

private:
    void DeliverFrontMouse();
    std::deque<Event> events_;
    Backend* previous_;
    uint8_t displayCode_;
    bool mouse_;
    uint8_t mouseButtons_;
    bool reporting_ = false;
};

}  // namespace platform
