/*
 * Tests the resampler at two levels. ComputeAxisWeights gives, for each target pixel on one axis,
 * a run of source pixels (first, count) whose weights start at offset in one flat weights array;
 * maxCount is the longest run. Resample and its window and placed variants build whole bitmaps.
 * The weights must stay inside the source and sum to one. The bitmaps must keep a constant picture
 * constant and keep channel means, copy unchanged at equal size, match bit for bit across thread
 * counts, and agree between the whole result, a window of it and a copy placed in another target.
 */
#include "core/compose/resample.h"

#include <array>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "core/compose/resample_weights.h"
#include "test_pictures.h"

namespace vorkel::compose {
namespace {

using imaging::Bitmap32;

constexpr std::array kAllFilters = {Filter::Nearest, Filter::Linear, Filter::Spline,
                                    Filter::Lanczos, Filter::Mitchell};
// Nearest is left out because taking single source pixels need not keep the mean.
constexpr std::array kSmoothFilters = {Filter::Linear, Filter::Spline, Filter::Lanczos,
                                       Filter::Mitchell};

struct Lengths {
    int source;
    int target;
};
// The lengths cover enlarging from one pixel, shrinking to one, uneven ratios both ways, the
// fitted sizes of the placement tests, a large shrink and equal lengths.
constexpr std::array kLengths = {Lengths{1, 7},       Lengths{7, 1},     Lengths{10, 3},
                                 Lengths{3, 10},      Lengths{600, 575}, Lengths{300, 1024},
                                 Lengths{6000, 1620}, Lengths{5, 5}};

TEST(AxisWeights, EveryTargetPixelsWeightsSumToOneWithinTheSource) {
    for (Filter filter : kAllFilters) {
        for (const Lengths& l : kLengths) {
            const AxisWeights axis = ComputeAxisWeights(l.source, l.target, KernelOf(filter));
            // There is one run per target pixel.
            ASSERT_EQ(axis.first.size(), static_cast<std::size_t>(l.target));
            for (std::size_t i = 0; i < axis.first.size(); ++i) {
                ASSERT_GE(axis.first[i], 0);
                ASSERT_GE(axis.count[i], 1);
                // Each run stays inside the source, so no tap reads past either edge.
                ASSERT_LE(axis.first[i] + axis.count[i], l.source);
                // offset[i] is where pixel i's count weights begin in the shared array.
                const float* w = axis.weights.data() + axis.offset[i];
                const double sum = std::accumulate(w, w + axis.count[i], 0.0);
                EXPECT_NEAR(sum, 1.0, 1e-5) << static_cast<int>(filter) << " " << l.source << "->"
                                            << l.target << " at " << i;
            }
        }
    }
}

TEST(AxisWeights, NearestPicksOneSourcePixelAndEqualLengthsAreTheIdentity) {
    const AxisWeights shrink = ComputeAxisWeights(10, 4, KernelOf(Filter::Nearest));
    // Shrinking 10 to 4 puts the target centres at (i + 0.5) * 2.5 = 1.25, 3.75, 6.25 and 8.75;
    // the pixels holding those points are 1, 3, 6 and 8.
    EXPECT_EQ(shrink.first, (std::vector<int>{1, 3, 6, 8}));
    EXPECT_EQ(shrink.maxCount, 1);
    for (Filter filter : kAllFilters) {
        const AxisWeights same = ComputeAxisWeights(9, 9, KernelOf(filter));
        EXPECT_EQ(same.first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(same.maxCount, 1);
    }
}

TEST(AxisWeights, ShrinkingWidensTheKernel) {
    // Lanczos has radius 3; shrinking by 4 must reach about 4 * 3 pixels on each side.
    const AxisWeights axis = ComputeAxisWeights(400, 100, KernelOf(Filter::Lanczos));
    // The reach of about 12 pixels on each side needs at least 22 taps.
    EXPECT_GE(axis.maxCount, 22);
    const AxisWeights enlarge = ComputeAxisWeights(100, 400, KernelOf(Filter::Lanczos));
    // When enlarging, the kernel keeps its own radius, so about 2 * 3 taps suffice.
    EXPECT_LE(enlarge.maxCount, 6);
}

// Exact equality needs the summed weights to land back on each channel value with no rounding
// drift.
TEST(Resample, ConstantPictureStaysConstantUnderEveryFilter) {
    const Bitmap32 constant(37, 23, 0xFF3C7AB1u);
    for (Filter filter : kAllFilters) {
        for (QSize size : {QSize(11, 5), QSize(100, 80), QSize(37, 60), QSize(1, 1)}) {
            EXPECT_EQ(Resample(constant, size, filter),
                      Bitmap32(size.width(), size.height(), 0xFF3C7AB1u))
                << static_cast<int>(filter) << " " << size.width() << "x" << size.height();
        }
    }
}

// Channel c is byte c of the pixel word (0 blue, 1 green, 2 red, 3 alpha), averaged over every
// pixel.
std::array<double, 4> ChannelMeans(const Bitmap32& b) {
    std::array<double, 4> sums{};
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                sums[static_cast<std::size_t>(c)] += (b.pixel(x, y) >> (8 * c)) & 0xFFu;
            }
        }
    }
    for (double& s : sums) {
        s /= static_cast<double>(b.width()) * b.height();
    }
    return sums;
}

TEST(Resample, SmoothingFiltersKeepTheMean) {
    const Bitmap32 noise = testing::NoisePicture(96, 64);
    const std::array<double, 4> before = ChannelMeans(noise);
    for (Filter filter : kSmoothFilters) {
        for (QSize size : {QSize(48, 32), QSize(31, 17), QSize(192, 128)}) {
            const std::array<double, 4> after = ChannelMeans(Resample(noise, size, filter));
            for (std::size_t c = 0; c < 4; ++c) {
                // A tolerance of 1.5 levels out of 255.
                EXPECT_NEAR(after[c], before[c], 1.5)
                    << static_cast<int>(filter) << " channel " << c << " at " << size.width();
            }
        }
    }
}

// At the source's own size every filter returns the source unchanged.
TEST(Resample, ExactSizeIsAPlainCopyForEveryFilter) {
    const Bitmap32 noise = testing::NoisePicture(13, 9);
    for (Filter filter : kAllFilters) {
        EXPECT_EQ(Resample(noise, QSize(13, 9), filter), noise);
    }
}

// Nearest enlarging 9 rows to 27 repeats each row three times, while the equal width leaves each
// column as it was.
TEST(Resample, AnAxisOfEqualLengthIsNotFiltered) {
    const Bitmap32 noise = testing::NoisePicture(13, 9);
    const Bitmap32 taller = Resample(noise, QSize(13, 27), Filter::Nearest);
    for (int y = 0; y < 27; ++y) {
        for (int x = 0; x < 13; ++x) {
            ASSERT_EQ(taller.pixel(x, y), noise.pixel(x, y / 3));
        }
    }
}

// For 2 to 4, the target centres map to source x = -0.25, 0.25, 0.75 and 1.25. The ends clamp to
// pixels 0 and 1, and the middle two blend to 0.25 * 200 = 50 and 0.75 * 200 = 150.
TEST(Resample, LinearEnlargementInterpolatesBetweenClampedEdges) {
    Bitmap32 two(2, 1);
    two.setPixel(0, 0, 0xFF000000u);
    two.setPixel(1, 0, 0xFF0000C8u);  // blue 200
    const Bitmap32 four = Resample(two, QSize(4, 1), Filter::Linear);
    EXPECT_EQ(four.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(four.pixel(1, 0), 0xFF000032u);  // 50
    EXPECT_EQ(four.pixel(2, 0), 0xFF000096u);  // 150
    EXPECT_EQ(four.pixel(3, 0), 0xFF0000C8u);
}

// The last argument is the thread count; every count must give the same bits.
TEST(Resample, ResultDoesNotDependOnTheNumberOfThreads) {
    const Bitmap32 noise = testing::NoisePicture(300, 200);
    for (Filter filter : kAllFilters) {
        const Bitmap32 one = Resample(noise, QSize(170, 113), filter, 1);
        EXPECT_EQ(Resample(noise, QSize(170, 113), filter, 2), one);
        EXPECT_EQ(Resample(noise, QSize(170, 113), filter, 5), one);
    }
}

// A window is cut from the whole resample and clipped to its size, so (70, 50, 40, 40) yields
// 13x11. ResampleInto writes the whole resample at `at` clipped to the target and leaves other
// pixels alone; a negative `at` drops the top-left part.
TEST(Resample, WindowsAndPlacedCopiesAreThePartsOfTheWhole) {
    const Bitmap32 noise = testing::NoisePicture(50, 40);
    const QSize size(83, 61);
    for (Filter filter : kAllFilters) {
        const Bitmap32 whole = Resample(noise, size, filter);
        for (QRect window : {QRect(0, 0, 83, 61), QRect(10, 7, 30, 20), QRect(70, 50, 40, 40)}) {
            const QRect clipped = window & QRect(QPoint(0, 0), size);
            Bitmap32 expected(clipped.width(), clipped.height());
            expected.copyFrom(whole, clipped, QPoint(0, 0));
            EXPECT_EQ(ResampleWindow(noise, size, window, filter), expected)
                << static_cast<int>(filter) << " " << window.x() << "," << window.y();
        }
        for (QPoint at : {QPoint(5, 4), QPoint(-20, -9), QPoint(30, 25)}) {
            Bitmap32 target(60, 40, 0xFF010203u);
            ResampleInto(noise, size, target, at, filter);
            Bitmap32 expected(60, 40, 0xFF010203u);
            expected.copyFrom(whole, QRect(QPoint(0, 0), size), at);
            EXPECT_EQ(target, expected) << static_cast<int>(filter) << " at " << at.x();
        }
    }
}

// An empty source or a zero side gives an empty bitmap rather than a fill.
TEST(Resample, EmptySourceOrSizeGivesAnEmptyBitmap) {
    EXPECT_TRUE(Resample(Bitmap32(), QSize(4, 4), Filter::Linear).isEmpty());
    EXPECT_TRUE(Resample(Bitmap32(4, 4), QSize(0, 4), Filter::Lanczos).isEmpty());
}

// A non-square 7x4 picture makes each turn swap width and height; four quarter turns, or one each
// way, must restore it.
TEST(Turns, FourQuarterTurnsAreTheIdentity) {
    const Bitmap32 noise = testing::NoisePicture(7, 4);
    Bitmap32 turned = noise;
    for (int i = 0; i < 4; ++i) {
        turned.rotate90Clockwise();
    }
    EXPECT_EQ(turned, noise);
    turned.rotate90Clockwise();
    turned.rotate270Clockwise();
    EXPECT_EQ(turned, noise);
}

}  // namespace
}  // namespace vorkel::compose
