#include "core/imaging/png/png_image_data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include "core/imaging/opacity.h"
#include "core/imaging/png/png_unfilter.h"

namespace vorkel::imaging::png {
namespace {

// Compressed bytes read from the file at a time.
constexpr std::size_t kPieceBytes = 256 * 1024;
// Rows inflated at a time (into one of two batches, so that the row above is always at hand):
// up to 16, and only as many as fit in 256 KiB (at least one), so that a very wide picture's
// batches stay a few rows.
constexpr int kMostBatchRows = 16;
constexpr std::size_t kBatchBytes = 256 * 1024;
// The largest chunk length PNG allows.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

PictureError Damaged(const QString& why, const QIODevice& in) {
    return PictureError::Of(PictureError::Kind::Damaged, why, in.pos());
}

PictureError EndsEarly(const QIODevice& in) {
    return Damaged(QStringLiteral("the file ends early"), in);
}

std::uint32_t Big32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

// The data of the image data chunks, in order, piece by piece; each chunk's CRC is checked when
// the reading moves past it.
class ChunkReader {
  public:
    ChunkReader(QIODevice& in, qint64 firstChunk) : in_(in), next_(firstChunk) {}

    // Up to `most` bytes into `to`: how many, 0 once the image data chunks end, -1 on damage
    // (`failure` says why).
    qint64 read(std::uint8_t* to, std::size_t most, PictureError& failure) {
        while (left_ == 0) {
            if (!nextChunk(failure)) {
                return -1;
            }
            if (ended_) {
                return 0;
            }
        }
        const auto wanted = static_cast<qint64>(std::min<std::uint64_t>(left_, most));
        const qint64 got = in_.read(reinterpret_cast<char*>(to), wanted);
        if (got != wanted) {
            failure = EndsEarly(in_);
            return -1;
        }
        crc_ = crc32_gzip_refl(crc_, to, static_cast<std::uint64_t>(got));
        left_ -= static_cast<std::uint32_t>(got);
        return got;
    }

    // True when no byte of the current chunk is left to read.
    bool chunkDone() const { return left_ == 0; }

  private:
    bool nextChunk(PictureError& failure) {
        if (ended_) {
            return true;
        }
        if (inChunk_) {
            std::uint8_t stored[4];
            if (in_.read(reinterpret_cast<char*>(stored), 4) != 4) {
                failure = EndsEarly(in_);
                return false;
            }
            if (Big32(stored) != crc_) {
                failure = Damaged(QStringLiteral("a CRC error in the image data"), in_);
                return false;
            }
        } else if (!in_.seek(next_)) {
            failure = EndsEarly(in_);
            return false;
        }
        std::uint8_t header[8];
        if (in_.read(reinterpret_cast<char*>(header), 8) != 8) {
            failure = EndsEarly(in_);
            return false;
        }
        if (std::memcmp(header + 4, "IDAT", 4) != 0) {
            ended_ = true;
            return true;
        }
        const std::uint32_t length = Big32(header);
        if (length > kMaxChunkLength) {
            failure = Damaged(QStringLiteral("a chunk longer than PNG allows"), in_);
            return false;
        }
        inChunk_ = true;
        left_ = length;
        crc_ = crc32_gzip_refl(0, header + 4, 4);  // PNG's CRC is gzip's
        return true;
    }

    QIODevice& in_;
    qint64 next_;
    std::uint32_t left_ = 0;
    std::uint32_t crc_ = 0;
    bool inChunk_ = false;
    bool ended_ = false;
};

QString InflateError(int code) {
    switch (code) {
        case ISAL_INVALID_WRAPPER:
        case ISAL_UNSUPPORTED_METHOD:
            return QStringLiteral("image data that is not a zlib stream");
        case ISAL_INCORRECT_CHECKSUM:
            return QStringLiteral("an Adler-32 error in the image data");
        default:
            return QStringLiteral("damaged compressed image data");
    }
}

// Inflates the image data into whole rows. Past the picture's last byte only the end of the
// stream is looked at: a wrong Adler-32 where the stream ends right after the picture fails the
// load (as it fails libspng's); damage found further on, where the rows are whole, does not
// (libspng, reading through zlib, stops at the first byte beyond the picture or just after).
class Inflater {
  public:
    Inflater(QIODevice& in, qint64 firstChunk, std::uint64_t imageBytes)
        : in_(in),
          chunks_(in, firstChunk),
          state_(std::make_unique<inflate_state>()),
          input_(kPieceBytes),
          imageBytes_(imageBytes) {
        isal_inflate_init(state_.get());
        state_->crc_flag = ISAL_ZLIB;
    }

    // Fills `bytes` bytes at `to` exactly; false (and `failure`) when the data is damaged or
    // ends before.
    bool fill(std::uint8_t* to, std::size_t bytes, PictureError& failure) {
        if (pending_ != ISAL_DECOMP_OK) {
            failure = Damaged(InflateError(pending_), in_);  // it lies inside the picture
            return false;
        }
        state_->next_out = to;
        state_->avail_out = static_cast<std::uint32_t>(bytes);
        while (state_->avail_out > 0) {
            if (state_->block_state == ISAL_BLOCK_FINISH) {
                failure = Damaged(QStringLiteral("image data too short for the picture"), in_);
                return false;
            }
            const int code = step();
            if (code != ISAL_DECOMP_OK) {
                if (state_->avail_out == 0) {
                    pending_ = code;  // found past what was asked: finish() decides
                    return true;
                }
                failure = Damaged(InflateError(code), in_);
                return false;
            }
            if (!progressed_ && !more(failure)) {
                return false;
            }
        }
        return true;
    }

    // After the last row: false for a wrong Adler-32 where the stream ends right after the
    // picture.
    bool finish(PictureError& failure) {
        std::uint8_t scratch[4096];
        while (pending_ == ISAL_DECOMP_OK && state_->block_state != ISAL_BLOCK_FINISH) {
            state_->next_out = scratch;
            state_->avail_out = sizeof scratch;
            pending_ = step();
            if (state_->total_out > imageBytes_) {
                return true;  // data past the picture: not read further
            }
            if (pending_ == ISAL_DECOMP_OK && !progressed_ &&
                (chunks_.chunkDone() || !more(failure))) {
                return true;  // the end lies in a later chunk: not read, as libspng does not
            }
        }
        if (pending_ == ISAL_INCORRECT_CHECKSUM && state_->total_out <= imageBytes_) {
            failure = Damaged(InflateError(pending_), in_);
            return false;
        }
        return true;
    }

  private:
    // One call of the inflater; `progressed_` tells whether it consumed or produced anything.
    int step() {
        const std::uint32_t in = state_->avail_in;
        const std::uint32_t out = state_->avail_out;
        const int code = isal_inflate(state_.get());
        progressed_ = state_->avail_in != in || state_->avail_out != out;
        return code;
    }

    // More input once the inflater gives nothing more (it may hold decoded bytes back until
    // then); false when there is none or it stalls with input left.
    bool more(PictureError& failure) {
        if (state_->avail_in != 0) {
            failure = Damaged(QStringLiteral("damaged compressed image data"), in_);
            return false;
        }
        return refill(failure);
    }

    bool refill(PictureError& failure) {
        const qint64 got = chunks_.read(input_.data(), input_.size(), failure);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            failure = Damaged(QStringLiteral("image data too short for the picture"), in_);
            return false;
        }
        state_->next_in = input_.data();
        state_->avail_in = static_cast<std::uint32_t>(got);
        return true;
    }

    QIODevice& in_;
    ChunkReader chunks_;
    std::unique_ptr<inflate_state> state_;
    std::vector<std::uint8_t> input_;
    std::uint64_t imageBytes_;
    bool progressed_ = false;
    int pending_ = ISAL_DECOMP_OK;  // an error found past the rows asked for
};

// One unfiltered row to opaque 0xFFRRGGBB pixels.
void ConvertRow(const ImageDataLayout& layout, const std::uint8_t* in, std::uint32_t fillArgb,
                std::vector<std::uint8_t>& rgba, std::uint32_t* out) {
    const int width = layout.size.width();
    if (layout.palette) {
        for (int x = 0; x < width; ++x) {
            out[x] = layout.paletteArgb[in[x]];
        }
        return;
    }
    switch (layout.channels) {
        case 1:
            for (int x = 0; x < width; ++x) {
                out[x] = 0xFF000000u | (std::uint32_t{in[x]} * 0x010101u);
            }
            break;
        case 2:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t grey = in[2 * x];
                rgba[4 * static_cast<std::size_t>(x)] = grey;
                rgba[4 * static_cast<std::size_t>(x) + 1] = grey;
                rgba[4 * static_cast<std::size_t>(x) + 2] = grey;
                rgba[4 * static_cast<std::size_t>(x) + 3] = in[2 * x + 1];
            }
            ComposeRgbaRow(rgba.data(), width, fillArgb, out);
            break;
        case 3:
            for (int x = 0; x < width; ++x, in += 3) {
                out[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) |
                         in[2];
            }
            break;
        default:
            ComposeRgbaRow(in, width, fillArgb, out);
            break;
    }
}

}  // namespace

bool StreamImageData(QIODevice& in, const ImageDataLayout& layout, std::uint32_t fillArgb,
                     RowSink& sink, PictureError& failure) {
    const int height = layout.size.height();
    const auto rowBytes =
        static_cast<std::size_t>(layout.size.width()) * static_cast<std::size_t>(layout.channels);
    const std::size_t stride = rowBytes + 1;  // the filter byte first
    const int batchRows =
        static_cast<int>(std::clamp<std::size_t>(kBatchBytes / stride, 1, kMostBatchRows));
    const std::size_t batchBytes = static_cast<std::size_t>(batchRows) * stride;
    // Two batches of rows, each row's filter byte before it; a row of zeros above the first.
    std::vector<std::uint8_t> batches(2 * batchBytes + stride, 0);
    std::vector<std::uint8_t> rgba(layout.channels == 2 ? rowBytes * 2 : 0);
    Inflater inflater(in, layout.firstChunk, static_cast<std::uint64_t>(height) * stride);
    if (!sink.start(layout.size, layout.size)) {
        failure =
            PictureError::Of(PictureError::Kind::TooLarge, QStringLiteral("not enough memory"));
        return false;
    }
    const std::uint8_t* above = batches.data() + 2 * batchBytes + 1;  // the zeros
    for (int first = 0, batch = 0; first < height; first += batchRows, batch ^= 1) {
        const int rows = std::min(batchRows, height - first);
        std::uint8_t* data = batches.data() + static_cast<std::size_t>(batch) * batchBytes;
        if (!inflater.fill(data, static_cast<std::size_t>(rows) * stride, failure)) {
            return false;
        }
        for (int k = 0; k < rows; ++k) {
            std::uint8_t* row = data + static_cast<std::size_t>(k) * stride;
            if (!Unfilter(row[0], row + 1, above, rowBytes, layout.channels)) {
                failure = Damaged(QStringLiteral("an unknown row filter"), in);
                return false;
            }
            ConvertRow(layout, row + 1, fillArgb, rgba, sink.rowBuffer(first + k));
            sink.rowsReady(first + k + 1);
            above = row + 1;
        }
    }
    return inflater.finish(failure);
}

}  // namespace vorkel::imaging::png
