// Hiding instead of minimising and closing, and the closing step that ends the program.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>

#include "gui/shell/main_window.h"

namespace vorkel::gui {

void TForm_main::HideMain() {
    hide();
    mainHidden = true;
}

void TForm_main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || trayless) {
        return;
    }
    // Minimising hides the window into the tray; without a tray it goes to the task bar.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QTimer::singleShot(0, this, &TForm_main::HideMain);
}

bool TForm_main::FormCloseQuery() {
    if (trayless || closingForGood || mainHidden) {
        closingForGood = true;
        return true;
    }
    HideMain();
    return false;
}

void TForm_main::Exit1Click() {
    closingForGood = true;
    close();
}

void TForm_main::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    mainHidden = true;
    if (options_.quitOnClose) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void TForm_main::FormClose() {
    if (!closingForGood) {
        return;
    }
    ttChange->stop();
    if (trayIcon != nullptr) {
        trayIcon->hide();
    }
    WriteGeometry();
    WriteColumnWidths();
    SaveSettings();
}

void TForm_main::WriteGeometry() {
    if (compactMode) {
        WriteInteger(QStringLiteral("Left"), fullLeft);
        WriteInteger(QStringLiteral("Top"), fullTop);
        WriteInteger(QStringLiteral("Height"), fullHeight);
        WriteInteger(QStringLiteral("Width"), fullWidth);
        return;
    }
    const QRect outer = frameGeometry();
    WriteInteger(QStringLiteral("Left"), outer.left());
    WriteInteger(QStringLiteral("Top"), outer.top());
    WriteInteger(QStringLiteral("Height"), outer.height());
    WriteInteger(QStringLiteral("Width"), outer.width());
}

void TForm_main::WriteColumnWidths() {
    for (int i = 0; i < lvCategory->columnCount(); ++i) {
        WriteInteger(QStringLiteral("cat_width") + QString::number(i), lvCategory->columnWidth(i));
    }
    for (int i = 0; i < lvList->columnCount(); ++i) {
        WriteInteger(QStringLiteral("list_width") + QString::number(i), lvList->columnWidth(i));
    }
}

}  // namespace vorkel::gui
