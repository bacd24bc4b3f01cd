// The rule for file names the data files store (swap screens, screen titles, target names,
// the archive name, file types): which of them may be joined to a folder or handed to the
// extractor.
#pragma once

#include <string>

// Whether a name from the data files may be joined to SourcePath or TargetPath or handed to
// the extractor: a plain file name, without the wildcards "*" and "?", not beginning with
// "-" (which the extractor would read as an option).
bool UsableName(const std::string& name);

// Whether screen name Name is the archive's own name (in any case): the archive must never be
// copied over a display file. False in loose-file mode (Archive empty).
bool IsArchiveName(const std::string& name, const std::string& archive);

// Whether Name (in any case) is one of the files the programs keep in a board's data folder:
// JUBILO.* (the data files, the lock, the date of the last run), the printer set-up's
// Printer.Dft, Printer.Nme, Printer.Cde and cPrint.WIN and the print job's Print.Tmp, the
// converters' JubilOld.* copies and the old version's Swap.Dat and BBSTYPE.DAT, and the
// programs' temporaries and work folders (".jubilo-..."). A display file of such a name in the
// data folder would be one of them.
bool IsDataFolderFileName(const std::string& name);
