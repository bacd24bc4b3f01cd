// The settable report sink of the data layer, message boxes by default.
#include "data/reports.h"

#include "common/messages.h"

namespace {

void BoxMessage(const std::string& text) {
    ShowMessage(text);
}

void BoxFileError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

DataReports& Sink() {
    static DataReports sink = MessageBoxReports();
    return sink;
}

}  // namespace

DataReports MessageBoxReports() {
    return DataReports{BoxMessage, BoxFileError};
}

void SetDataReports(const DataReports& reports) {
    Sink() = reports;
}

void ReportDataMessage(const std::string& text) {
    if (Sink().Message != nullptr) Sink().Message(text);
}

void ReportFileError(int code) {
    if (Sink().FileError != nullptr) Sink().FileError(code);
}
