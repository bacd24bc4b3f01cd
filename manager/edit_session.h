// The pattern the three editors share: the data as it was when the editor opened is kept,
// every Enter on an editing item counts as a change (even when its prompt is left with Esc or
// the item is refused), and the three ways out (CANCEL, OK, Esc) ask their questions only
// after a change. Nothing is written by any way out but OK answered Yes, and a save that cannot
// be made (the data folder locked) leaves the editor open with its edits.
#pragma once

#include <string>

#include "tui/pickmenu.h"

constexpr const char* kCancelQuestion = "Exit Without Saving. Are you sure?";
constexpr const char* kSaveQuestion = "Saving New Data. Are you sure?";
constexpr const char* kEscapeQuestion = "Exiting Without Saving. Are you sure?";

template <typename Data>
class EditSession {
  public:
    // Keeps a copy of Data, the editor's working data.
    explicit EditSession(Data& data) : data_(data), kept_(data) {}

    void NoteChange() { changed_ = true; }
    bool Changed() const { return changed_; }
    // The data as it was when the editor opened.
    const Data& Kept() const { return kept_; }
    // Puts the kept copy back over the working data.
    void Restore() { data_ = kept_; }

    // CANCEL. True when the editor is to leave: at once without a change; after one, when
    // "Exit Without Saving. Are you sure?" (default No) is answered Yes, the kept copy back.
    bool Cancel() {
        if (!changed_) return true;
        if (!AskYesNo(kCancelQuestion, false)) return false;
        Restore();
        return true;
    }

    // OK. True when the editor is to leave: at once without a change; after one, Question
    // (default Yes): Yes calls Save, which answers whether it saved (a save that could not be
    // made keeps the editor open with its edits); No puts the kept copy back.
    template <typename Save>
    bool Ok(Save&& save, const std::string& question = kSaveQuestion) {
        if (!changed_) return true;
        if (AskYesNo(question, true)) return save();
        Restore();
        return true;
    }

    // Esc. True when the editor is to leave: at once without a change; after one, when
    // "Exiting Without Saving. Are you sure?" (default No) is answered Yes, the kept copy
    // back.
    bool Escape() {
        if (!changed_) return true;
        if (!AskYesNo(kEscapeQuestion, false)) return false;
        Restore();
        return true;
    }

  private:
    Data& data_;
    Data kept_;
    bool changed_ = false;
};
