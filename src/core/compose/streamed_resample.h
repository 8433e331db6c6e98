#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <QRect>
#include <QSize>

#include "core/compose/copy_rows.h"
#include "core/compose/filters.h"
#include "core/compose/resample_kernels.h"
#include "core/compose/resample_weights.h"
#include "core/imaging/row_sink.h"

namespace vorkel::compose {

// Resamples a picture while it is being decoded: the decoder (on the calling thread) writes its
// rows into a small ring, and a second thread resamples each row across as soon as it is there
// and makes each copy row down from a ring of rows resampled across, handing it to `out`. The
// decoded picture is never held whole. The pixels are those of ResampleWindow(decoded picture,
// copySize, window, filter): the same weights and the same arithmetic.
class StreamedResample final : public imaging::RowSink {
  public:
    // `original`: the size the picture was measured at; a stream of another size is refused.
    // `window`: the part of the copy of `copySize` that is made (inside it), in `out`'s rows.
    StreamedResample(QSize original, QSize copySize, QRect window, Filter filter, CopyRows& out);
    ~StreamedResample() override;
    StreamedResample(const StreamedResample&) = delete;
    StreamedResample& operator=(const StreamedResample&) = delete;

    bool start(QSize original, QSize decoded) override;
    std::uint32_t* rowBuffer(int y) override;
    void rowsReady(int end) override;

    // True once start() accepted the stream.
    bool started() const { return started_; }
    // After the decode (`decoded`: it delivered every row): waits for the second thread; true
    // when every row of the window was made.
    bool finish(bool decoded);

  private:
    void work();
    // Waits until decoded row `row` is there, after telling the decoder that rows before
    // `released` are no longer needed. Nothing when the decode ended without it.
    const std::uint32_t* waitForRow(int row, int released);
    const std::uint32_t* rawRow(int row) const;
    void resampleRows();
    void pickRows();
    void copyRows();

    QSize original_;
    QSize copySize_;
    QRect window_;
    Filter filter_;
    CopyRows& out_;

    QSize decoded_;
    int ringRows_ = 0;
    std::vector<std::uint32_t> ring_;  // decoded rows, row r in slot r % ringRows_
    AxisWeights across_;
    AxisWeights down_;
    std::vector<Pixel4> acrossWeights_;
    std::vector<Pixel4> floatRing_;  // rows resampled across, row r in slot r % maxCount
    std::vector<int> floatRingRow_;  // the row each slot holds, -1 for none
    std::vector<const Pixel4*> floatRows_;
    std::vector<Pixel4> unpacked_;

    std::mutex mutex_;
    std::condition_variable rowsArrived_;
    std::condition_variable roomMade_;
    int ready_ = 0;          // decoded rows before this are there
    int released_ = 0;       // decoded rows before this are no longer needed
    int workerWaits_ = -1;   // the second thread sleeps until this row is there (-1: it runs)
    int workerNeeds_ = 0;    // the row it cannot go on without, meanwhile
    int decoderWaits_ = -1;  // the decoder sleeps until rows before this are released (-1: it runs)
    int decoderNeeds_ = 0;   // the release it cannot go on without, meanwhile
    bool ended_ = false;     // the decode ended (every row, or failed)
    bool complete_ = false;  // the second thread made every row
    bool started_ = false;
    std::thread worker_;
};

}  // namespace vorkel::compose
