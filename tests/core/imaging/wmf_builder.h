/*
 * Builds little-endian metafile bytes for tests. Chained calls record the placeable box, the
 * object count and each record into `records_`; nothing is laid out until `bytes()`. That call
 * writes the optional 22-byte placeable header, then the 18-byte metafile header, whose size is
 * counted from the records, then the records and, unless asked not to, the end record. `PutU16`
 * and `PutU32` are public so tests and `MakeDib24` can build parameter blobs the same way.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/imaging/wmf/wmf_records.h"

namespace vorkel::testing {

// Builds small metafiles in tests: an optional placeable header, the metafile header, records
// given as parameter words (or raw bytes), and the end record.
class WmfBuilder {
  public:
    using Fn = imaging::wmf::Fn;

    WmfBuilder& placeable(int left, int top, int right, int bottom, int unitsPerInch) {
        placeable_ = {left, top, right, bottom, unitsPerInch};
        hasPlaceable_ = true;
        return *this;
    }
    WmfBuilder& objects(int count) {
        objects_ = count;
        return *this;
    }
    // A record whose parameters are 16-bit words, in the order the record stores them.
    WmfBuilder& add(Fn function, std::initializer_list<int> words) {
        // Each value is cut to 16 bits, so a negative int such as -300 is stored as its
        // two's-complement word.
        std::vector<std::uint8_t> bytes;
        for (const int w : words) {
            PutU16(bytes, static_cast<std::uint16_t>(w));
        }
        return addBytes(function, bytes);
    }
    WmfBuilder& addBytes(Fn function, const std::vector<std::uint8_t>& params) {
        // Records are counted in 16-bit words, so an odd parameter blob gets one zero byte to keep
        // the record, and every later record, whole words long.
        std::vector<std::uint8_t> padded = params;
        if (padded.size() % 2 != 0) {
            padded.push_back(0);
        }
        // The size field counts the 6-byte prefix as 3 words: two parameter words (4 bytes) give a
        // size of 5.
        PutU32(records_, static_cast<std::uint32_t>(3 + padded.size() / 2));
        PutU16(records_, static_cast<std::uint16_t>(function));
        records_.insert(records_.end(), padded.begin(), padded.end());
        return *this;
    }
    // A record prefix that claims `words` words whatever follows.
    WmfBuilder& addRawPrefix(std::uint32_t words, Fn function) {
        // Writes only the size and function words with no parameters after them, so the claimed
        // size can run past the file or be smaller than the prefix itself.
        PutU32(records_, words);
        PutU16(records_, static_cast<std::uint16_t>(function));
        return *this;
    }

    // Const and working on a copy of `records_`, so the same builder can be turned into bytes more
    // than once, with and without the end record.
    std::vector<std::uint8_t> bytes(bool withEnd = true) const {
        std::vector<std::uint8_t> out;
        if (hasPlaceable_) {
            PutU32(out, 0x9AC6CDD7u);
            PutU16(out, 0);
            for (const int v : {placeable_[0], placeable_[1], placeable_[2], placeable_[3]}) {
                PutU16(out, static_cast<std::uint16_t>(v));
            }
            PutU16(out, static_cast<std::uint16_t>(placeable_[4]));
            PutU32(out, 0);
            // XOR of the first ten words of the placeable header (bytes 0..19), written as its
            // last word, which brings the header to 22 bytes.
            std::uint16_t checksum = 0;
            for (std::size_t i = 0; i < 20; i += 2) {
                checksum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
            }
            PutU16(out, checksum);
        }
        std::vector<std::uint8_t> records = records_;
        if (withEnd) {
            // The end record: size 3 and function 0, a prefix with no parameters.
            PutU32(records, 3);
            PutU16(records, 0);
        }
        PutU16(out, 1);       // memory metafile
        PutU16(out, 9);       // header words
        PutU16(out, 0x0300);  // version
        // The total size in words is the 9 header words plus the records. It is exact because
        // every record is an even number of bytes; the placeable header is not counted.
        PutU32(out, static_cast<std::uint32_t>(9 + records.size() / 2));
        PutU16(out, static_cast<std::uint16_t>(objects_));
        // The largest-record and parameter-count fields are left zero.
        PutU32(out, 0);  // largest record, not used
        PutU16(out, 0);
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }

    static void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        PutU16(out, static_cast<std::uint16_t>(v >> 16));
    }

  private:
    bool hasPlaceable_ = false;
    std::array<int, 5> placeable_{};
    int objects_ = 0;
    std::vector<std::uint8_t> records_;
};

// A bottom-up 24-bit DIB (40-byte header) of `width` x `height` pixels, rows given top-down as
// 0xRRGGBB values.
inline std::vector<std::uint8_t> MakeDib24(int width, int height,
                                           const std::vector<std::uint32_t>& topDown) {
    std::vector<std::uint8_t> dib;
    WmfBuilder::PutU32(dib, 40);
    WmfBuilder::PutU32(dib, static_cast<std::uint32_t>(width));
    WmfBuilder::PutU32(dib, static_cast<std::uint32_t>(height));
    WmfBuilder::PutU16(dib, 1);
    WmfBuilder::PutU16(dib, 24);
    for (int i = 0; i < 6; ++i) {
        WmfBuilder::PutU32(dib, 0);
    }
    // Each DIB row is padded to a multiple of 4 bytes: width 2 gives 6 bytes of pixels and 2 of
    // padding.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // Rows go bottom row first, which is what a positive height in the DIB header means.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = topDown[static_cast<std::size_t>(y * width + x)];
            // Pixels are stored blue, green, red.
            dib.push_back(static_cast<std::uint8_t>(c & 0xFF));
            dib.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            dib.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) {
            dib.push_back(0);
        }
    }
    return dib;
}

}  // namespace vorkel::testing
