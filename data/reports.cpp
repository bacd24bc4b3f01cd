// The settable report sink of the data layer: nothing until a program sets one.
#include "data/reports.h"

namespace {

DataReports& Sink() {
    static DataReports sink{nullptr, nullptr};
    return sink;
}

}  // namespace

void SetDataReports(const DataReports& reports) {
    Sink() = reports;
}

void ReportDataMessage(const std::string& text) {
    if (Sink().Message != nullptr) Sink().Message(text);
}

void ReportFileError(int code) {
    if (Sink().FileError != nullptr) Sink().FileError(code);
}
