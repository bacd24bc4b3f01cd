// pkunzip: the project's extractor, run by the swapper to take screens out of the screen archive.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "extractor/unzip.h"

int main(int argc, char** argv) {
    extractor::PrepareProcess();
    // Caught here so that the stack unwinds and no temporary file is left (out of memory).
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return extractor::RunUnzip(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "pkunzip: " << e.what() << '\n' << std::flush;
        return extractor::kExitFailed;
    }
}
