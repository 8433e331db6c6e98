/*
 * Checks that CatalogueUnreadable, given a loaded IniStore and the file's path, returns a value
 * only for content that does not read as a catalogue. Every case is written to the same file in a
 * temporary folder, loaded, then judged, and a path to no file at all yields no value.
 */
#include "core/catalogue/catalogue_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;

class CatalogueFile : public testing::Test {
  protected:
    // Truncate is needed because each loop pass rewrites the same main.wpi; the "text beyond a
    // mebibyte" case (1,048,581 bytes) follows a longer one (1,048,593 bytes), whose tail would
    // otherwise stay behind.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(CatalogueFile, WhatDoesNotReadAsACatalogueIsNamed) {
    const struct {
        const char* what;
        QByteArray content;
        bool readable;
    } cases[] = {
        {"empty", "", true},
        {"blank lines", "\r\n  \r\n", true},
        {"a catalogue", "[category: Sea]\r\ncategory description=n0s0m0#\r\n", true},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"UTF-16 without its mark", QByteArray("[\0a\0]\0\r\0\n\0", 10), false},
        // The file is read in pieces of a mebibyte: what lies beyond the first piece counts too.
        {"blanks beyond a mebibyte", QByteArray((1 << 20) + 7, '\n'), true},
        {"a zero byte beyond a mebibyte", QByteArray((1 << 20) + 7, ' ') + '\0', false},
        {"a section beyond a mebibyte", QByteArray(1 << 20, '\n') + "[category: Sea]\r\n", true},
        {"text beyond a mebibyte, no section", QByteArray(1 << 20, '\n') + "words", false},
    };
    for (const auto& c : cases) {
        const QString path = Write(u"main.wpi"_s, c.content);
        ini::IniStore store;
        ASSERT_TRUE(store.LoadFile(path));
        EXPECT_EQ(!CatalogueUnreadable(store, path).has_value(), c.readable) << c.what;
    }
    ini::IniStore missing;
    EXPECT_FALSE(CatalogueUnreadable(missing, dir_.filePath(u"absent.wpi"_s)));
}

}  // namespace
}  // namespace vorkel::catalogue
