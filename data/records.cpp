// Short-string field helpers of the data records.
#include "data/records.h"

// Converts between text and a field whose byte 0 holds the length and whose characters start at
// byte 1.
std::string GetShortString(const uint8_t* field, uint8_t capacity) {
    return std::string(reinterpret_cast<const char*>(field + 1),
                       ShortStringLength(field, capacity));
}

void PutShortString(uint8_t* field, uint8_t capacity, std::string_view text) {
    // Longer text is cut: ten characters at capacity 8 store eight.
    size_t length = text.size() < capacity ? text.size() : capacity;
    field[0] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < length; ++i) field[1 + i] = static_cast<uint8_t>(text[i]);
}
