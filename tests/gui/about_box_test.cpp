/*
 * Checks the about box: its fixed size, frameless light-yellow look, the maker's mail and web
 * labels and the OK button's place; the shaped region built from an outline and three holes; and
 * that Return on the default OK button hides the box. Each test builds its own TformAbout with no
 * parent, and only the last one shows it on screen.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "gui/shell/about_box.h"
#include "gui/shell/about_region.h"

namespace vorkel::gui {
namespace {

TEST(AboutBox, IsABorderlessShapedLightYellowBoxWithTheMakersLinks) {
    TformAbout about(nullptr);
    EXPECT_EQ(about.size(), QSize(342, 482));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes keep the box from being resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(about.Label1->text(), QStringLiteral(VORKEL_MAKER_MAIL));
    EXPECT_EQ(about.Label2->text(), QStringLiteral(VORKEL_MAKER_WEB));
    EXPECT_EQ(about.Label3->pos(), QPoint(94, 85));
    EXPECT_EQ(about.bOK->geometry(), QRect(260, 249, 35, 25));
    EXPECT_TRUE(about.bOK->isDefault());

    // The mail link carries a fixed Subject in its query, read back here with QUrlQuery.
    const QUrl mail = TformAbout::MailLink();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("Subject")),
              QStringLiteral("From Vorkel's user"));
}

TEST(AboutBox, TheShapeHasTheOutlineAndThreeHoles) {
    EXPECT_EQ(AboutOutline().size(), 166);
    EXPECT_EQ(AboutHole(0).size(), 6);
    EXPECT_EQ(AboutHole(1).size(), 10);
    EXPECT_EQ(AboutHole(2).size(), 11);
    const QRegion shape = AboutShape();
    // The centre of each hole's bounding box must fall outside the shape, which shows the hole is
    // really cut out of the outline.
    for (int i = 0; i < 3; ++i) {
        const QPoint centre = AboutHole(i).boundingRect().center();
        EXPECT_FALSE(shape.contains(centre)) << "hole " << i;
    }
    // The whole rectangle of the OK button lies inside the shape, so no part of it is cut off.
    EXPECT_TRUE(shape.contains(QRect(260, 249, 35, 25)));
    EXPECT_TRUE(shape.contains(QPoint(100, 90)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The shape never reaches past the 342x482 window.
    EXPECT_TRUE(QRect(0, 0, 342, 482).contains(shape.boundingRect()));
}

TEST(AboutBox, EnterPressesOkWhichHidesTheBox) {
    TformAbout about(nullptr);
    about.show();
    // The key click is sent only after the window is exposed, so it lands on a shown window with
    // OK focused.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    about.bOK->setFocus();
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vorkel::gui
