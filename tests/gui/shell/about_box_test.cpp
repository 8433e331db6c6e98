#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include "gui/shell/about_box.h"
#include "gui/shell/about_region.h"

namespace vorkel::gui {
namespace {

TEST(AboutBox, IsABorderlessShapedLightYellowBox) {
    TformAbout about(nullptr);
    EXPECT_EQ(about.size(), QSize(342, 482));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(about.Label3->pos(), QPoint(94, 85));
    EXPECT_EQ(about.bOK->geometry(), QRect(260, 249, 35, 25));
    EXPECT_TRUE(about.bOK->isDefault());
}

// A link is shown only for an address that is given; a box without addresses shows none.
TEST(AboutBox, ShowsALinkOnlyForAnAddressGiven) {
    const QString web = QStringLiteral("https://vorkel.invalid/");
    const QString mail = QStringLiteral("maker@vorkel.invalid");
    const struct {
        MakerLinks links;
        bool webShown;
        bool mailShown;
    } cases[] = {
        {{}, false, false},
        {{web, {}}, true, false},
        {{{}, mail}, false, true},
        {{web, mail}, true, true},
    };
    for (const auto& c : cases) {
        TformAbout about(nullptr, c.links);
        const std::string label = QString(c.links.web + u'|' + c.links.mail).toStdString();
        EXPECT_EQ(!about.Label2->isHidden(), c.webShown) << label;
        EXPECT_EQ(!about.Label1->isHidden(), c.mailShown) << label;
        EXPECT_EQ(about.Label2->text(), c.links.web) << label;
        EXPECT_EQ(about.Label1->text(), c.links.mail) << label;
        EXPECT_FALSE(about.Label1->accessibleName().isEmpty());
        EXPECT_FALSE(about.Label2->accessibleName().isEmpty());
    }

    const QUrl link = TformAbout::MailLink(mail);
    EXPECT_EQ(link.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(link.path(), mail);
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("Subject")),
              QStringLiteral("From Vorkel's user"));
}

// The box as the build makes it: a link only for a configured address, and never one of the
// example domains, which lead nowhere.
TEST(AboutBox, TheBuildShowsNoPlaceholderLink) {
    const MakerLinks configured = ConfiguredMakerLinks();
    TformAbout about(nullptr);
    const QRegularExpression placeholder(QStringLiteral("example\\.(org|com|net)"));
    for (const auto& [label, address] :
         {std::pair{about.Label2, configured.web}, std::pair{about.Label1, configured.mail}}) {
        EXPECT_EQ(label->isHidden(), address.isEmpty()) << address.toStdString();
        if (!label->isHidden()) {
            EXPECT_FALSE(label->text().contains(placeholder)) << label->text().toStdString();
        }
    }
}

TEST(AboutBox, TheShapeHasTheOutlineAndThreeHoles) {
    EXPECT_EQ(AboutOutline().size(), 166);
    EXPECT_EQ(AboutHole(0).size(), 6);
    EXPECT_EQ(AboutHole(1).size(), 10);
    EXPECT_EQ(AboutHole(2).size(), 11);
    const QRegion shape = AboutShape();
    for (int i = 0; i < 3; ++i) {
        const QPoint centre = AboutHole(i).boundingRect().center();
        EXPECT_FALSE(shape.contains(centre)) << "hole " << i;
    }
    EXPECT_TRUE(shape.contains(QRect(260, 249, 35, 25)));
    EXPECT_TRUE(shape.contains(QPoint(100, 90)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(QRect(0, 0, 342, 482).contains(shape.boundingRect()));
}

TEST(AboutBox, EnterPressesOkWhichHidesTheBox) {
    TformAbout about(nullptr);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    about.bOK->setFocus();
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vorkel::gui
