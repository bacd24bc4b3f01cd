// Running the screen archive's extractor as a child program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/child.h"

// The extractor's exit code for "no entry of that name in the archive": the screen does not
// exist. Any other code but 0 means the screen could not be had.
constexpr int kExtractorNotInArchive = 4;
// Its exit code for an entry larger than the size limit (JUBILO_MAX_SCREEN_BYTES).
constexpr int kExtractorTooLarge = 6;

// The extractor of archive mode, found beside the swapper or along PATH.
constexpr const char* kExtractorProgram = "PKUNZIP.Exe";

// Looks for the extractor (platform::FindProgram). True with its host path in Path; false
// with why it cannot be had in Why: "not found beside the swapper or on PATH", or "not a
// program this system can run:" and the files passed over, each after a blank.
bool FindExtractor(std::string& path, std::string& why);

// The prefix of the work folders the extractor writes into in the display folder:
// ".jubilo-extract-". The run removes those a killed run left there and in the data folder.
std::string ExtractFolderPrefix();

// The name of the first free swap file in the current directory: "TempSwap.1", "TempSwap.2",
// ... (the DOS extractor run needed one; here it stays a name and no file is made).
std::string SwapFileName();

// Runs Program (cut to 80 characters) with Arguments as an argument vector, the cursor
// shown for the child, for ExtractTimeLimit seconds at most (JUBILO_EXTRACT_SECONDS; the
// default when the setting is bad, which the run has reported before it gets here): an
// extractor that is still at work then is ended, and Child says timedOut and signalled. 0
// when it ran (Child says how it ended), otherwise the DOS error number of starting it.
// Output and Kept say where its standard output goes (platform::RunProgramAt).
int16_t RunExtractor(const std::string& program, const std::vector<std::string>& arguments,
                     platform::ChildStatus& child,
                     platform::ChildOutput output = platform::ChildOutput::Shared,
                     std::string* kept = nullptr);
int16_t RunExtractor(const std::string& program, const std::vector<std::string>& arguments);
