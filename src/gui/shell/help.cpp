// "Help" and "About": the help page beside the program (or in the installed share folder) and the
// about box.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "gui/shell/about_box.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {

QString HelpPagePath() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("Help/vorkelhelp.htm"));
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral("../share/vorkel/Help/vorkelhelp.htm")));
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) {
        return installed;
    }
    return beside;
}

void TForm_main::tbHelpClick() {
    // A missing page or browser is the desktop's to report; nothing is shown here.
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPagePath()));
}

void TForm_main::tbAboutClick() {
    formAbout->setFont(font());
    formAbout->setWindowIcon(windowIcon());
    QRect box = formAbout->geometry();
    box.moveCenter(frameGeometry().center());
    formAbout->move(box.topLeft());
    formAbout->show();
    formAbout->raise();
    formAbout->activateWindow();
}

}  // namespace vorkel::gui
