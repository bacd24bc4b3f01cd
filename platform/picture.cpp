// libansilove, loaded on first use: the text is handed to it as a memory file, which it maps
// as it maps any screen file, and the PNG it makes is copied out.
#include "platform/picture.h"

#include <ansilove.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/loaded_library.h"

namespace platform {

namespace {

// A test setting: the name of the library loaded in place of libansilove.so.1, so that a test
// can see what the programs do on a machine without it.
constexpr char kPictureLibrarySetting[] = "JUBILO_TEST_ANSILOVE_LIBRARY";

struct AnsiloveLibrary {
    decltype(&ansilove_init) init = nullptr;
    decltype(&ansilove_loadfile) loadFile = nullptr;
    decltype(&ansilove_ansi) ansi = nullptr;
    decltype(&ansilove_error) errorText = nullptr;
    decltype(&ansilove_clean) clean = nullptr;
};

// The library once loaded (it stays mapped); null while it cannot be loaded.
const AnsiloveLibrary* Ansilove() {
    static AnsiloveLibrary library;
    static bool loaded = false;
    if (loaded) return &library;
    void* handle = dlopen(LibraryToLoad(kPictureLibrarySetting, kPictureLibraryName).c_str(),
                          RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    AnsiloveLibrary l;
    if (!Resolve(handle, "ansilove_init", l.init) ||
        !Resolve(handle, "ansilove_loadfile", l.loadFile) ||
        !Resolve(handle, "ansilove_ansi", l.ansi) ||
        !Resolve(handle, "ansilove_error", l.errorText) ||
        !Resolve(handle, "ansilove_clean", l.clean)) {
        dlclose(handle);
        return nullptr;
    }
    library = l;
    loaded = true;
    return &library;
}

std::string NoLibraryLine() {
    return std::string("The pictures need ") + kPictureLibraryName +
           ", which cannot be loaded: install the Debian package " + kPictureLibraryPackage + ".";
}

// A memory file holding Bytes, open for reading; -1 when it cannot be made.
int MemoryFile(std::string_view bytes) {
    const int fd = memfd_create("jubilo-screen", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return fd;
}

uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i) n = (n << 8) | static_cast<uint8_t>(bytes[at + i]);
    return n;
}

}  // namespace

bool PictureLibraryLoads(std::string& error) {
    if (Ansilove() != nullptr) return true;
    error = NoLibraryLine();
    return false;
}

PictureResult DrawAnsiPicture(std::string_view ansi, const PictureOptions& options,
                              std::string& png, std::string& error) {
    const AnsiloveLibrary* library = Ansilove();
    if (library == nullptr) {
        error = NoLibraryLine();
        return PictureResult::NoLibrary;
    }
    png.clear();
    if (ansi.empty()) {
        error = "an empty text";
        return PictureResult::Failed;
    }
    const int fd = MemoryFile(ansi);
    if (fd < 0) {
        error = "no memory file for the text";
        return PictureResult::Failed;
    }
    ansilove_ctx ctx;
    ansilove_options o;
    library->init(&ctx, &o);
    o.columns = static_cast<int16_t>(options.columns);
    o.bits = static_cast<uint8_t>(options.bits);
    o.icecolors = options.iceColours;
    o.font = options.font;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    PictureResult result = PictureResult::Failed;
    if (library->loadFile(&ctx, path.c_str()) != 0 || library->ansi(&ctx, &o) != 0) {
        const char* why = library->errorText(&ctx);
        error = why != nullptr ? why : "the library refused the text";
    } else if (ctx.png.buffer == nullptr || ctx.png.length <= 0) {
        error = "no picture made";
    } else {
        png.assign(reinterpret_cast<const char*>(ctx.png.buffer),
                   static_cast<size_t>(ctx.png.length));
        result = PictureResult::Drawn;
    }
    library->clean(&ctx);
    close(fd);
    return result;
}

bool PngSize(std::string_view png, int& width, int& height) {
    if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") {
        return false;
    }
    const uint32_t w = BigEndian(png, 16);
    const uint32_t h = BigEndian(png, 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace platform
