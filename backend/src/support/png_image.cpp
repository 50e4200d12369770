/*
 * Builds a PNG file in memory from an RGB pixel buffer. encodePng() lays the pixels out as
 * scanlines, wraps them in a zlib stream without compressing them, and writes the signature and
 * three chunks in the order the format demands. Two checksums are involved: CRC-32 closes each
 * chunk, and Adler-32 closes the zlib stream inside the data chunk.
 */
#include "support/png_image.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace agent_backend {
namespace {

// Holds the CRC of each single byte value, worked out bit by bit on first use, so that crc32()
// needs one lookup a byte.
const std::array<std::uint32_t, 256>& crcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xffffffffu;
    for (const char byte : bytes)
        c = crcTable()[(c ^ static_cast<std::uint8_t>(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Reducing at each step keeps both sums below 65521, so each fits its 16-bit half. The single byte
// 97 gives a = 98 and b = 98, hence 0x00620062; empty input gives 1.
std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The length counts the data alone, while the CRC covers type and data, which is why the two are
// joined first.
void appendChunk(std::string& png, std::string_view type, std::string_view data) {
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    png += typed;
    putBigEndian(png, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(std::string_view data) {
    // The largest length the block's 16-bit field can hold.
    constexpr std::size_t kMaxBlock = 65535;
    std::string out = "\x78\x01";
    std::size_t offset = 0;
    // Runs at least once, so empty data still gets the final block a stream needs. 70000 bytes
    // become blocks of 65535 and 4465.
    do {
        const std::size_t length = std::min(kMaxBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        // Bit 0 marks the last block and the two type bits stay 0 for "stored". Stored data ends
        // on a byte boundary, so each header can start with a whole byte.
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xff);
        out += static_cast<char>(length >> 8);
        // The length is repeated with its bits inverted, low byte first: 5 is written as 05 00 fa
        // ff.
        out += static_cast<char>(~length & 0xff);
        out += static_cast<char>((~length >> 8) & 0xff);
        out.append(data.substr(offset, length));
        offset += length;
    } while (offset < data.size());
    // Taken over the raw data, not the blocks, and written high byte first, unlike the lengths.
    putBigEndian(out, adler32(data));
    return out;
}

}  // namespace

// A new image is black, since the buffer starts as zeros.
RgbImage::RgbImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("an image needs pixels");
}

// The caller must keep x and y inside the image; nothing checks them here. In an image 4 wide,
// pixel (1, 2) starts at (2 * 4 + 1) * 3 = 27.
void RgbImage::set(int x, int y, Rgb colour) {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    pixels_[at] = colour.r;
    pixels_[at + 1] = colour.g;
    pixels_[at + 2] = colour.b;
}

Rgb RgbImage::at(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

std::string encodePng(const RgbImage& image) {
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width()));
    putBigEndian(header, static_cast<std::uint32_t>(image.height()));
    header += "\x08\x02";    // 8 bits a sample, truecolour
    // Added by count because a literal read as a C string would end at its first zero byte.
    header.append(3, '\0');  // deflate, adaptive filtering, no interlace

    std::string scanlines;
    // Each row has one filter byte before its pixels, so a 2 by 2 image takes 2 * (1 + 6) = 14
    // bytes.
    scanlines.reserve(static_cast<std::size_t>(image.height()) * (1 + image.width() * 3));
    for (int y = 0; y < image.height(); ++y) {
        scanlines += '\0';  // filter "none"
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.at(x, y);
            scanlines += static_cast<char>(p.r);
            scanlines += static_cast<char>(p.g);
            scanlines += static_cast<char>(p.b);
        }
    }

    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStored(scanlines));
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace agent_backend
