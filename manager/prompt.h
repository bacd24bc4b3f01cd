// The prompt box in which the editors ask for one value: a framed box of w + 6 columns centred
// on column 40, rows 6 to 9, the prompt on row 7 and the field on row 8. The screen under it
// is restored when the value has been edited.
#pragma once

#include <cstdint>
#include <string>

#include "codec/records.h"
#include "tui/fieldedit.h"
#include "tui/messages.h"

// The left column of a prompt box for width W: 40 minus half of W + 6, halves away from zero.
uint8_t PromptBoxLeft(uint8_t w);

// Draws the box of width W with Prompt (the caller saves and restores the screen under it).
void DrawPromptBox(uint8_t w, const std::string& prompt);

// The prompt box of width W with Prompt, and Target edited in its field of FieldWidth cells
// (upper case when UpperOnly); the screen under the box is restored afterwards. Key receives
// the key that ended the field (Enter or Esc, or 1 for a click outside it).
template <typename T>
void PromptBox(uint8_t w, const std::string& prompt, T& target, uint8_t fieldWidth, bool upperOnly,
               KeyCode& key);

// The same for a short string of a record: edited as text and stored back cut to its
// capacity.
template <uint8_t N>
void PromptBox(uint8_t w, const std::string& prompt, ShortString<N>& target, uint8_t fieldWidth,
               bool upperOnly, KeyCode& key) {
    std::string text = target.Text();
    PromptBox(w, prompt, text, fieldWidth, upperOnly, key);
    target.Assign(text);
}

// Shows the box of width W with Prompt while Action runs, then restores the screen.
void PromptBoxWhile(uint8_t w, const std::string& prompt, void (*action)(void*), void* context);
