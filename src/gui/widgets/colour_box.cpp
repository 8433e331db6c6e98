#include "gui/widgets/colour_box.h"

#include <QColorDialog>
#include <QPixmap>
#include <array>

#include "core/app/colours.h"

namespace vorkel::gui {
namespace {

struct NamedColour {
    const char* name;
    qint32 value;
};

constexpr qint32 Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Standard and extended colours; the system colours follow them.
constexpr std::array kColours{
    NamedColour{"Black", Rgb(0, 0, 0)},
    NamedColour{"Maroon", Rgb(128, 0, 0)},
    NamedColour{"Green", Rgb(0, 128, 0)},
    NamedColour{"Olive", Rgb(128, 128, 0)},
    NamedColour{"Navy", Rgb(0, 0, 128)},
    NamedColour{"Purple", Rgb(128, 0, 128)},
    NamedColour{"Teal", Rgb(0, 128, 128)},
    NamedColour{"Gray", Rgb(128, 128, 128)},
    NamedColour{"Silver", Rgb(192, 192, 192)},
    NamedColour{"Red", Rgb(255, 0, 0)},
    NamedColour{"Lime", Rgb(0, 255, 0)},
    NamedColour{"Yellow", Rgb(255, 255, 0)},
    NamedColour{"Blue", Rgb(0, 0, 255)},
    NamedColour{"Fuchsia", Rgb(255, 0, 255)},
    NamedColour{"Aqua", Rgb(0, 255, 255)},
    NamedColour{"White", Rgb(255, 255, 255)},
    NamedColour{"Money Green", Rgb(192, 220, 192)},
    NamedColour{"Sky Blue", Rgb(166, 202, 240)},
    NamedColour{"Cream", Rgb(255, 251, 240)},
    NamedColour{"Medium Gray", Rgb(160, 160, 164)},
};

constexpr int kCustomIndex = 0;

QIcon Swatch(qint32 colour) {
    QPixmap pixmap(16, 12);
    pixmap.fill(app::DecodeColour(colour));
    return QIcon(pixmap);
}

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
    addItem(Swatch(0), tr("Custom..."), 0);
    for (const NamedColour& c : kColours) {
        addItem(Swatch(c.value), QLatin1String(c.name), c.value);
    }
    for (const app::SystemColour& c : app::SystemColours()) {
        const int value = app::EncodeSystemColour(c.index);
        addItem(Swatch(value), QLatin1String(c.name), value);
    }
    setMaxVisibleItems(16);
    setCurrentIndex(1);
    lastIndex_ = 1;
    connect(this, &QComboBox::activated, this, &ColourBox::OnActivated);
}

qint32 ColourBox::selectedColour() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

int ColourBox::IndexOfColour(qint32 colour) const {
    for (int i = 1; i < count(); ++i) {
        if (itemData(i).toInt() == colour) {
            return i;
        }
    }
    return -1;
}

void ColourBox::SetCustomColour(qint32 colour) {
    setItemData(kCustomIndex, colour);
    setItemIcon(kCustomIndex, Swatch(colour));
    setCurrentIndex(kCustomIndex);
}

void ColourBox::setSelectedColour(qint32 colour) {
    const int index = IndexOfColour(colour);
    if (index >= 0) {
        setCurrentIndex(index);
    } else {
        SetCustomColour(colour);
    }
    lastIndex_ = currentIndex();
}

void ColourBox::OnActivated(int index) {
    if (index == kCustomIndex) {
        const QColor start = app::DecodeColour(itemData(lastIndex_).toInt());
        const QColor chosen = QColorDialog::getColor(start, this, tr("Background Color"));
        if (!chosen.isValid()) {
            setCurrentIndex(lastIndex_);
            return;
        }
        setSelectedColour(app::EncodeColour(chosen));
    }
    lastIndex_ = currentIndex();
    Q_EMIT colourChosen(selectedColour());
}

}  // namespace vorkel::gui
