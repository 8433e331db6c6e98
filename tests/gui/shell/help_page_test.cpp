// The help page speaks of every option the window offers: each control of the two option pages is
// found on the page by the caption the window shows for it.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QTextDocumentFragment>

#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using HelpPageTest = MainWindowTest;

// The caption the user reads for an option control: a button's text, a group's title, or for a
// list box the name of its label; empty for anything else.
QString Caption(const QWidget* control) {
    QString caption;
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        caption = group->title();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        caption = button->text();
    } else if (qobject_cast<const QComboBox*>(control) != nullptr) {
        caption = control->accessibleName();
    }
    return caption.remove(u'&').simplified();
}

QString HelpText() {
    QFile page(QStringLiteral(VORKEL_HELP_PAGE));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << VORKEL_HELP_PAGE;
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll()))
        .toPlainText()
        .simplified();
}

TEST_F(HelpPageTest, EveryPictureOptionAndCommonOptionIsExplainedByItsCaption) {
    TForm_main& window = Start();
    const QString help = HelpText();
    ASSERT_FALSE(help.isEmpty());
    for (const char* pageName : {"tsPictureOptions", "tsCommonOptions"}) {
        const auto* page = window.findChild<QWidget*>(QLatin1String(pageName));
        ASSERT_NE(page, nullptr) << pageName;
        int captions = 0;
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            const QString caption = Caption(control);
            if (caption.isEmpty() || control->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            ++captions;
            EXPECT_TRUE(help.contains(caption))
                << pageName << ": " << control->objectName().toStdString() << " \""
                << caption.toStdString() << "\" is not in the help page";
        }
        EXPECT_GT(captions, 3) << pageName;  // the page was searched, not skipped
    }
}

}  // namespace
}  // namespace vorkel::gui::test
