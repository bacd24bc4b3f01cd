// Text helpers and number-to-text.
#include "codec/text.h"

#include <cstdio>
#include <cstring>

#include "codec/records.h"
#include "platform/dosfile.h"

namespace {

std::string Cut(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

}  // namespace

// Only spaces are trimmed; tabs and other characters stay. A text of nothing but spaces gives the
// empty string.
std::string TrimLeft(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string TrimRight(const std::string& s) {
    const size_t last = s.find_last_not_of(' ');
    // The place of the last kept character plus one is the length to keep: "ab  " has it at 1, so
    // two characters stay.
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string UpperCase(const std::string& s) {
    std::string r = Cut(s, kMaxText);
    for (char& c : r) {
        // Only a to z change. Accented letters of code page 437 lie above 0x7F and stay as they
        // are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}

// The result has exactly Width characters: a longer text loses its end.
std::string PadRight(const std::string& s, uint8_t width, char ch) {
    if (s.size() >= width) return s.substr(0, width);
    return s + std::string(width - s.size(), ch);
}

std::string PadLeft(const std::string& s, uint8_t width, char ch) {
    // A text that is too long keeps its left part here as well: "12345" in width 3 gives "123".
    if (s.size() >= width) return s.substr(0, width);
    return std::string(width - s.size(), ch) + s;
}

std::string Center(const std::string& s, uint8_t width, char ch) {
    if (s.size() >= width) return s.substr(0, width);
    // An odd space left over goes to the right: "abc" in width 8 has 5 to spare, 2 on the left and
    // 3 on the right.
    const size_t left = (width - s.size()) / 2;
    return std::string(left, ch) + s + std::string(width - s.size() - left, ch);
}

std::string RepeatChar(char ch, uint8_t n) { return std::string(n, ch); }

std::string StripChars(const std::string& s, const std::string& chars) {
    // Both texts are cut to 80 characters first, so the result is never longer than that, even
    // when nothing is stripped.
    std::string r = Cut(s, 80);
    for (char c : Cut(chars, 80)) {
        for (size_t at = r.find(c); at != std::string::npos; at = r.find(c)) r.erase(at, 1);
    }
    return r;
}

// The value is read byte by byte, low byte first, so Value needs no alignment: the bytes 34 12
// read as kWord give "4660". The caller must supply as many bytes as Kind takes, up to six for a
// real.
std::string Num2Str(const void* value, DataType kind) {
    const auto* b = static_cast<const uint8_t*>(value);
    char text[64];
    switch (kind) {
        case kBoolean:
            // These texts return at once and so pass by the zero rule and the cut at the end.
            if (b[0] <= 1) return b[0] ? "True" : "False";
            std::snprintf(text, sizeof text, "%u Bad Boolean", b[0]);
            break;
        case kByte: std::snprintf(text, sizeof text, "%u", b[0]); break;
        case kShortInt: std::snprintf(text, sizeof text, "%d", static_cast<int8_t>(b[0])); break;
        case kInteger: std::snprintf(text, sizeof text, "%d", GetI16(b)); break;
        case kWord: std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(GetU16(b))); break;
        case kLongInt: std::snprintf(text, sizeof text, "%ld", static_cast<long>(GetI32(b))); break;
        case kReal:
        case kMoney:
            // The buffer holds even the largest real: 39 digits, the point, two decimals, a sign
            // and the $ make 44 characters. The sign comes behind the $, as in "$-5.00".
            std::snprintf(text, sizeof text, "%s%.2f", kind == kMoney ? "$" : "", DecodeReal48(b));
            break;
        // kChar and kString end here too, and the cut below leaves "Invalid DataType for".
        default: std::snprintf(text, sizeof text, "Invalid DataType for Num2Str."); break;
    }
    // An integer zero gives the empty string; a real keeps its decimals.
    if (text[0] == '0' && std::strchr(text, '.') == nullptr) return std::string();
    return Cut(text, 20);
}

bool FileExists(const std::string& dosName) {
    std::string host;
    const int error = platform::DosLookUp(dosName, host);
    // Only the error number counts; the host name is dropped. A look-up that fails for another
    // reason still reports the file as existing.
    return error != platform::kErrFileNotFound && error != platform::kErrPathNotFound;
}

std::string IoErrorText(int code) {
    switch (code) {
        case 1: return "Invalid Function Number!";
        case 2: return "File Not Found!";
        case 3: return "Path Not Found!";
        case 4: return "Too Many Open Files!";
        case 5: return "File Access Denied!";
        case 6: return "Invalid File Handle!";
        case 12: return "Invalid File Access Code!";
        case 15: return "Invalid Drive Number!";
        case 16: return "Can Not Remove Current Directory!";
        case 17: return "Can Not Rename Across Drives!";
        case 100: return "Disk Read Error!";
        case 101: return "Disk Write Error!";
        case 102: return "File Not Assigned!";
        case 103: return "File Not Open!";
        case 104: return "File Not Open For Input!";
        case 105: return "File Not Open For Output!";
        case 106: return "Invalid Numeric Format!";
        case 150: return "Disk is write-protected!";
        case 151: return "Bad Drive Request Struct Length!";
        case 152: return "Drive Not Ready!";
        case 154: return "CRC Error In Data!";
        case 156: return "Disk Seek Error!";
        case 157: return "Unknown Media Type!";
        case 158: return "Sector Not Found!";
        case 159: return "Printer out of paper!";
        case 160: return "Printer not responding. Please check!";
        case 161: return "Device Read Fault!";
        case 162: return "Hardware Failure!";
        default: break;
    }
    // Num2Str reads a word from memory low byte first, so the code is laid out that way: 200
    // becomes C8 00 and gives "#200 Error Occured!". Code 0 leaves nothing behind the #, since
    // Num2Str gives the empty string for it.
    const uint16_t word = static_cast<uint16_t>(code);
    const uint8_t bytes[2] = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    std::string text = "#" + Num2Str(bytes, kWord) + " Error Occured!";
    return text.substr(0, 40);
}
