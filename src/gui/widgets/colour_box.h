#pragma once

#include <QComboBox>
#include <QtGlobal>

namespace vorkel::gui {

// A colour combo: "Custom..." first, then the standard, extended and system colours by name, each
// with a swatch. Colours travel in the stored encoding (0x00BBGGRR; a system colour is the high
// bit plus its index, a negative number). A colour that is not in the list becomes the custom one.
class ColourBox : public QComboBox {
    Q_OBJECT

  public:
    explicit ColourBox(QWidget* parent = nullptr);

    qint32 selectedColour() const;
    // Selects the colour without emitting colourChosen.
    void setSelectedColour(qint32 colour);
    qint32 defaultColour() const { return default_; }
    void setDefaultColour(qint32 colour) { default_ = colour; }

  Q_SIGNALS:
    // The user chose a colour (from the list, or through "Custom...").
    void colourChosen(qint32 colour);

  private:
    void OnActivated(int index);
    void SetCustomColour(qint32 colour);
    int IndexOfColour(qint32 colour) const;

    qint32 default_ = 0;
    int lastIndex_ = -1;
};

}  // namespace vorkel::gui
