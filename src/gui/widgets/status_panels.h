#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

namespace vorkel::gui {

// The panel of the main window's status bar that carries messages.
inline constexpr int kMessagePanel = 2;

// The main window's status bar: a row of sunken panels of set widths. The last panel is drawn
// without a bevel. Other controls (the tab set, a progress bar) are laid onto it; a panel may
// carry a text (why a picture was refused, why a change failed), elided to its width.
class StatusPanels : public QWidget {
    Q_OBJECT

  public:
    explicit StatusPanels(QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(widths_.size()); }
    int panelWidth(int index) const { return widths_.value(index); }
    void setPanelWidths(const QVector<int>& widths);
    void setPanelWidth(int index, int width);
    // Left edge of a panel inside the bar (panels are 2 pixels apart).
    int panelLeft(int index) const;
    // Makes the bar at least `height` pixels high (never lower than its design height), so that
    // a control laid onto it is not clipped.
    void fitHeight(int height);
    // The text a panel shows (its tool tip shows it whole); empty clears it.
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const { return texts_.value(index); }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QVector<int> widths_;
    QVector<QString> texts_;
};

}  // namespace vorkel::gui
