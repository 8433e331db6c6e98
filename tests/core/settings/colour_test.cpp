#include "core/settings/colour.h"

#include <gtest/gtest.h>

#include "core/ini/ini_store.h"

namespace vorkel::settings {
namespace {

TEST(Colour, PlainColoursAreBlueGreenRed) {
    EXPECT_EQ(EncodeColour(QColor(0x11, 0x22, 0x33)), 0x332211);
    EXPECT_EQ(DecodeColour(0x332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColourToArgb(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(ColourToArgb(0), 0xFF000000u);
    EXPECT_FALSE(IsSystemColour(0xFFFFFF));
}

TEST(Colour, SystemColoursAreNegativeAndTakeThePaletteColour) {
    const int window = EncodeSystemColour(5);
    EXPECT_EQ(window, -2147483643);
    EXPECT_TRUE(IsSystemColour(window));
    EXPECT_EQ(SystemColourIndex(window), 5);
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    EXPECT_EQ(DecodeColour(window, palette), QColor(1, 2, 3));
    // Index 25 is not a system colour: black.
    EXPECT_EQ(DecodeColour(EncodeSystemColour(25), palette), QColor(0, 0, 0));
    EXPECT_EQ(DecodeColour(EncodeSystemColour(9999), palette), QColor(0, 0, 0));
}

TEST(Colour, EveryOfferedSystemColourDecodesOpaque) {
    for (const SystemColour& c : SystemColours()) {
        EXPECT_EQ(DecodeColour(EncodeSystemColour(c.index)).alpha(), 255) << c.name;
    }
}

TEST(Colour, StoredAsASignedIntegerAndReadBackInHex) {
    ini::IniStore store;
    ASSERT_TRUE(store.WriteInteger(QStringLiteral("s"), QStringLiteral("fillcolor"),
                                   EncodeSystemColour(15)));
    EXPECT_EQ(store.ReadString(QStringLiteral("s"), QStringLiteral("fillcolor")),
              QStringLiteral("-2147483633"));
    store.LoadFromBytes("[s]\nfillcolor=$8000000F\n");
    EXPECT_EQ(store.ReadInteger(QStringLiteral("s"), QStringLiteral("fillcolor"), 0),
              EncodeSystemColour(15));
}

}  // namespace
}  // namespace vorkel::settings
