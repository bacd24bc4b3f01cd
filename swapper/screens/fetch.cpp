// Fetching a board's screen from the archive or the screen folder.
#include "swapper/screens/fetch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "codec/text.h"
#include "data/names.h"
#include "data/paths.h"
#include "data/screens.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/screens/extract.h"
#include "swapper/state.h"
#include "tui/messages.h"

namespace {

constexpr const char* kMissingArchive =
    "You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!";

ScreenSource Failed(const std::string& reason) {
    ScreenSource source;
    source.had = Had::Failed;
    source.reason = reason;
    return source;
}

// A DOS path as the extractor's argument: never empty, never read as an option.
std::string ExtractorPath(const std::string& path) {
    if (path.empty() || path[0] == '-') return ".\\" + path;
    return path;
}

// Runs the extractor. Its output goes to /dev/null when Quiet; in a log it is kept in a
// temporary file and written as console lines once the extractor has ended (its standard
// error stays where it is), so that those
// lines too carry the run's date and time; in a terminal it shows as the extractor writes it.
int16_t Run(const std::vector<std::string>& arguments, bool quiet, platform::ChildStatus& child) {
    const bool toLog = !quiet && platform::ConsoleStreamOn() && !platform::ConsoleToTerminal();
    if (!quiet && !toLog) return RunExtractor(kExtractorProgram, arguments, child);
    std::fflush(stdout);
    std::cout.flush();
    std::cerr.flush();
    std::string kept;
    const int16_t err =
        RunExtractor(kExtractorProgram, arguments, child,
                     quiet ? platform::ChildOutput::Discarded : platform::ChildOutput::Kept, &kept);
    std::string line;
    for (const char c : kept) {
        if (c == '\n') {
            ConsoleLine(line);
            line.clear();
        } else if (c != '\r' && line.size() < 255) {
            line += c;
        }
    }
    if (!line.empty()) ConsoleLine(line);
    return err;
}

}  // namespace

std::string Unreachable(const std::string& path, int err) {
    std::string text = path + " cannot be reached: " + IoErrorText(err);
    if (err == platform::kErrInvalidDrive && path.size() >= 2 && path[1] == ':') {
        const char drive = platform::AsciiUpper(path[0]);
        text += " Map the drive: JUBILO_DRIVE_" + std::string(1, drive) + "=/its/folder";
    }
    return text;
}

std::string ShownFolder(const std::string& dosFolder) {
    std::string host;
    if (platform::ResolveDosPath(dosFolder.empty() ? "." : FolderPath(dosFolder), host) !=
        platform::kErrNone) {
        return dosFolder;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(host, ec)) return dosFolder;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

std::string AsBoardTypes(const ConfigRecord& config, const std::string& name) {
    const std::vector<std::string> names = BoardTypeNames(config, name);
    std::string as;
    if (names == std::vector<std::string>{name}) return as;
    for (size_t k = 0; k < names.size(); ++k) as += (k == 0 ? " as " : " or ") + names[k];
    return as;
}

std::string NotThereText(const ConfigRecord& config, const std::string& name) {
    return (config.ArchiveFile.Empty()
                ? "Screen " + name + " is missing from " + ShownFolder(config.SourcePath.Text())
                : "Screen " + name + " is not in " + config.ArchiveFile.Text()) +
           AsBoardTypes(config, name) + "!";
}

ScreenSource LooseScreen(const ConfigRecord& config, const std::string& name) {
    ScreenSource source;
    source.path = FolderPath(config.SourcePath.Text()) + name;
    source.shown = source.path;
    std::string host;
    const int err = platform::DosLookUp(source.path, host);
    if (err == platform::kErrNone) {
        source.had = Had::Found;
        source.shown = host;  // the lines name the screen as it is on this machine
    } else if (err != platform::kErrFileNotFound) {
        return Failed(Unreachable(config.SourcePath.Text(), err));
    }
    return source;
}

ScreenSource ExtractScreen(const ConfigRecord& config, ScreenFetch& fetch,
                           const std::string& name) {
    if (fetch.folder.empty()) {
        if (int err = platform::MakeWorkFolder(fetch.parentHost, fetch.prefix, fetch.folder);
            err != platform::kErrNone) {
            fetch.folder.clear();
            return Failed("no folder for the extracted screen in " + fetch.parentHost + ": " +
                          IoErrorText(err));
        }
    }
    const std::string archive = FolderPath(config.SourcePath.Text()) + config.ArchiveFile.Text();
    // The extractor writes the screen under the name asked for: known to the signal clean-up
    // before it can appear.
    const std::string expected = fetch.folder + "/" + name;
    platform::RegisterTemporary(expected);
    platform::ChildStatus child;
    const int err =
        Run({"-en", "-o", ExtractorPath(archive), name, fetch.folder + "/"}, fetch.quiet, child);
    if (err != platform::kErrNone || child.signalled || child.exitCode != 0) {
        platform::UnregisterTemporary(expected);
    }
    if (!child.refused.empty()) return Failed("the extractor is not started: " + child.refused);
    if (err != platform::kErrNone) {
        return Failed("the extractor " + std::string(kExtractorProgram) +
                      " could not be started: " + IoErrorText(err));
    }
    if (child.timedOut) {
        unsigned seconds = 0;
        std::string error;
        platform::ExtractTimeLimit(seconds, error);
        return Failed("the extractor took more than " + std::to_string(seconds) + " s (" +
                      platform::kExtractSecondsSetting + ") on " + name + " and was stopped");
    }
    if (child.signalled) return Failed("the extractor was stopped while taking out " + name);
    if (child.exitCode == kExtractorNotInArchive) {
        return LooseScreen(config, name);  // not in the archive: a loose file may stand in
    }
    if (child.exitCode == kExtractorTooLarge) {
        uint64_t limit = 0;
        std::string error;
        platform::ScreenSizeLimit(limit, error);
        return Failed(name + " in the archive is larger than " + std::to_string(limit) +
                      " bytes (" + platform::kScreenBytesSetting + ")");
    }
    if (child.exitCode != 0) {
        return Failed("the extractor failed on " + name + " (exit code " +
                      std::to_string(child.exitCode) + ")");
    }
    std::string host;
    if (platform::ResolveDosPath(fetch.folder + "/" + name, host) != platform::kErrNone ||
        platform::HostEntryKind(host) != platform::EntryKind::File) {
        platform::UnregisterTemporary(expected);
        return Failed("the extractor left no " + name);
    }
    if (host != expected) {
        platform::UnregisterTemporary(expected);
        platform::RegisterTemporary(host);
    }
    ScreenSource source;
    source.had = Had::Found;
    source.path = host;
    source.shown = FolderPath(config.SourcePath.Text()) + name;
    source.extracted = host;  // registered: removed also when a signal ends the program
    return source;
}

ScreenSource FetchScreen(const ConfigRecord& config, ScreenFetch& fetch, const std::string& name,
                         bool graphic) {
    if (config.ArchiveFile.Empty()) return LooseScreen(config, name);
    const auto say = [&fetch](const std::string& line) {
        if (!fetch.quiet) ConsoleLine(line);
    };
    // The lines as the run has always written them: the name before the extraction of a main
    // flavour, before the run of the extractor for a graphic one.
    if (!graphic) say(name);
    if (!FileExists(FolderPath(config.SourcePath.Text()) + config.ArchiveFile.Text())) {
        say(kMissingArchive);
        ScreenSource loose = LooseScreen(config, name);
        if (loose.had == Had::Missing && !graphic) {
            return Failed("no archive " + config.ArchiveFile.Text() + " and no loose " + name);
        }
        return loose;
    }
    if (graphic) say(name);
    return ExtractScreen(config, fetch, name);
}

bool GraphicFlavourOf(const ConfigRecord& config, const std::string& s, std::string& graphic) {
    const std::string type = config.GraphicFileType.Text();
    if (config.GraphicSupport != 1 || ScreenExtension(s) == type) return false;
    graphic = ScreenStem(s) + type;
    return true;
}

void EndFetch(ScreenFetch& fetch) {
    if (fetch.folder.empty()) return;
    platform::RemoveWorkFolder(fetch.folder);
    fetch.folder.clear();
}

namespace {

// Read at the size the file has, into a string of that size: a large screen costs its own
// size once, not the doubling of a growing string.
bool ReadHostFile(const std::string& host, std::string& bytes) {
    std::ifstream in(host, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    // A file that grew meanwhile: the rest too.
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

ScreenFetch QuietTemporaryFetch(const std::string& prefix) {
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    ScreenFetch fetch;
    fetch.parentHost = temp;
    fetch.prefix = prefix;
    fetch.quiet = true;
    platform::RemoveStaleWork(temp, prefix);
    return fetch;
}

bool ReadFetchedScreen(const ConfigRecord& config, ScreenFetch& fetch, const std::string& name,
                       std::string& bytes, std::string& why) {
    // The names the daily run refuses are not read either (no path, no wildcard, not the
    // archive itself).
    if (!UsableName(name) || IsArchiveName(name, config.ArchiveFile.Text())) {
        why = "Refused file name '" + name + "': the daily run does not use it.";
        return false;
    }
    ScreenSource source = FetchScreen(config, fetch, name);
    bool read = false;
    if (source.had == Had::Missing) {
        why = NotThereText(config, name);
    } else if (source.had == Had::Failed) {
        // The extractor ran quietly: an entry it does not read is named in its words.
        const std::string unreadable = UnreadableInArchive(IndexScreens(config), name);
        why = "Screen " + name + " could not be had: " +
              (unreadable.empty() ? source.reason : unreadable);
    } else {
        std::string host = source.path;
        if (source.extracted.empty() &&
            platform::ResolveDosPath(source.path, host) != platform::kErrNone) {
            host.clear();
        }
        std::error_code ec;
        const uint64_t size = host.empty() ? 0 : std::filesystem::file_size(host, ec);
        uint64_t limit = 0;
        std::string error;
        platform::ScreenSizeLimit(limit, error);  // a bad setting was refused at the start
        if (host.empty() || ec || platform::HostEntryKind(host) == platform::EntryKind::Other) {
            why = "Screen " + name + " could not be read";
        } else if (size > limit) {
            why = "Screen " + name + " is larger than " + std::to_string(limit) +
                  " bytes (JUBILO_MAX_SCREEN_BYTES): the daily run refuses it";
        } else if (!(read = ReadHostFile(host, bytes))) {
            why = "Screen " + name + " could not be read";
        }
    }
    if (!source.extracted.empty()) {
        platform::DosErase(source.extracted);
        platform::UnregisterTemporary(source.extracted);
    }
    return read;
}
