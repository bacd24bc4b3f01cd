// Test-only encoders of the compression methods that came before deflate (shrink, reduce,
// implode), plain and slow, and a writer of ZIP archives whose entries use them: the test data
// the extractor's decoders are checked on, itself checked with independent decoders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oldzip {

// Method 1. ClearEvery: a partial clear (256, 2) after every that many codes as well as when
// the table is full (0: only then).
std::string Shrink(std::string_view data, size_t clearEvery = 0);

// Methods 2 to 5: reduce with compression Factor 1 to 4.
std::string Reduce(std::string_view data, int factor);

// Method 6 with a 4K or 8K dictionary and two trees, or three with the literal tree. The
// entry's general purpose flags follow from the two (ImplodeFlags).
std::string Implode(std::string_view data, bool dictionary8k, bool literalTree);
uint16_t ImplodeFlags(bool dictionary8k, bool literalTree);

// Raw deflate (zlib, level 9).
std::string Deflate(std::string_view data);

// An entry of an archive: Packed is its compressed data as it is written; the CRC and the
// size are of Data.
struct Entry {
    std::string name;
    std::string data;
    uint16_t method = 0;
    uint16_t flags = 0;
    std::string packed;
    int64_t sizeLie = 0;  // added to the size the headers declare
};

// An entry of Data under Name in one of the ways "stored", "deflated", "shrunk", "shrunk-clear"
// (a partial clear every 100 codes), "reduced1" to "reduced4", "imploded-4k-2",
// "imploded-4k-3", "imploded-8k-2", "imploded-8k-3" (dictionary, trees), or "method-N" (the
// data stored as they are under method number N). False for another way.
bool MakeEntry(const std::string& way, const std::string& name, const std::string& data,
               Entry& entry);

// The bytes of an archive of Entries, each stamped with DOS date and time 2021-12-24 13:45:30.
std::string Archive(const std::vector<Entry>& entries);

}  // namespace oldzip
