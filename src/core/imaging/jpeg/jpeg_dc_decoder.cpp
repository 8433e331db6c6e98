#include "core/imaging/jpeg/jpeg_dc_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/imaging/cpu_deadline.h"
#include "core/imaging/limits.h"

namespace vorkel::imaging::jpeg {
namespace {

// A Huffman table as libjpeg derives it, with the same refusals, and two lookups of the next
// bits: the symbol of codes up to kFastBits long, and for AC tables the whole step of a
// coefficient (code, magnitude bits and the position it moves to) when both fit in them.
constexpr int kFastBits = 10;

struct AcStep {
    std::uint8_t bits = 0;  // code and magnitude bits together; 0: not in the lookup
    std::uint8_t run = 0;   // positions moved; 0: end of the block
};

struct HuffmanTable {
    std::array<std::uint16_t, 1 << kFastBits> fast{};  // (length << 8) | symbol; 0: longer code
    std::array<AcStep, 1 << kFastBits> acSteps{};
    std::array<std::int32_t, 18> maxCode{};  // largest code of each length, -1: none
    std::array<std::int32_t, 18> valueOffset{};
    std::array<std::uint8_t, 256> values{};
};

// libjpeg's checks of a table; false where libjpeg would stop with an error.
bool BuildTable(const JHUFF_TBL* source, bool dc, HuffmanTable& table) {
    if (source == nullptr) {
        return false;
    }
    std::array<std::uint8_t, 257> sizes{};
    int count = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = source->bits[length];
        if (count + n > 256) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            sizes[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(length);
        }
    }
    std::array<std::int32_t, 257> codes{};
    std::int32_t code = 0;
    int p = 0;
    int length = sizes[0];
    while (sizes[static_cast<std::size_t>(p)] != 0) {
        while (sizes[static_cast<std::size_t>(p)] == length) {
            codes[static_cast<std::size_t>(p++)] = code++;
        }
        if (code >= (std::int32_t{1} << length)) {
            return false;
        }
        code <<= 1;
        ++length;
    }
    p = 0;
    for (int l = 1; l <= 16; ++l) {
        const int n = source->bits[l];
        if (n != 0) {
            table.valueOffset[static_cast<std::size_t>(l)] = p - codes[static_cast<std::size_t>(p)];
            p += n;
            table.maxCode[static_cast<std::size_t>(l)] = codes[static_cast<std::size_t>(p - 1)];
        } else {
            table.maxCode[static_cast<std::size_t>(l)] = -1;
        }
    }
    table.maxCode[17] = 0xFFFFF;
    for (int i = 0; i < 256; ++i) {
        table.values[static_cast<std::size_t>(i)] = source->huffval[i];
    }
    if (dc) {
        for (int i = 0; i < count; ++i) {
            if (source->huffval[i] > 15) {
                return false;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const int l = sizes[static_cast<std::size_t>(i)];
        if (l > kFastBits) {
            continue;
        }
        const int symbol = source->huffval[i];
        const int first = codes[static_cast<std::size_t>(i)] << (kFastBits - l);
        const int run = symbol >> 4;
        const int magnitude = symbol & 15;
        AcStep step;
        if (magnitude != 0 && l + magnitude <= kFastBits) {
            step = {static_cast<std::uint8_t>(l + magnitude), static_cast<std::uint8_t>(run + 1)};
        } else if (magnitude == 0) {
            step = {static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(run == 15 ? 16 : 0)};
        }
        for (int k = 0; k < (1 << (kFastBits - l)); ++k) {
            table.fast[static_cast<std::size_t>(first + k)] =
                static_cast<std::uint16_t>((l << 8) | symbol);
            table.acSteps[static_cast<std::size_t>(first + k)] = step;
        }
    }
    return true;
}

// The bits of the entropy-coded data, with stuffed zero bytes removed. At a marker (or the end of
// the input) it supplies zero bits, as libjpeg does, and remembers that it did: a decode that
// used any of them read past its data.
class BitReader {
  public:
    explicit BitReader(const EntropyInput& input)
        : next_(input.buffered), end_(input.buffered + input.bufferedSize), file_(input.file) {}

    // At least `n` (up to 57) bits are in the buffer.
    void need(int n) {
        if (count_ < n) {
            fill();
        }
    }
    std::uint32_t peek(int n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
    void drop(int n) {
        bits_ <<= n;
        count_ -= n;
    }
    // More zero bits were used than the padding at a marker leaves room for.
    bool overran() const { return count_ < padded_; }

    // The marker that ends the data, with nothing but the final padding bits before it; -1 when
    // anything else (more data, the end of the input) comes first. The buffer is emptied.
    int endingMarker() {
        fill();
        const int marker = marker_ > 0 && count_ - padded_ < 8 ? marker_ : -1;
        bits_ = 0;
        count_ = 0;
        padded_ = 0;
        marker_ = 0;
        return marker;
    }

  private:
    int nextByte() {
        if (next_ == end_ && !readMore()) {
            return -1;
        }
        return *next_++;
    }
    bool readMore() {
        if (file_ == nullptr) {
            return false;
        }
        chunk_.resize(64 * 1024);
        const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
        next_ = chunk_.data();
        end_ = next_ + got;
        return got > 0;
    }
    void fill() {
        while (count_ <= 56) {
            int byte = 0;
            if (marker_ == 0) {
                byte = nextByte();
                if (byte == 0xFF) {
                    do {
                        byte = nextByte();
                    } while (byte == 0xFF);
                    if (byte == 0) {
                        byte = 0xFF;
                    } else {
                        marker_ = byte < 0 ? -1 : byte;
                    }
                } else if (byte < 0) {
                    marker_ = -1;
                }
            }
            if (marker_ != 0) {
                byte = 0;
                padded_ += 8;
            }
            bits_ |= static_cast<std::uint64_t>(byte) << (56 - count_);
            count_ += 8;
        }
    }

    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::FILE* file_;
    std::vector<std::uint8_t> chunk_;
    std::uint64_t bits_ = 0;  // next bit at the top
    int count_ = 0;
    int padded_ = 0;  // zero bits supplied after a marker
    int marker_ = 0;  // the marker reached (-1: the end of the input), 0: none yet
};

// The symbol of the next code; -1 for a code longer than 16 bits (libjpeg warns and goes on).
// The reader holds at least 16 bits.
int DecodeSymbol(BitReader& in, const HuffmanTable& table) {
    const std::uint16_t fast = table.fast[in.peek(kFastBits)];
    if (fast != 0) {
        in.drop(fast >> 8);
        return fast & 0xFF;
    }
    const std::uint32_t next16 = in.peek(16);
    for (int length = kFastBits + 1; length <= 16; ++length) {
        const auto code = static_cast<std::int32_t>(next16 >> (16 - length));
        if (code <= table.maxCode[static_cast<std::size_t>(length)]) {
            in.drop(length);
            return table.values[static_cast<std::size_t>(
                (code + table.valueOffset[static_cast<std::size_t>(length)]) & 0xFF)];
        }
    }
    return -1;
}

// The AC terms of a block, read and dropped; false on a bad code.
bool SkipAcTerms(BitReader& in, const HuffmanTable& table) {
    for (int k = 1; k < 64;) {
        in.need(32);
        const AcStep step = table.acSteps[in.peek(kFastBits)];
        if (step.bits != 0) {
            in.drop(step.bits);
            if (step.run == 0) {
                return true;
            }
            k += step.run;
            continue;
        }
        const int symbol = DecodeSymbol(in, table);
        if (symbol < 0) {
            return false;
        }
        const int run = symbol >> 4;
        const int magnitude = symbol & 15;
        if (magnitude != 0) {
            in.drop(magnitude);
            k += run + 1;
        } else if (run == 15) {
            k += 16;
        } else {
            return true;
        }
    }
    return true;
}

// libjpeg's output limit after its 1x1 inverse DCT: the value taken modulo 1024, then 0..127 are
// 128..255, 128..511 are 255, the rest 0 (the negative half) or 0..127 (just below zero).
std::uint8_t IdctSample(int value) {
    const int wrapped = value & 1023;
    if (wrapped < 128) {
        return static_cast<std::uint8_t>(wrapped + 128);
    }
    if (wrapped < 512) {
        return 255;
    }
    if (wrapped < 896) {
        return 0;
    }
    return static_cast<std::uint8_t>(wrapped - 896);
}

// libjpeg's YCbCr to RGB tables.
struct YccTables {
    std::array<int, 256> crR{};
    std::array<int, 256> cbB{};
    std::array<std::int32_t, 256> crG{};
    std::array<std::int32_t, 256> cbG{};

    YccTables() {
        constexpr int kScaleBits = 16;
        constexpr std::int32_t kHalf = std::int32_t{1} << (kScaleBits - 1);
        const auto fix = [](double x) {
            return static_cast<std::int32_t>(x * (1 << kScaleBits) + 0.5);
        };
        for (int i = 0; i < 256; ++i) {
            const int x = i - 128;
            crR[static_cast<std::size_t>(i)] = (fix(1.40200) * x + kHalf) >> kScaleBits;
            cbB[static_cast<std::size_t>(i)] = (fix(1.77200) * x + kHalf) >> kScaleBits;
            crG[static_cast<std::size_t>(i)] = -fix(0.71414) * x;
            cbG[static_cast<std::size_t>(i)] = -fix(0.34414) * x + kHalf;
        }
    }
};

std::uint32_t Clamp255(int value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

// The sample planes of the decode, one per component in the frame's order, one sample per block.
struct Planes {
    int width = 0;
    std::array<std::vector<std::uint8_t>, 3> samples;
};

void DeliverRows(const Planes& planes, J_COLOR_SPACE space, QSize size, JpegRowSink& sink) {
    static const YccTables ycc;
    constexpr int kRowsAtOnce = 8;
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* out = sink.rowBuffer(y);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(planes.width);
        const std::uint8_t* c0 = planes.samples[0].data() + at;
        if (space == JCS_GRAYSCALE) {
            for (int x = 0; x < size.width(); ++x) {
                const std::uint32_t g = c0[x];
                out[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
            }
        } else {
            const std::uint8_t* c1 = planes.samples[1].data() + at;
            const std::uint8_t* c2 = planes.samples[2].data() + at;
            for (int x = 0; x < size.width(); ++x) {
                std::uint32_t r = c0[x];
                std::uint32_t g = c1[x];
                std::uint32_t b = c2[x];
                if (space == JCS_YCbCr) {
                    const int luma = c0[x];
                    r = Clamp255(luma + ycc.crR[c2[x]]);
                    g = Clamp255(luma + ((ycc.cbG[c1[x]] + ycc.crG[c2[x]]) >> 16));
                    b = Clamp255(luma + ycc.cbB[c1[x]]);
                }
                out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        }
        if ((y + 1) % kRowsAtOnce == 0 || y + 1 == size.height()) {
            sink.rowsReady(y + 1);
        }
    }
}

// The layout of the one scan, when this decoder takes it.
struct ScanLayout {
    int components = 0;
    std::array<int, 3> frameIndex{};  // of each component in scan order
    std::array<int, 3> quantDc{};     // the DC quantizer, as libjpeg multiplies (16 bits)
    std::array<const HuffmanTable*, 3> dcTable{};
    std::array<const HuffmanTable*, 3> acTable{};
    int h = 1;  // blocks of each component across and down an MCU
    int v = 1;
    int mcusAcross = 0;
    int mcusDown = 0;
};

bool Taken(const jpeg_decompress_struct& info) {
    const bool colours =
        (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1) ||
        ((info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) &&
         info.num_components == 3);
    if (!colours || info.progressive_mode || info.arith_code || info.data_precision != 8 ||
        info.comps_in_scan != info.num_components || info.Ss != 0 || info.Se != 63 ||
        info.Ah != 0 || info.Al != 0) {
        return false;
    }
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        if (c.h_samp_factor != info.comp_info[0].h_samp_factor ||
            c.v_samp_factor != info.comp_info[0].v_samp_factor || c.quant_tbl_no < 0 ||
            c.quant_tbl_no >= NUM_QUANT_TBLS || info.quant_tbl_ptrs[c.quant_tbl_no] == nullptr) {
            return false;
        }
    }
    return true;
}

int CeilDiv(long value, long step) {
    return static_cast<int>((value + step - 1) / step);
}

}  // namespace

DcOnlyOutcome DecodeDcOnly(const jpeg_decompress_struct& info, const EntropyInput& input,
                           QSize original, JpegRowSink& sink) {
    if (!Taken(info)) {
        return DcOnlyOutcome::NotTaken;
    }
    std::array<HuffmanTable, 3 * 2> tables;
    ScanLayout scan;
    scan.components = info.comps_in_scan;
    for (int i = 0; i < scan.components; ++i) {
        const jpeg_component_info& c = *info.cur_comp_info[i];
        const auto k = static_cast<std::size_t>(i);
        if (c.dc_tbl_no < 0 || c.dc_tbl_no >= NUM_HUFF_TBLS || c.ac_tbl_no < 0 ||
            c.ac_tbl_no >= NUM_HUFF_TBLS ||
            !BuildTable(info.dc_huff_tbl_ptrs[c.dc_tbl_no], true, tables[2 * k]) ||
            !BuildTable(info.ac_huff_tbl_ptrs[c.ac_tbl_no], false, tables[2 * k + 1])) {
            return DcOnlyOutcome::NotTaken;
        }
        scan.frameIndex[k] = c.component_index;
        scan.quantDc[k] =
            static_cast<std::int16_t>(info.quant_tbl_ptrs[c.quant_tbl_no]->quantval[0]);
        scan.dcTable[k] = &tables[2 * k];
        scan.acTable[k] = &tables[2 * k + 1];
    }
    const QSize size(CeilDiv(info.image_width, 8), CeilDiv(info.image_height, 8));
    if (scan.components > 1) {
        scan.h = info.comp_info[0].h_samp_factor;
        scan.v = info.comp_info[0].v_samp_factor;
    }
    scan.mcusAcross = CeilDiv(size.width(), scan.h);
    scan.mcusDown = CeilDiv(size.height(), scan.v);

    Planes planes;
    planes.width = scan.mcusAcross * scan.h;
    const std::size_t planeSize =
        static_cast<std::size_t>(planes.width) * static_cast<std::size_t>(scan.mcusDown * scan.v);
    for (int i = 0; i < scan.components; ++i) {
        planes.samples[static_cast<std::size_t>(i)].resize(planeSize);
    }

    const CpuDeadline deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    BitReader in(input);
    std::array<std::uint32_t, 3> predictor{};
    const long interval = static_cast<long>(info.restart_interval);
    long untilRestart = interval;
    int restartNumber = 0;
    for (int my = 0; my < scan.mcusDown; ++my) {
        if (deadline.passed()) {
            return DcOnlyOutcome::TooSlow;
        }
        for (int mx = 0; mx < scan.mcusAcross; ++mx) {
            if (interval != 0) {
                if (untilRestart == 0) {
                    if (in.endingMarker() != JPEG_RST0 + restartNumber) {
                        return DcOnlyOutcome::NotTaken;
                    }
                    restartNumber = (restartNumber + 1) & 7;
                    predictor = {};
                    untilRestart = interval;
                }
                --untilRestart;
            }
            for (int c = 0; c < scan.components; ++c) {
                const auto k = static_cast<std::size_t>(c);
                std::uint8_t* plane =
                    planes.samples[static_cast<std::size_t>(scan.frameIndex[k])].data();
                for (int by = 0; by < scan.v; ++by) {
                    std::uint8_t* row = plane + static_cast<std::size_t>(my * scan.v + by) *
                                                    static_cast<std::size_t>(planes.width);
                    for (int bx = 0; bx < scan.h; ++bx) {
                        in.need(32);
                        const int magnitude = DecodeSymbol(in, *scan.dcTable[k]);
                        if (magnitude < 0) {
                            return DcOnlyOutcome::NotTaken;
                        }
                        int difference = 0;
                        if (magnitude != 0) {
                            const auto raw = static_cast<int>(in.peek(magnitude));
                            in.drop(magnitude);
                            difference =
                                raw < (1 << (magnitude - 1)) ? raw - (1 << magnitude) + 1 : raw;
                        }
                        predictor[k] += static_cast<std::uint32_t>(difference);
                        const int coefficient = static_cast<std::int16_t>(predictor[k]);
                        const int dc = coefficient * scan.quantDc[k];
                        row[mx * scan.h + bx] = IdctSample((dc + 4) >> 3);
                        if (!SkipAcTerms(in, *scan.acTable[k])) {
                            return DcOnlyOutcome::NotTaken;
                        }
                    }
                }
            }
            if (in.overran()) {
                return DcOnlyOutcome::NotTaken;
            }
        }
    }
    if (in.endingMarker() != JPEG_EOI) {
        return DcOnlyOutcome::NotTaken;
    }
    if (!sink.start(original, size)) {
        return DcOnlyOutcome::SinkRefused;
    }
    DeliverRows(planes, info.jpeg_color_space, size, sink);
    return DcOnlyOutcome::Delivered;
}

}  // namespace vorkel::imaging::jpeg
