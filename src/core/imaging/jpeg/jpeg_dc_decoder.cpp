#include "core/imaging/jpeg/jpeg_dc_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/imaging/cpu_deadline.h"
#include "core/imaging/limits.h"

namespace vorkel::imaging::jpeg {
namespace {

// A Huffman table as libjpeg derives it, with the same refusals, and lookups of the next
// kFastBits bits: the symbol of a code that fits, and the whole step that the code and its
// magnitude bits make when both fit: a DC table's difference, an AC table's move along the block.
constexpr int kFastBits = 10;

struct DcStep {
    std::uint8_t bits = 0;  // code and magnitude bits together; 0: not in the lookup
    std::int16_t difference = 0;
};

struct AcStep {
    std::uint8_t bits = 0;  // code and magnitude bits together; 0: not in the lookup
    std::uint8_t run = 0;   // positions moved; 0: the end of the block
};

struct HuffmanTable {
    std::array<std::uint16_t, 1 << kFastBits> fast{};  // (length << 8) | symbol; 0: longer code
    std::array<DcStep, 1 << kFastBits> dcSteps{};
    std::array<AcStep, 1 << kFastBits> acSteps{};
    std::array<std::int32_t, 18> maxCode{};  // largest code of each length, -1: none
    std::array<std::int32_t, 18> valueOffset{};
    std::array<std::uint8_t, 256> values{};
};

// The value of `magnitude` bits `raw` of a coefficient (its sign in the first bit).
int Extend(int raw, int magnitude) {
    return raw < (1 << (magnitude - 1)) ? raw - (1 << magnitude) + 1 : raw;
}

// The lookups of one code of `length` bits, `code`, for `symbol`.
void AddFastSteps(HuffmanTable& table, int length, int code, int symbol) {
    const int first = code << (kFastBits - length);
    const int run = symbol >> 4;
    const int magnitude = symbol & 15;
    for (int k = 0; k < (1 << (kFastBits - length)); ++k) {
        const auto at = static_cast<std::size_t>(first + k);
        table.fast[at] = static_cast<std::uint16_t>((length << 8) | symbol);
        // The bits after the code, in the lookup's index.
        const int following = k >> (kFastBits - length - std::min(magnitude, kFastBits - length));
        if (length + magnitude <= kFastBits) {
            table.dcSteps[at] = {
                static_cast<std::uint8_t>(length + magnitude),
                static_cast<std::int16_t>(magnitude == 0 ? 0 : Extend(following, magnitude))};
        }
        if (magnitude != 0 && length + magnitude <= kFastBits) {
            table.acSteps[at] = {static_cast<std::uint8_t>(length + magnitude),
                                 static_cast<std::uint8_t>(run + 1)};
        } else if (magnitude == 0) {
            table.acSteps[at] = {static_cast<std::uint8_t>(length),
                                 static_cast<std::uint8_t>(run == 15 ? 16 : 0)};
        }
    }
}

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
    for (int i = 0; i < count; ++i) {
        if (dc && source->huffval[i] > 15) {
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int l = sizes[static_cast<std::size_t>(i)];
        if (l <= kFastBits) {
            AddFastSteps(table, l, codes[static_cast<std::size_t>(i)], source->huffval[i]);
        }
    }
    return true;
}

// The bytes of the entropy-coded data: what libjpeg read ahead, then the rest of the file.
class ByteSource {
  public:
    explicit ByteSource(const EntropyInput& input)
        : next_(input.buffered), end_(input.buffered + input.bufferedSize), file_(input.file) {}

    // The next byte; -1 at the end of the input.
    int next() { return next_ != end_ ? *next_++ : more(); }

  private:
    int more() {
        if (file_ == nullptr) {
            return -1;
        }
        chunk_.resize(64 * 1024);
        const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
        if (got == 0) {
            return -1;
        }
        next_ = chunk_.data();
        end_ = next_ + got;
        return *next_++;
    }

    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::FILE* file_;
    std::vector<std::uint8_t> chunk_;
};

// libjpeg's output limit after its 1x1 inverse DCT: the value taken modulo 1024, then 0..127 are
// 128..255, 128..511 are 255, the rest 0 (the negative half) or 0..127 (just below zero).
struct IdctLimit {
    std::array<std::uint8_t, 1024> samples{};
    IdctLimit() {
        for (int i = 0; i < 1024; ++i) {
            samples[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 128   ? i + 128
                                                                             : i < 512 ? 255
                                                                             : i < 896 ? 0
                                                                                       : i - 896);
        }
    }
    // The sample of a block whose DC term is `coefficient`, quantized by `quantizer`.
    std::uint8_t operator()(int coefficient, int quantizer) const {
        return samples[static_cast<std::size_t>(((coefficient * quantizer + 4) >> 3) & 1023)];
    }
};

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

// The DC terms of the decode, one plane per component in the frame's order, one per block.
struct Planes {
    int width = 0;
    std::array<std::int16_t*, 3> terms{};
    std::array<int, 3> quantizer{};  // the DC quantizer, as libjpeg multiplies (16 bits)
};

void DeliverRows(const Planes& planes, J_COLOR_SPACE space, QSize size, JpegRowSink& sink) {
    static const YccTables ycc;
    static const IdctLimit sample;
    constexpr int kRowsAtOnce = 8;
    const auto [q0, q1, q2] = planes.quantizer;
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* out = sink.rowBuffer(y);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(planes.width);
        const std::int16_t* c0 = planes.terms[0] + at;
        if (space == JCS_GRAYSCALE) {
            for (int x = 0; x < size.width(); ++x) {
                const std::uint32_t g = sample(c0[x], q0);
                out[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
            }
        } else {
            const std::int16_t* c1 = planes.terms[1] + at;
            const std::int16_t* c2 = planes.terms[2] + at;
            for (int x = 0; x < size.width(); ++x) {
                const std::uint8_t s0 = sample(c0[x], q0);
                const std::uint8_t s1 = sample(c1[x], q1);
                const std::uint8_t s2 = sample(c2[x], q2);
                std::uint32_t r = s0;
                std::uint32_t g = s1;
                std::uint32_t b = s2;
                if (space == JCS_YCbCr) {
                    r = Clamp255(s0 + ycc.crR[s2]);
                    g = Clamp255(s0 + ((ycc.cbG[s1] + ycc.crG[s2]) >> 16));
                    b = Clamp255(s0 + ycc.cbB[s1]);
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
// The most common block: its DC step directly followed by the end of the block, both within the
// next kFastBits bits; one lookup for the pair of tables of a component.
using BlockSteps = std::array<DcStep, 1 << kFastBits>;

BlockSteps WholeBlockSteps(const HuffmanTable& dcTable, const HuffmanTable& acTable) {
    BlockSteps steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DcStep dc = dcTable.dcSteps[i];
        if (dc.bits == 0 || dc.bits >= kFastBits) {
            continue;
        }
        // The bits after the DC step, the unknown ones zero: an entry whose code fits in the
        // known bits is the same whatever follows.
        const AcStep ac = acTable.acSteps[(i << dc.bits) & (steps.size() - 1)];
        if (ac.bits != 0 && ac.run == 0 && dc.bits + ac.bits <= kFastBits) {
            steps[i] = {static_cast<std::uint8_t>(dc.bits + ac.bits), dc.difference};
        }
    }
    return steps;
}

struct ScanLayout {
    int components = 0;
    std::array<int, 3> frameIndex{};  // of each component in scan order
    std::array<const HuffmanTable*, 3> dcTable{};
    std::array<const HuffmanTable*, 3> acTable{};
    std::array<BlockSteps, 3> blockSteps{};
    int h = 1;  // blocks of each component across and down an MCU
    int v = 1;
    int mcusAcross = 0;
    int mcusDown = 0;
    long restartInterval = 0;
};

// The bit buffer of the entropy-coded data. Passed by value, so that the decoding loop keeps it
// in registers.
struct BitState {
    std::uint64_t bits = 0;  // next bit at the top
    int count = 0;
    int padded =
        0;  // zero bits supplied after a marker: a decode that used them read past its data
    int marker = 0;  // the marker reached (-1: the end of the input), 0: none yet
};

// Fills the buffer beyond 56 bits, with stuffed zero bytes removed; at a marker (or the end of the
// input) with zero bits, as libjpeg does.
BitState Fill(ByteSource& in, BitState s) {
    while (s.count <= 56) {
        int byte = 0;
        if (s.marker == 0) {
            byte = in.next();
            if (byte == 0xFF) {
                do {
                    byte = in.next();
                } while (byte == 0xFF);
                if (byte == 0) {
                    byte = 0xFF;
                } else {
                    s.marker = byte < 0 ? -1 : byte;
                }
            } else if (byte < 0) {
                s.marker = -1;
            }
        }
        if (s.marker != 0) {
            byte = 0;
            s.padded += 8;
        }
        s.bits |= static_cast<std::uint64_t>(byte) << (56 - s.count);
        s.count += 8;
    }
    return s;
}

// The marker that ends the data, with nothing but the final padding bits before it; -1 when
// anything else (more data, the end of the input) comes first. The buffer is emptied.
int EndingMarker(ByteSource& in, BitState& s) {
    s = Fill(in, s);
    const int ending = s.marker > 0 && s.count - s.padded < 8 ? s.marker : -1;
    s = {};
    return ending;
}

std::uint32_t Peek(std::uint64_t bits, int n) {
    return static_cast<std::uint32_t>(bits >> (64 - n));
}

// A code longer than kFastBits at the top of `bits`: its symbol and length; symbol -1 for a code
// longer than 16 bits (libjpeg warns and goes on).
struct Symbol {
    int value = -1;
    int length = 0;
};

Symbol LongSymbol(const HuffmanTable& table, std::uint64_t bits) {
    const std::uint32_t next16 = Peek(bits, 16);
    for (int length = kFastBits + 1; length <= 16; ++length) {
        const auto code = static_cast<std::int32_t>(next16 >> (16 - length));
        if (code <= table.maxCode[static_cast<std::size_t>(length)]) {
            return {static_cast<int>(table.values[static_cast<std::size_t>(
                        (code + table.valueOffset[static_cast<std::size_t>(length)]) & 0xFF)]),
                    length};
        }
    }
    return {};
}

// The symbol and length of the code at the top of `bits`.
Symbol SymbolAt(const HuffmanTable& table, std::uint64_t bits) {
    const std::uint16_t fast = table.fast[Peek(bits, kFastBits)];
    return fast != 0 ? Symbol{fast & 0xFF, fast >> 8} : LongSymbol(table, bits);
}

void Drop(BitState& s, int n) {
    s.bits <<= n;
    s.count -= n;
}

// The DC term of the next block, added to `predictor`, its AC terms read and dropped; false on a
// code longer than 16 bits (libjpeg warns and goes on).
inline bool DecodeBlock(ByteSource& in, BitState& s, const BlockSteps& blockSteps,
                        const HuffmanTable& dcTable, const HuffmanTable& acTable,
                        std::uint32_t& predictor) {
    if (s.count < 32) {
        s = Fill(in, s);
    }
    const DcStep whole = blockSteps[Peek(s.bits, kFastBits)];
    if (whole.bits != 0) {
        Drop(s, whole.bits);
        predictor += static_cast<std::uint32_t>(whole.difference);
        return true;
    }
    const DcStep step = dcTable.dcSteps[Peek(s.bits, kFastBits)];
    if (step.bits != 0) {
        Drop(s, step.bits);
        predictor += static_cast<std::uint32_t>(step.difference);
    } else {
        const Symbol symbol = SymbolAt(dcTable, s.bits);
        if (symbol.value < 0) {
            return false;
        }
        Drop(s, symbol.length);
        if (symbol.value != 0) {
            predictor += static_cast<std::uint32_t>(
                Extend(static_cast<int>(Peek(s.bits, symbol.value)), symbol.value));
            Drop(s, symbol.value);
        }
    }
    for (int position = 1; position < 64;) {
        if (s.count < 32) {
            s = Fill(in, s);
        }
        const AcStep ac = acTable.acSteps[Peek(s.bits, kFastBits)];
        if (ac.bits != 0) {
            Drop(s, ac.bits);
            if (ac.run == 0) {
                return true;
            }
            position += ac.run;
            continue;
        }
        const Symbol symbol = SymbolAt(acTable, s.bits);
        if (symbol.value < 0) {
            return false;
        }
        const int run = symbol.value >> 4;
        const int magnitude = symbol.value & 15;
        Drop(s, symbol.length + magnitude);
        if (magnitude != 0) {
            position += run + 1;
        } else if (run == 15) {
            position += 16;
        } else {
            return true;
        }
    }
    return true;
}

// Decodes the scan's DC terms into `planes`. `kOneBlock`: each component has one block in an MCU
// (the common case, made without the loops over the blocks of an MCU).
template <bool kOneBlock>
DcOnlyOutcome DecodeScan(const ScanLayout& scan, ByteSource& in, Planes& planes) {
    BitState s;
    const CpuDeadline deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    std::array<std::uint32_t, 3> predictor{};
    long untilRestart = scan.restartInterval;
    int restartNumber = 0;
    const int h = kOneBlock ? 1 : scan.h;
    const int v = kOneBlock ? 1 : scan.v;
    const auto width = static_cast<std::size_t>(planes.width);
    for (int my = 0; my < scan.mcusDown; ++my) {
        if (deadline.passed()) {
            return DcOnlyOutcome::TooSlow;
        }
        // The first row of blocks of this MCU row, of each component in scan order.
        std::array<std::int16_t*, 3> rows{};
        for (int c = 0; c < scan.components; ++c) {
            rows[static_cast<std::size_t>(c)] =
                planes
                    .terms[static_cast<std::size_t>(scan.frameIndex[static_cast<std::size_t>(c)])] +
                static_cast<std::size_t>(my * v) * width;
        }
        for (int mx = 0; mx < scan.mcusAcross; ++mx) {
            if (scan.restartInterval != 0) {
                if (untilRestart == 0) {
                    if (EndingMarker(in, s) != JPEG_RST0 + restartNumber) {
                        return DcOnlyOutcome::NotTaken;
                    }
                    restartNumber = (restartNumber + 1) & 7;
                    predictor = {};
                    untilRestart = scan.restartInterval;
                }
                --untilRestart;
            }
            for (int c = 0; c < scan.components; ++c) {
                const auto k = static_cast<std::size_t>(c);
                const HuffmanTable& dcTable = *scan.dcTable[k];
                const HuffmanTable& acTable = *scan.acTable[k];
                for (int by = 0; by < v; ++by) {
                    std::int16_t* row = rows[k] + static_cast<std::size_t>(by) * width +
                                        static_cast<std::size_t>(mx * h);
                    for (int bx = 0; bx < h; ++bx) {
                        if (!DecodeBlock(in, s, scan.blockSteps[k], dcTable, acTable,
                                         predictor[k])) {
                            return DcOnlyOutcome::NotTaken;
                        }
                        row[bx] = static_cast<std::int16_t>(predictor[k]);
                    }
                }
            }
            if (s.count < s.padded) {
                return DcOnlyOutcome::NotTaken;
            }
        }
    }
    return EndingMarker(in, s) == JPEG_EOI ? DcOnlyOutcome::Delivered : DcOnlyOutcome::NotTaken;
}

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
    std::vector<HuffmanTable> tables(2 * static_cast<std::size_t>(info.comps_in_scan));
    ScanLayout scan;
    Planes planes;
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
        scan.dcTable[k] = &tables[2 * k];
        scan.acTable[k] = &tables[2 * k + 1];
        scan.blockSteps[k] = WholeBlockSteps(tables[2 * k], tables[2 * k + 1]);
        planes.quantizer[static_cast<std::size_t>(c.component_index)] =
            static_cast<std::int16_t>(info.quant_tbl_ptrs[c.quant_tbl_no]->quantval[0]);
    }
    const QSize size(CeilDiv(info.image_width, 8), CeilDiv(info.image_height, 8));
    if (scan.components > 1) {
        scan.h = info.comp_info[0].h_samp_factor;
        scan.v = info.comp_info[0].v_samp_factor;
    }
    scan.mcusAcross = CeilDiv(size.width(), scan.h);
    scan.mcusDown = CeilDiv(size.height(), scan.v);
    scan.restartInterval = static_cast<long>(info.restart_interval);

    planes.width = scan.mcusAcross * scan.h;
    const std::size_t planeSize =
        static_cast<std::size_t>(planes.width) * static_cast<std::size_t>(scan.mcusDown * scan.v);
    // Memory kept by the thread between decodes: a click decodes on the same thread again and
    // again, and fresh memory costs a page fault every 4 KiB. Every term is written by the scan.
    // Only planes of up to 4 Mi terms (a 16000 x 16000 picture) are kept.
    thread_local std::array<std::vector<std::int16_t>, 3> scratch;
    struct ReleaseLarge {
        ~ReleaseLarge() {
            for (std::vector<std::int16_t>& terms : scratch) {
                if (terms.size() > (std::size_t{4} << 20)) {
                    terms = {};
                }
            }
        }
    } releaseLarge;
    for (int i = 0; i < scan.components; ++i) {
        std::vector<std::int16_t>& terms = scratch[static_cast<std::size_t>(i)];
        if (terms.size() < planeSize) {
            terms = std::vector<std::int16_t>(planeSize);
        }
        planes.terms[static_cast<std::size_t>(i)] = terms.data();
    }
    ByteSource in(input);
    const DcOnlyOutcome decoded = scan.h == 1 && scan.v == 1 ? DecodeScan<true>(scan, in, planes)
                                                             : DecodeScan<false>(scan, in, planes);
    if (decoded != DcOnlyOutcome::Delivered) {
        return decoded;
    }
    if (!sink.start(original, size)) {
        return DcOnlyOutcome::SinkRefused;
    }
    DeliverRows(planes, info.jpeg_color_space, size, sink);
    return DcOnlyOutcome::Delivered;
}

}  // namespace vorkel::imaging::jpeg
