#pragma once

#include <utility>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/catalogue/scan_context.h"
#include "core/ini/ini_store.h"

namespace vorkel::editing::testing_support {

using Entries = std::vector<std::pair<QString, QString>>;

// A temporary folder tree of text pictures ("WxH" measures as that size, see scan_fixtures.h),
// a store and a context with a fixed time.
class EditingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // Writes the file `relative` (folders made as needed) holding `content`; returns its path.
    QString Put(const QString& relative, const QByteArray& content = "4x3");
    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    // "file " / "desc " keys of a record numbered n at the fixed time.
    static QString FileKey(int n);
    // The value of "file " + stamp + n in `section`.
    QString FileValue(const QString& section, int n) const;
    // Every section with its entries, in file order.
    std::vector<std::pair<QString, Entries>> Snapshot() const;

    QTemporaryDir dir_;
    ini::IniStore store_;
    catalogue::ScanContext context_;
};

}  // namespace vorkel::editing::testing_support
