// "Help" and "About": the help page beside the program (or in the installed share folder) and the
// about box.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "gui/shell/about_box.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {

QString HelpPagePath() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("Help/vorkelhelp.htm"));
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    // Installed: the window program in <prefix>/libexec/vorkel/, the page in <prefix>/share/.
    for (const QString& up : {QStringLiteral("../"), QStringLiteral("../../")}) {
        const QString installed = QDir::cleanPath(
            programDir.filePath(up + QStringLiteral("share/vorkel/Help/vorkelhelp.htm")));
        if (QFileInfo::exists(installed)) {
            return installed;
        }
    }
    return beside;
}

void TForm_main::tbHelpClick() {
    const QString page = HelpPagePath();
    if (!QFileInfo::exists(page)) {
        QMessageBox::information(this, QStringLiteral("Vorkel"),
                                 tr("The help page is missing: %1").arg(page));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
        QMessageBox::information(
            this, QStringLiteral("Vorkel"),
            tr("No browser could open the help page. It is here: %1").arg(page));
    }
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
