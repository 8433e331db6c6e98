/*
 * Implements the editing test fixture: a temporary folder that must exist, a scan context whose
 * clock is fixed at 29.02.2004 16:09:31 so record keys are predictable, and helpers that write
 * files, build record keys and snapshot the whole store in section order.
 */
#include "editing_fixture.h"

#include "scan_fixtures.h"

namespace vorkel::editing::testing_support {

using namespace Qt::Literals::StringLiterals;

void EditingTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    context_ = catalogue::fixtures::TextContext(QDateTime(QDate(2004, 2, 29), QTime(16, 9, 31)));
}

QString EditingTest::Put(const QString& relative, const QByteArray& content) {
    const QString path = Path(relative);
    // Parent folders are made first so nested relative paths such as "A/1.jpg" can be written.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    catalogue::fixtures::WriteFile(path, content);
    return path;
}

QString EditingTest::FileKey(int n) {
    return u"file 29.02.2004 16:09:31 "_s + QString::number(n);
}

QString EditingTest::FileValue(const QString& section, int n) const {
    return store_.ReadString(section, FileKey(n));
}

std::vector<std::pair<QString, Entries>> EditingTest::Snapshot() const {
    std::vector<std::pair<QString, Entries>> all;
    for (const QString& section : store_.ReadSections()) {
        all.emplace_back(section, store_.ReadSectionEntries(section));
    }
    return all;
}

}  // namespace vorkel::editing::testing_support
