// pkunzip: the project's extractor, run by the swapper to take screens out of the screen archive.
#include <iostream>
#include <string>
#include <vector>

#include "extractor/unzip.h"

int main(int argc, char** argv) {
    extractor::RemoveTemporaryFilesOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return extractor::RunUnzip(args, std::cout, std::cerr);
}
