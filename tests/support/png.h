// Test helper: a PNG picture decoded to RGB pixels (zlib inflates the data), enough for the
// pictures the screen library makes and the screenshots of a browser: palette, grey and
// RGB(A) pictures of 8 bits and less, not interlaced.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace testpng {

using Rgb = std::array<uint8_t, 3>;

// The pixels match width and height only after Decode has returned true: a failed decode may have
// set the sizes and left the pixels as they were.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    // Counts whole rows first: with a width of 4, At(1, 2) is pixels[9]. The caller keeps x and y
    // inside the picture.
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The cast to uint8_t comes before the widening, or a byte from 0x80 up would spread its sign over
// the higher bytes. 00 00 01 02 gives 258.
inline uint32_t Big32(std::string_view s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// False when Png is no PNG this helper reads.
inline bool Decode(std::string_view png, Picture& picture) {
    if (png.size() < 8 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n") return false;
    int depth = 0, colourType = 0;
    std::vector<Rgb> palette;
    std::string data;
    // Length, type and CRC make 12 bytes around the data of a chunk, so fewer than 12 left over
    // end the walk.
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const uint32_t length = Big32(png, pos);
        if (pos + 12 + length > png.size()) return false;
        const std::string_view type = png.substr(pos + 4, 4);
        const std::string_view chunk = png.substr(pos + 8, length);
        if (type == "IHDR") {
            picture.width = int(Big32(chunk, 0));
            picture.height = int(Big32(chunk, 4));
            depth = uint8_t(chunk[8]);
            colourType = uint8_t(chunk[9]);
            if (chunk[12] != 0) return false;  // interlaced
        } else if (type == "PLTE") {
            for (size_t i = 0; i + 2 < chunk.size(); i += 3) {
                palette.push_back(
                    {uint8_t(chunk[i]), uint8_t(chunk[i + 1]), uint8_t(chunk[i + 2])});
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of a single zlib stream and can only be inflated once
            // joined.
            data.append(chunk);
        }
        pos += 12 + length;
    }
    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;
    if (depth > 8 || picture.width <= 0 || picture.height <= 0) return false;
    const size_t bitsPerPixel = size_t(channels) * size_t(depth);
    // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes.
    const size_t stride = (size_t(picture.width) * bitsPerPixel + 7) / 8;
    // How far back the filters find the left neighbour: 3 bytes for 8-bit RGB, but 1 where several
    // pixels share a byte.
    const size_t step = std::max<size_t>(1, bitsPerPixel / 8);
    std::vector<uint8_t> raw((stride + 1) * size_t(picture.height));
    uLongf rawLength = raw.size();
    // The buffer has the exact size the header implies, a filter byte before each row: longer data
    // make uncompress fail, shorter data fail the comparison of lengths.
    if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK ||
        rawLength != raw.size()) {
        return false;
    }
    // The row above the first one counts as zeros.
    std::vector<uint8_t> previous(stride, 0), line(stride);
    picture.pixels.clear();
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = raw.data() + size_t(y) * (stride + 1);
        const int filter = row[0];
        for (size_t i = 0; i < stride; ++i) {
            // Left, above and above left. The left one is read from the row being rebuilt, so the
            // bytes must go from left to right.
            const int a = i >= step ? line[i - step] : 0;
            const int b = previous[i];
            const int c = i >= step ? previous[i - step] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            // Paeth: the neighbour nearest to a + b - c, with ties going to a, then b. For 10, 20
            // and 12 that is 18, so b is taken.
            if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            line[i] = uint8_t(row[1 + i] + predicted);
        }
        for (int x = 0; x < picture.width; ++x) {
            // Packed samples start at the high bits: at depth 4, pixel 1 begins at bit 4 and is
            // shifted by 0, the low half of the byte.
            auto sample = [&](int channel) -> int {
                const size_t bit = (size_t(x) * size_t(channels) + size_t(channel)) * size_t(depth);
                const int byte = line[bit / 8];
                return (byte >> (8 - depth - int(bit % 8))) & ((1 << depth) - 1);
            };
            if (colourType == 3) {
                const int index = sample(0);
                picture.pixels.push_back(size_t(index) < palette.size() ? palette[size_t(index)]
                                                                        : Rgb{0, 0, 0});
            } else if (channels >= 3) {
                picture.pixels.push_back(
                    {uint8_t(sample(0)), uint8_t(sample(1)), uint8_t(sample(2))});
            } else {
                // Stretched to the full range: at depth 2, a sample of 2 becomes 170. An alpha
                // channel is left out.
                const auto grey = uint8_t(sample(0) * 255 / ((1 << depth) - 1));
                picture.pixels.push_back({grey, grey, grey});
            }
        }
        previous = line;
    }
    return true;
}

}  // namespace testpng
