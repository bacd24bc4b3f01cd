// A screen's picture on any bytes: the board codes turned into ANSI for any package, the
// SAUCE record read, the dressing put on and the text drawn by the screen library, never
// crashing nor reading outside the screen, and never beyond a picture's bounds. The first
// byte picks the package (0 to 15: every package, and unknown ones) and the flavour; the
// codes of a package that has none, and of a disabled package, pass as they are; the ANSI
// grows by a bounded factor and the repeats' bound; another package's codes are found only
// in families the package does not read. fuzz_picture.dict holds the packages' codes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "swapper/boardcodes.h"
#include "swapper/screens/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t package = data[0] & 0x0f;
    static const char* const kNames[] = {"SCREEN.ANS", "SCREEN.ASC", "SCREEN.RIP"};
    const std::string name = kNames[(data[0] >> 4) % 3];
    // A copy of exactly the screen's size, so that a read past it is seen.
    const std::string screen(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string ansi = BoardCodesToAnsi(screen, package);
    if ((package == 1 || package == 6) && screen.find("{CS") == std::string::npos &&
        ansi != screen) {
        std::abort();  // nothing of a disabled or an RBBS screen but its clear code changes
    }
    // The most a byte becomes: Avatar's form feed, a clear and a colour sequence.
    if (ansi.size() > 24 * screen.size() + kMaxRepeatedBytes) std::abort();
    int last = -1;
    for (const FoundCodes& found : OtherPackagesCodes(screen, package)) {
        const int family = static_cast<int>(found.family);
        if (family <= last || PackageReads(package, found.family) || found.first.empty()) {
            std::abort();  // in order, once each, none of the package's own, with its code
        }
        last = family;
    }
    const SauceInfo sauce = ReadSauce(screen);
    if (sauce.textEnd > screen.size() || (!sauce.present && sauce.textEnd != screen.size())) {
        std::abort();
    }
    Board board;
    board.config.AnsiFileType.Assign("ANS");
    board.config.AsciiFileType.Assign("ASC");
    board.config.ClearScreenType = package;
    board.codes = ClearCodesFor(package);
    std::string png;
    std::string error;
    if (ScreenPicture(screen, name, board, png, error) == platform::PictureResult::Drawn) {
        int width = 0;
        int height = 0;
        if (!platform::PngSize(png, width, height) ||
            height < kPictureMinRows * kPictureRowPixels ||
            height > platform::kPictureMaxRows * kPictureRowPixels ||
            width > platform::kPictureMaxColumns * 9) {
            std::abort();  // within the bounds, whatever the text
        }
    }
    return 0;
}
