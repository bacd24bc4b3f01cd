// Fuzz target of the reduce decoder (decoder_fuzz.h), the compression factor from the flags.
#include "fuzz/decoder_fuzz.h"
#include "tests/support/old_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return decoderfuzz::Run(
        data, size,
        [](extractor::ByteSource& in, uint16_t flags, uint64_t declared, extractor::ByteSink& out) {
            return extractor::Unreduce(in, 1 + flags % 4, declared, out);
        },
        [](const std::string& original, uint16_t flags) {
            return oldzip::Reduce(original, 1 + flags % 4);
        });
}
