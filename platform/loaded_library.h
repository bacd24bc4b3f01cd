// Libraries a program loads by name (dlopen) only when a feature first needs them, so that
// a run without the feature never maps them nor the libraries they bring.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace platform {

// The file name of the library to load: Name, or the one that test setting Setting names,
// so that a test can see what a program does on a machine without the library.
inline std::string LibraryToLoad(const char* setting, const char* name) {
    const char* named = std::getenv(setting);
    return named != nullptr && *named != 0 ? named : name;
}

// Function := Symbol of the loaded library Handle; false when it has none.
template <typename Function>
bool Resolve(void* handle, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    return function != nullptr;
}

}  // namespace platform
