// Running the screen archive's extractor as a child program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The name of the first free swap file in the current directory: "TempSwap.1", "TempSwap.2",
// ... (the DOS extractor run needed one; here it stays a name and no file is made).
std::string SwapFileName();

// Runs Program with Arguments (each cut to 80 characters) as an argument vector, the cursor
// shown for the child. 0 when it ran, otherwise the DOS error number of starting it.
int16_t RunExtractor(const std::string& program, const std::vector<std::string>& arguments);
