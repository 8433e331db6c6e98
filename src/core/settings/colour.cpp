#include "core/settings/colour.h"

#include <array>

namespace vorkel::settings {
namespace {

constexpr quint32 kSystemBit = 0x80000000u;

constexpr std::array<SystemColour, 30> kSystemColours{{
    {0, "Scroll Bar", QPalette::Active, QPalette::Midlight},
    {1, "Background", QPalette::Active, QPalette::Dark},
    {2, "Active Caption", QPalette::Active, QPalette::Highlight},
    {3, "Inactive Caption", QPalette::Inactive, QPalette::Mid},
    {4, "Menu", QPalette::Active, QPalette::Window},
    {5, "Window", QPalette::Active, QPalette::Base},
    {6, "Window Frame", QPalette::Active, QPalette::Shadow},
    {7, "Menu Text", QPalette::Active, QPalette::WindowText},
    {8, "Window Text", QPalette::Active, QPalette::Text},
    {9, "Caption Text", QPalette::Active, QPalette::HighlightedText},
    {10, "Active Border", QPalette::Active, QPalette::Button},
    {11, "Inactive Border", QPalette::Inactive, QPalette::Button},
    {12, "Application Workspace", QPalette::Active, QPalette::Mid},
    {13, "Highlight", QPalette::Active, QPalette::Highlight},
    {14, "Highlight Text", QPalette::Active, QPalette::HighlightedText},
    {15, "Button Face", QPalette::Active, QPalette::Button},
    {16, "Button Shadow", QPalette::Active, QPalette::Dark},
    {17, "Gray Text", QPalette::Disabled, QPalette::Text},
    {18, "Button Text", QPalette::Active, QPalette::ButtonText},
    {19, "Inactive Caption Text", QPalette::Disabled, QPalette::WindowText},
    {20, "Button Highlight", QPalette::Active, QPalette::Light},
    {21, "3D Dark Shadow", QPalette::Active, QPalette::Shadow},
    {22, "3D Light", QPalette::Active, QPalette::Midlight},
    {23, "Info Text", QPalette::Active, QPalette::ToolTipText},
    {24, "Info Background", QPalette::Active, QPalette::ToolTipBase},
    {26, "Hot Light", QPalette::Active, QPalette::Link},
    {27, "Gradient Active Caption", QPalette::Active, QPalette::Highlight},
    {28, "Gradient Inactive Caption", QPalette::Inactive, QPalette::Mid},
    {29, "Menu Highlight", QPalette::Active, QPalette::Highlight},
    {30, "Menu Bar", QPalette::Active, QPalette::Window},
}};

}  // namespace

std::span<const SystemColour> SystemColours() {
    return kSystemColours;
}

int EncodeColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

int EncodeSystemColour(int index) {
    return static_cast<int>(kSystemBit | (static_cast<quint32>(index) & 0xFFFFu));
}

bool IsSystemColour(int encoded) {
    return (static_cast<quint32>(encoded) & kSystemBit) != 0;
}

int SystemColourIndex(int encoded) {
    return static_cast<int>(static_cast<quint32>(encoded) & ~kSystemBit);
}

QColor DecodeColour(int encoded, const QPalette& palette) {
    if (IsSystemColour(encoded)) {
        const int index = SystemColourIndex(encoded);
        for (const SystemColour& c : kSystemColours) {
            if (c.index == index) {
                QColor colour = palette.color(c.group, c.role);
                colour.setAlpha(255);
                return colour;
            }
        }
        return QColor(0, 0, 0);
    }
    const auto bits = static_cast<quint32>(encoded);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

quint32 ColourToArgb(int encoded, const QPalette& palette) {
    return DecodeColour(encoded, palette).rgba();
}

}  // namespace vorkel::settings
