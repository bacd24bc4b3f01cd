// Fuzz target of the shrink decoder (decoder_fuzz.h); partial clears every few codes when the
// encoder's data is damaged or not.
#include "fuzz/decoder_fuzz.h"
#include "tests/support/old_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return decoderfuzz::Run(
        data, size,
        [](extractor::ByteSource& in, uint16_t, uint64_t declared, extractor::ByteSink& out) {
            return extractor::Unshrink(in, declared, out);
        },
        [](const std::string& original, uint16_t flags) {
            return oldzip::Shrink(original, flags == 0 ? 0 : 3 + flags);
        });
}
