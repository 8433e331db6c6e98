#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <span>

// The stored colour encoding of "fillcolor": a plain colour is 0x00BBGGRR; a system colour is
// the high bit plus the system colour's index, so it is written as a negative number.
namespace vorkel::settings {

struct SystemColour {
    int index;
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours offered by the colour boxes, with the palette colour each stands for.
std::span<const SystemColour> SystemColours();

int EncodeColour(const QColor& colour);
int EncodeSystemColour(int index);
bool IsSystemColour(int encoded);
// The index of a system colour (meaningful only when IsSystemColour).
int SystemColourIndex(int encoded);
// The colour an encoded value stands for; a system colour takes its palette colour, an unknown
// system colour index is black. Always opaque.
QColor DecodeColour(int encoded, const QPalette& palette = QPalette());
// The same as 0xAARRGGBB, as Bitmap32 holds it.
quint32 ColourToArgb(int encoded, const QPalette& palette = QPalette());

}  // namespace vorkel::settings
