/*
 * Checks IsPictureFile against a table of cases, one parameterised test per NameCase, each pairing
 * a UTF-16 name with whether it should count as a picture. The table requires only the last
 * extension to matter, in any letter case. So a bare ".jpg" and a dotted path pass, while a
 * trailing blank, a missing dot, a shortened extension or an empty name fail.
 */
#include "core/catalogue/picture_file.h"

#include <QString>

#include <gtest/gtest.h>

namespace vorkel::catalogue {
namespace {

struct NameCase {
    const char16_t* name;
    bool picture;
};

class PictureFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(PictureFileNames, EndInOneOfThePictureExtensionsInAnyCase) {
    const NameCase& c = GetParam();
    // The streamed name labels the failing case in the test output.
    EXPECT_EQ(IsPictureFile(QStringView(c.name)), c.picture)
        << QString::fromUtf16(c.name).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFileNames,
    testing::Values(NameCase{u"a.jpg", true}, NameCase{u"a.JPG", true}, NameCase{u"b.jpeg", true},
                    NameCase{u"b.JpEg", true}, NameCase{u"d.bmp", true}, NameCase{u"e.WMF", true},
                    NameCase{u"/home/u/Photos/x.y.jpg", true}, NameCase{u".jpg", true},
                    NameCase{u"c.gif", true}, NameCase{u"f.PNG", true}, NameCase{u"g.webp", true},
                    NameCase{u"h.HEIC", true}, NameCase{u"i.avif", true}, NameCase{u"j.tiff", true},
                    NameCase{u"k.txt", false}, NameCase{u"a.png.txt", false},
                    NameCase{u"apng", false}, NameCase{u"a.jpg.txt", false},
                    NameCase{u"a.jpg ", false}, NameCase{u"ajpg", false}, NameCase{u"a.jp", false},
                    NameCase{u"", false}));

}  // namespace
}  // namespace vorkel::catalogue
