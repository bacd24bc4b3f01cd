// Fuzz target of the implode decoder (decoder_fuzz.h): the flags' bits 1 and 2 choose the
// dictionary and the trees.
#include "fuzz/decoder_fuzz.h"
#include "tests/support/old_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return decoderfuzz::Run(
        data, size,
        [](extractor::ByteSource& in, uint16_t flags, uint64_t declared, extractor::ByteSink& out) {
            return extractor::Explode(in, flags, declared, out);
        },
        [](const std::string& original, uint16_t flags) {
            return oldzip::Implode(original, (flags & 2) != 0, (flags & 4) != 0);
        });
}
