// The text of a dressed screen: the clear-screen prefix in front of the first line and every
// line ended by CR LF. Pure, so that it is tested and fuzzed on its own.
#pragma once

#include <string>
#include <string_view>

#include "data/config.h"
#include "swapper/boardcodes.h"

// The dressing as a stream, in a fixed amount of memory whatever the screen's size: bytes up
// to the first end-of-file character (26), lines ended by CR LF (a lone LF becomes CR LF, a
// lone CR stays text), a line end after the last line, and the prefix in front of the first
// line; an empty screen stays empty, without the prefix. With AvatarCodes (a board whose
// package reads them, CarriesAvatarCodes) the parameter bytes of Avatar's codes pass as they
// are: an attribute, a row or a count of 10, 13 or 26 is no line end and no end of the file.
class ScreenDresser {
  public:
    explicit ScreenDresser(std::string_view prefix, bool avatarCodes = false)
        : prefix_(prefix), avatarCodes_(avatarCodes) {}
    // Appends to Out what Chunk, the next piece of the screen, dresses to.
    void Feed(std::string_view chunk, std::string& out);
    // Appends to Out the end of the dressed screen.
    void Finish(std::string& out);

  private:
    std::string prefix_;
    bool started_ = false;    // the prefix is out
    bool ended_ = false;      // the end-of-file character was seen
    bool pendingCr_ = false;  // a CR whose next byte is not known yet
    bool atLineEnd_ = false;  // the last byte out ended a line
    bool avatarCodes_ = false;
    bool afterCommand_ = false;  // the last byte out was Avatar's Ctrl-V
    int parameters_ = 0;         // bytes still to pass as they are
};

// The whole of Screen dressed with Prefix (AvatarCodes as ScreenDresser's).
std::string DressScreen(std::string_view screen, std::string_view prefix, bool avatarCodes = false);

// The file type of the flavour of screen S that is dressed (Config's plain-text type when that
// occurs in S, else its ANSI type when that does) and the prefix it gets from Codes, its
// package's (Board::codes, ClearCodesFor its ClearScreenType). False when neither type occurs
// in S (nothing is dressed). The caller sees to a package without codes (ClearCodes::Dresses):
// nothing is dressed then.
bool DressingWith(const ConfigRecord& config, const ClearCodes& codes, const std::string& s,
                  std::string& type, std::string& prefix);

// The prefix of a display file of text type Type (the board's plain-text or ANSI type, in
// any case) for Config and Codes; false for any other type.
bool DressingOfTypeWith(const ConfigRecord& config, const ClearCodes& codes,
                        const std::string& type, std::string& prefix);

// The prefix the daily run puts in front of screen S in its display file of S's own type
// (with S's sibling beside it, each is dressed so): true when the run dresses it (a package
// with codes, and DressingWith finds S's own type); false when it leaves it as it is.
bool ScreenDressing(const ConfigRecord& config, const ClearCodes& codes, const std::string& s,
                    std::string& prefix);
