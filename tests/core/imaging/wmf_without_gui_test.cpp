// Measuring and playing in a process without a QGuiApplication (as a command-line tool may be):
// sizes come out the same, shapes are drawn, text is left out instead of crashing.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/imaging/wmf/wmf_player.h"
#include "wmf_builder.h"

namespace vorkel::imaging::wmf {
namespace {

using testing::WmfBuilder;
using F = WmfBuilder::Fn;

TEST(WmfWithoutGui, MeasuresAndDrawsShapesButLeavesTextOut) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::vector<std::uint8_t> font;
    WmfBuilder::PutU16(font, static_cast<std::uint16_t>(-20));
    font.resize(50, 0);
    const auto bytes = WmfBuilder()
                           .placeable(0, 0, 100, 100, 96)
                           .objects(2)
                           .add(F::CreateBrushIndirect, {0, 0, 0, 0})  // solid black
                           .add(F::SelectObject, {0})
                           .add(F::Rectangle, {50, 50, 0, 0})
                           .addBytes(F::CreateFontIndirect, font)
                           .add(F::SelectObject, {1})
                           .add(F::TextOut, {2, 'M' | ('M' << 8), 70, 70})
                           .bytes();
    EXPECT_EQ(MeasureWmf(bytes.data(), bytes.size()), QSize(100, 100));
    const auto bitmap = RenderWmf(bytes.data(), bytes.size());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixel(25, 25), 0xFF000000u);
    EXPECT_EQ(bitmap->pixel(80, 80), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vorkel::imaging::wmf
