// The test backend: input from a queue, the screen read back from video memory.
#include "platform/test_backend.h"

#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/render.h"

namespace platform {

// The active backend is saved before SetBackend replaces it and put back by the destructor, so
// nested instances must be destroyed in reverse order of construction.
TestBackend::TestBackend(uint8_t displayCode, bool mouse, uint8_t mouseButtons)
    : previous_(RunningBackend()), displayCode_(displayCode), mouse_(mouse),
      mouseButtons_(mouseButtons) {
    uint8_t* video = VideoMemory();
    for (int i = 0; i < kVideoBytes; i += 2) {
        video[i] = ' ';
        video[i + 1] = 0x07;
    }
    SetBackend(this);
}

TestBackend::~TestBackend() { SetBackend(previous_); }

void TestBackend::PushKey(uint16_t biosWord) { events_.push_back(Event{true, biosWord, 0, 0, 0}); }

// The cast keeps characters from 0x80 up from sign-extending into the scan code byte: 0xE1 is
// queued as 0x00E1, not 0xFFE1.
void TestBackend::PushChar(char ch) { PushKey(static_cast<uint8_t>(ch)); }

void TestBackend::PushText(const std::string& text) {
    for (char ch : text) PushChar(ch);
}

void TestBackend::PushMouse(uint16_t buttons, uint16_t column, uint16_t row) {
    events_.push_back(Event{false, 0, buttons, column, row});
}

void TestBackend::PushLeftClick(uint16_t column, uint16_t row) {
    PushMouse(1, column, row);
    PushMouse(0, column, row);
}

std::string TestBackend::Row(int y) const {
    std::string line;
    for (int x = 1; x <= kScreenColumns; ++x) line += Cp437ToUtf8(CharAt(x, y));
    return line;
}

std::string TestBackend::RawRow(int y) const {
    std::string line;
    for (int x = 1; x <= kScreenColumns; ++x) line += static_cast<char>(CharAt(x, y));
    return line;
}

std::string TestBackend::Text() const { return ScreenAsText(VideoMemory()); }

uint8_t TestBackend::CharAt(int x, int y) const {
    // Two bytes a cell, character then attribute, from 1-based coordinates: x 3, y 2 gives (80 +
    // 2) * 2 = 164.
    return VideoMemory()[((y - 1) * kScreenColumns + (x - 1)) * 2];
}

uint8_t TestBackend::AttrAt(int x, int y) const {
    return VideoMemory()[((y - 1) * kScreenColumns + (x - 1)) * 2 + 1];
}

void TestBackend::Present() { ++presents; }

uint8_t TestBackend::DisplayCode() { return displayCode_; }

// Hands the mouse event at the front of the queue to the driver (dropped while reporting is off).
void TestBackend::DeliverFrontMouse() {
    // Copied because pop_front destroys the element; the event is off the queue before the driver
    // sees it.
    const Event e = events_.front();
    events_.pop_front();
    if (reporting_) {
        // Cells become 0-based coordinates in steps of 8: column 10 is sent as 72.
        DeliverMouseEvent(e.buttons, static_cast<uint16_t>((e.column - 1) * 8),
                          static_cast<uint16_t>((e.row - 1) * 8));
    }
}

bool TestBackend::KeystrokeWaiting() {
    if (!events_.empty() && !events_.front().isKey) {
        DeliverFrontMouse();  // one mouse event per poll, the way reports trickle in
        return false;
    }
    return true;  // a queued key, or Esc once the queue has ended
}

uint16_t TestBackend::ReadKeystroke() {
    // Runs before the queue is looked at, so a key the hook pushes onto an empty queue answers
    // this same read.
    if (onKeyRead) onKeyRead();
    while (!events_.empty() && !events_.front().isKey) DeliverFrontMouse();
    if (events_.empty()) {
        ++endOfInputReads;
        NoteEndOfInputRead();
        return 0x011B;
    }
    const uint16_t key = events_.front().key;
    events_.pop_front();
    return key;
}

// Returns at once: events come only from the queue, and an empty one already counts as a waiting
// Esc.
void TestBackend::WaitForActivity() {}

void TestBackend::Tone(unsigned hz, unsigned ms) { tones.push_back(ToneRecord{hz, ms}); }

bool TestBackend::MousePresent(uint8_t& buttons) {
    buttons = mouseButtons_;
    return mouse_;
}

// Checked at delivery, not when an event is pushed: a click queued while reporting is off still
// arrives if it is on by then.
void TestBackend::SetMouseReporting(bool on) { reporting_ = on; }

void TestBackend::Shutdown() { shutDown = true; }

}  // namespace platform
