#include "core/compose/streamed_resample.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

namespace vorkel::compose {

namespace {

// Decoded rows the ring holds: room for libjpeg's bursts (it decodes a band of 8 to 16 rows at a
// time and is asked for 8) while the second thread works on the rows before.
constexpr int kRingRows = 48;
// Rows the second thread lets arrive before it wakes when it has run out: one wake per band of
// rows, not one per row (a wake costs two context switches).
constexpr int kWakeRows = 8;

}  // namespace

StreamedResample::StreamedResample(QSize original, QSize copySize, QRect window, Filter filter,
                                   CopyRows& out)
    : original_(original), copySize_(copySize), window_(window), filter_(filter), out_(out) {}

StreamedResample::~StreamedResample() {
    if (worker_.joinable()) {
        finish(false);
    }
}

bool StreamedResample::start(QSize original, QSize decoded) {
    if (original != original_ || decoded.isEmpty() || window_.isEmpty()) {
        return false;
    }
    decoded_ = decoded;
    ringRows_ = std::min(kRingRows, decoded.height());
    ring_.resize(static_cast<std::size_t>(ringRows_) * static_cast<std::size_t>(decoded.width()));
    if (copySize_ != decoded) {
        const Kernel& kernel = KernelOf(filter_);
        across_ = ComputeAxisWeights(decoded.width(), copySize_.width(), kernel);
        down_ = ComputeAxisWeights(decoded.height(), copySize_.height(), kernel);
        if (filter_ != Filter::Nearest) {
            // Everything the second thread uses is made here: it allocates nothing.
            acrossWeights_ = SplatWeights(across_);
            const auto floatRows = static_cast<std::size_t>(down_.maxCount);
            floatRing_.resize(floatRows * static_cast<std::size_t>(window_.width()));
            floatRingRow_.assign(floatRows, -1);
            floatRows_.resize(floatRows);
            unpacked_.resize(static_cast<std::size_t>(decoded.width()));
        }
    }
    try {
        worker_ = std::thread(&StreamedResample::work, this);
    } catch (const std::system_error&) {
        return false;  // no second thread: the caller takes the whole-picture path
    }
    started_ = true;
    return true;
}

std::uint32_t* StreamedResample::rowBuffer(int y) {
    std::unique_lock lock(mutex_);
    if (y - released_ >= ringRows_) {
        decoderNeeds_ = y - ringRows_ + 1;
        decoderWaits_ = std::min(decoderNeeds_ + kWakeRows, y);
        if (workerWaits_ >= 0 && ready_ > workerNeeds_) {
            rowsArrived_.notify_one();  // it waits for a band this decoder cannot finish now
        }
        // Sleeps until a band of rows is released, or until there is room for row `y` and the
        // second thread waits for rows (it cannot release the band before this decoder goes on).
        roomMade_.wait(lock, [&] {
            return released_ >= decoderWaits_ || (workerWaits_ >= 0 && released_ >= decoderNeeds_);
        });
        decoderWaits_ = -1;
    }
    return ring_.data() +
           static_cast<std::size_t>(y % ringRows_) * static_cast<std::size_t>(decoded_.width());
}

void StreamedResample::rowsReady(int end) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        ready_ = end;
        wake = workerWaits_ >= 0 && ready_ > workerWaits_;
    }
    if (wake) {
        rowsArrived_.notify_one();
    }
}

bool StreamedResample::finish(bool decoded) {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    rowsArrived_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
    return decoded && complete_;
}

const std::uint32_t* StreamedResample::rawRow(int row) const {
    return ring_.data() +
           static_cast<std::size_t>(row % ringRows_) * static_cast<std::size_t>(decoded_.width());
}

const std::uint32_t* StreamedResample::waitForRow(int row, int released) {
    std::unique_lock lock(mutex_);
    if (released > released_) {
        released_ = released;
        if (decoderWaits_ >= 0 && released_ >= decoderWaits_) {
            roomMade_.notify_one();
        }
    }
    if (ready_ <= row && !ended_) {
        if (decoderWaits_ >= 0 && released_ >= decoderNeeds_) {
            roomMade_.notify_one();  // the decoder waits for a band this thread cannot release now
        }
        // Sleeps until a band of rows is there, or until `row` is there and the decoder waits for
        // room (it may be unable to finish the band before this thread goes on).
        workerNeeds_ = row;
        workerWaits_ = std::min(row + kWakeRows, decoded_.height() - 1);
        rowsArrived_.wait(lock, [&] {
            return ready_ > workerWaits_ || ended_ || (decoderWaits_ >= 0 && ready_ > row);
        });
        workerWaits_ = -1;
    }
    return ready_ > row ? rawRow(row) : nullptr;
}

void StreamedResample::work() {
    if (copySize_ == decoded_) {
        copyRows();
    } else if (filter_ == Filter::Nearest) {
        pickRows();
    } else {
        resampleRows();
    }
    out_.finish();
    {
        // Every row that will be needed is done: the decoder never waits again.
        const std::lock_guard lock(mutex_);
        released_ = INT_MAX;
    }
    roomMade_.notify_one();
}

void StreamedResample::copyRows() {
    const auto rowBytes = static_cast<std::size_t>(window_.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < window_.height(); ++y) {
        const int row = window_.top() + y;
        const std::uint32_t* in = waitForRow(row, row);
        if (in == nullptr) {
            return;
        }
        std::memcpy(out_.row(y), in + window_.left(), rowBytes);
        out_.rowDone(y);
    }
    complete_ = true;
}

void StreamedResample::pickRows() {
    const int* columns = across_.first.data() + window_.left();
    for (int y = 0; y < window_.height(); ++y) {
        const int row = down_.first[static_cast<std::size_t>(window_.top() + y)];
        const std::uint32_t* in = waitForRow(row, row);
        if (in == nullptr) {
            return;
        }
        PickRow(in, columns, window_.width(), out_.row(y));
        out_.rowDone(y);
    }
    complete_ = true;
}

// The separable filter as ResampleWindow does it: each decoded row resampled across once into a
// ring of float rows, each copy row summed down that ring.
void StreamedResample::resampleRows() {
    const auto width = static_cast<std::size_t>(window_.width());
    const std::size_t floatRows = floatRingRow_.size();
    for (int y = 0; y < window_.height(); ++y) {
        const auto i = static_cast<std::size_t>(window_.top() + y);
        const int first = down_.first[i];
        const int count = down_.count[i];
        for (int k = 0; k < count; ++k) {
            const int row = first + k;
            const auto slot = static_cast<std::size_t>(row) % floatRows;
            Pixel4* rowData = floatRing_.data() + slot * width;
            if (floatRingRow_[slot] != row) {
                const std::uint32_t* in = waitForRow(row, row);
                if (in == nullptr) {
                    return;
                }
                ResampleRowAcross(in, across_, acrossWeights_, window_.left(), window_.width(),
                                  unpacked_, rowData);
                floatRingRow_[slot] = row;
            }
            floatRows_[static_cast<std::size_t>(k)] = rowData;
        }
        ResampleRowDown(floatRows_.data(), down_.weights.data() + down_.offset[i], count, width,
                        out_.row(y));
        out_.rowDone(y);
    }
    complete_ = true;
}

}  // namespace vorkel::compose
