// Screen dressing: the streaming dresser and AddClearScreen.
#include "swapper/screens/dressing.h"

#include "codec/text.h"
#include "data/paths.h"
#include "data/screens.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "swapper/state.h"

namespace {

// Replaces the fresh copy of a display file with a dressed one before it is put in place.
// AddClearScreen picks the flavour from the screen's name, finds that file among those made today
// and opens a second temporary for the same final name. DressInto then streams the copy through a
// ScreenDresser into it, block by block. Only after the whole stream has succeeded does the new
// temporary take over the entry in the list; until then the undressed copy stays there.
constexpr uint32_t kBlock = 65520;

// Streams the file open in From, from its start, through a dresser into To. 0, or the DOS
// error of the failed read or write (Reading tells which).
int DressInto(platform::DosFile& from, platform::DosFile& to, ScreenDresser dresser,
              bool& reading) {
    const std::unique_ptr<char[]> buffer(new char[kBlock]);  // filled by each read before use
    std::string out;
    reading = true;
    // Reading starts wherever the handle was left, so without this the start of the copy could be
    // lost.
    if (int err = platform::DosSeek(from, 0); err != platform::kErrNone) return err;
    for (;;) {
        uint32_t got = 0;
        reading = true;
        if (int err = platform::DosRead(from, buffer.get(), kBlock, got);
            err != platform::kErrNone) {
            return err;
        }
        out.clear();
        // A read of nothing is the end of the file: the dresser's closing bytes are still written
        // below before the loop returns.
        if (got == 0) {
            dresser.Finish(out);
        } else {
            dresser.Feed(std::string_view(buffer.get(), got), out);
        }
        reading = false;
        // Blocks after an end-of-file character dress to nothing. At the other extreme, 65520 lone
        // LFs become 131040 bytes, so the size fits 32 bits easily.
        if (!out.empty()) {
            if (int err = platform::DosWrite(to, out.data(), static_cast<uint32_t>(out.size()));
                err != platform::kErrNone) {
                return err;
            }
        }
        if (got == 0) return platform::kErrNone;
    }
}

}  // namespace

// Does not ask codes.Dresses(), so the caller must leave out packages without codes. True also
// covers the cases where nothing was dressed; false is kept for I/O errors.
bool AddClearScreen(const Board& board, const std::string& s, std::vector<NewDisplayFile>& made) {
    ConsoleLine("One moment please...");
    ConsoleLine("Adding 'CLS' to " + s + "...");
    std::string type;
    std::string prefix;
    const ConfigRecord& config = board.config;
    const std::string ascii = config.AsciiFileType.Text();
    const std::string ansi = config.AnsiFileType.Text();
    if (!DressingWith(config, board.codes, s, type, prefix)) {
        ConsoleLine(s + " is not dressed: " +
                    (HasFileType(s, {config.GraphicFileType.Text()})
                         ? std::string("a graphic screen never is.")
                         : "its name holds neither the ASCII type " + ascii +
                               " nor the ANSI type " + ansi + "."));
        return true;
    }
    NewDisplayFile* copy = nullptr;
    for (NewDisplayFile& file : made) {
        if (platform::EqualIgnoringCase(file.extension, type)) copy = &file;
    }
    // The flavour dressed is found in the name: one that holds the ASCII type takes that.
    const bool own = platform::EqualIgnoringCase(type, ScreenExtension(s));
    const std::string notOwn = s + " is not dressed: its name holds " + type + ", the " +
                               (type == ascii ? "ASCII" : "ANSI") +
                               " type, so the dressing takes the " + type + " display file";
    if (copy == nullptr) {
        ConsoleLine("You are missing your screen from");
        ConsoleLine("HOLISCRN.ZIP or your screens subdirectory!");
        ConsoleLine(notOwn + ", and today has none.");
        return true;
    }
    if (!own) ConsoleLine(notOwn + ".");
    // Stops a second prefix from going in front of the first; the line about the name has been
    // written by then.
    if (copy->dressed) return true;
    auto dressed = std::make_unique<platform::FileReplacement>();
    int err = platform::BeginReplacementHost(*dressed, copy->file->finalHost);
    // Stays false when the new temporary cannot be opened, so that error is reported as one of
    // writing.
    bool reading = false;
    if (err == platform::kErrNone)
        err = DressInto(copy->file->file, dressed->file,
                        ScreenDresser(prefix, CarriesAvatarCodes(config.ClearScreenType)), reading);
    if (err != platform::kErrNone) {
        ConsoleLine("Problem " + std::string(reading ? "reading from " : "writing to ") +
                    copy->shownName + ": " + IoErrorText(err));
        return false;
    }
    copy->file = std::move(dressed);  // the undressed copy's temporary goes with it
    return true;
}
