// Where the data layer's file operations send their reports: the manager and the converters
// show them in message boxes, the swapper writes them as console lines.
#pragma once

#include <string>

struct DataReports {
    // One report text ("Unable to find JUBILO.DAT").
    void (*Message)(const std::string& text);
    // The file-error text of a DOS error number; null when file errors go unreported (the
    // swapper reports no open or read failure of the holiday file).
    void (*FileError)(int code);
};

// Reports go to Reports from now on. Until a program sets its sink, reports go nowhere: the
// manager and the converters send them to message boxes (ShowMessage and ShowFileError of
// tui/messages.h).
void SetDataReports(const DataReports& reports);

// Sends a report through the current sink (nothing when its pointer is null).
void ReportDataMessage(const std::string& text);
void ReportFileError(int code);
