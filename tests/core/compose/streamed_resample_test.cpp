#include "core/compose/streamed_resample.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "core/compose/resample.h"
#include "test_pictures.h"

namespace vorkel::compose {
namespace {

using imaging::Bitmap32;

// Rows into a bitmap, pausing now and then so that the decoder runs into a full ring.
class SlowRows final : public CopyRows {
  public:
    SlowRows(Bitmap32& bitmap, int pauseEvery) : bitmap_(bitmap), pauseEvery_(pauseEvery) {}
    std::uint32_t* row(int y) override { return bitmap_.row(y); }
    void rowDone(int y) override {
        if (pauseEvery_ > 0 && y % pauseEvery_ == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

  private:
    Bitmap32& bitmap_;
    int pauseEvery_;
};

struct Burst {
    int asked;      // row buffers asked at once
    int delivered;  // of which made ready (libjpeg may deliver fewer; the rest are asked again)
};

// Hands `picture` to `sink` as a decoder does, in bursts; pausing every `pauseEvery` bursts so
// that the second thread runs out of rows. Stops after `rows` rows.
void Feed(const Bitmap32& picture, StreamedResample& sink, Burst burst, int pauseEvery, int rows) {
    const auto rowBytes = static_cast<std::size_t>(picture.width()) * sizeof(std::uint32_t);
    for (int y = 0, bursts = 0; y < rows; ++bursts) {
        const int asked = std::min(y + burst.asked, rows);
        for (int r = y; r < asked; ++r) {
            std::memcpy(sink.rowBuffer(r), picture.row(r), rowBytes);
        }
        if (pauseEvery > 0 && bursts % pauseEvery == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        y = std::min(y + burst.delivered, rows);
        sink.rowsReady(y);
    }
}

struct Case {
    QSize picture;
    QSize copy;
    QRect window;
    Filter filter;
};

// Whatever the decoder's bursts and whichever side is slower, the rows made are those of the
// whole picture resampled, and neither side waits for ever.
TEST(StreamedResample, MakesTheRowsOfTheWholeResampleWhateverTheBurstsAndPace) {
    const Case cases[] = {
        {{60, 500}, {30, 170}, {0, 0, 30, 170}, Filter::Lanczos},  // a long ring of taps down
        {{60, 500}, {30, 170}, {5, 20, 20, 100}, Filter::Mitchell},
        {{60, 200}, {90, 400}, {0, 0, 90, 400}, Filter::Linear},  // enlarged
        {{60, 300}, {25, 90}, {0, 0, 25, 90}, Filter::Nearest},
        {{60, 300}, {60, 300}, {0, 10, 60, 250}, Filter::Lanczos},  // a plain copy
    };
    for (const Case& c : cases) {
        const Bitmap32 picture = testing::NoisePicture(c.picture.width(), c.picture.height());
        const Bitmap32 expected = ResampleWindow(picture, c.copy, c.window, c.filter, 1);
        for (const Burst burst :
             {Burst{1, 1}, Burst{8, 8}, Burst{20, 20}, Burst{44, 44}, Burst{44, 3}}) {
            for (const bool slowDecoder : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << c.picture.width() << "x" << c.picture.height() << " to "
                             << c.copy.width() << "x" << c.copy.height() << " bursts "
                             << burst.asked << "/" << burst.delivered
                             << (slowDecoder ? " slow decoder" : " slow consumer"));
                Bitmap32 made = Bitmap32::Uninitialized(c.window.width(), c.window.height());
                SlowRows out(made, slowDecoder ? 0 : 7);
                StreamedResample sink(c.picture, c.copy, c.window, c.filter, out);
                ASSERT_TRUE(sink.start(c.picture, c.picture));
                Feed(picture, sink, burst, slowDecoder ? 2 : 0, c.picture.height());
                ASSERT_TRUE(sink.finish(true));
                EXPECT_EQ(made, expected);
            }
        }
    }
}

// A decode that ends early ends the second thread too: not complete, and nothing waits.
TEST(StreamedResample, ADecodeCutShortIsNotComplete) {
    const Bitmap32 picture = testing::NoisePicture(40, 400);
    for (const int delivered : {0, 1, 120, 399}) {
        SCOPED_TRACE(delivered);
        Bitmap32 made = Bitmap32::Uninitialized(20, 100);
        SlowRows out(made, 0);
        StreamedResample sink(QSize(40, 400), QSize(20, 100), QRect(0, 0, 20, 100), Filter::Lanczos,
                              out);
        ASSERT_TRUE(sink.start(QSize(40, 400), QSize(40, 400)));
        Feed(picture, sink, Burst{8, 8}, 0, delivered);
        EXPECT_FALSE(sink.finish(false));
    }
}

}  // namespace
}  // namespace vorkel::compose
