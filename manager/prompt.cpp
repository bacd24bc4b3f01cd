// The prompt box of the editors.
#include "manager/prompt.h"

#include "manager/keys.h"
#include "tui/screen.h"

namespace {

// Saves the screen, draws the box; the screen comes back when it goes out of scope.
class SavedScreen {
  public:
    SavedScreen() { SaveScreen(image_); }
    ~SavedScreen() { RestoreScreen(image_); }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

  private:
    ScreenImage image_;
};

}  // namespace

uint8_t PromptBoxLeft(uint8_t w) {
    // 40 - (w + 6) / 2, rounded to the nearest whole number with halves away from zero; the
    // half is always positive here, so it rounds up.
    const int width = w + 6;
    const int twice = 80 - width;  // twice the exact left column
    return static_cast<uint8_t>(twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2));
}

void DrawPromptBox(uint8_t w, const std::string& prompt) {
    const ColourScheme& colours = TheScreen().Colours;
    const uint8_t left = PromptBoxLeft(w);
    DrawBox(left, 6, static_cast<uint8_t>(left + w + 5), 9, colours.ColourRole3, 4, true);
    WriteAt(static_cast<uint8_t>(left + 3), 7, static_cast<uint8_t>(prompt.size()), prompt,
            colours.ColourRole3);
}

template <typename T>
void PromptBox(uint8_t w, const std::string& prompt, T& target, uint8_t fieldWidth, bool upperOnly,
               KeyCode& key) {
    SavedScreen saved;
    const ColourScheme& colours = TheScreen().Colours;
    KeyHelp keys = KeysOf(ManagerScreen::Field);
    keys.title = prompt;
    ScreenKeys shown(keys);
    DrawPromptBox(w, prompt);
    EditField(target, static_cast<uint8_t>(PromptBoxLeft(w) + 3), 8, fieldWidth, upperOnly,
              ByteSet{}, ByteSet{}, colours.ColourRole7, key);
}

template void PromptBox(uint8_t, const std::string&, uint8_t&, uint8_t, bool, KeyCode&);
template void PromptBox(uint8_t, const std::string&, int8_t&, uint8_t, bool, KeyCode&);
template void PromptBox(uint8_t, const std::string&, int16_t&, uint8_t, bool, KeyCode&);
template void PromptBox(uint8_t, const std::string&, std::string&, uint8_t, bool, KeyCode&);

void PromptBoxWhile(uint8_t w, const std::string& prompt, void (*action)(void*), void* context) {
    SavedScreen saved;
    DrawPromptBox(w, prompt);
    action(context);
}
