// The picture list's model over its compact table: every role a row promises, with and without
// a description, and sorting by text and by figure.
#include <gtest/gtest.h>

#include "gui/catalogue/picture_list_model.h"

namespace vorkel::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Three pictures as a showing hands them over: two folders, one record without description and
// one with a hand-edited width.
PictureListModel& Filled(PictureListModel& model) {
    const catalogue::PictureDescriptionParts beach{u"800"_s, u"600"_s, u"97280"_s,
                                                   u"01.05.2024 10:00:00"_s};
    const catalogue::PictureDescriptionParts odd{u"wide"_s, u"9"_s, u"1023"_s, u"02.05.2024"_s};
    const QString beachPath = u"/pics/Beach.final.JPG"_s;
    const QString barePath = u"/other/bare"_s;
    const QString oddPath = u"/other/odd.png"_s;
    const QString id1 = u"T 1"_s;
    const QString id2 = u"T 2"_s;
    const QString id3 = u"T 3"_s;
    const QString folder1 = u"1"_s;
    const QString folder2 = u"2"_s;
    PictureTable table;
    table.Reserve(3);
    table.Add({beachPath, id1, folder1, &beach, 97280});
    table.Add({barePath, id2, folder2, nullptr, 0});
    table.Add({oddPath, id3, folder2, &odd, 1023});
    model.SetRows(std::move(table));
    return model;
}

QVariant At(const PictureListModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role);
}

TEST(PictureListModel, EveryRowKeepsItsIdsAndPathAndShowsItsCells) {
    PictureListModel model;
    Filled(model);
    ASSERT_EQ(model.rowCount(), 3);
    struct Cell {
        int row;
        int column;
        int role;
        QVariant expected;
    };
    using M = PictureListModel;
    const Cell cells[] = {
        {0, M::kName, Qt::DisplayRole, u"Beach.final"_s},
        {0, M::kType, Qt::DisplayRole, u"JPG"_s},
        {0, M::kSize, Qt::DisplayRole, u"95K"_s},
        {0, M::kSize, M::SortRole, qint64{95}},
        {0, M::kWidth, Qt::DisplayRole, u"800"_s},
        {0, M::kDateTime, Qt::DisplayRole, u"01.05.2024 10:00:00"_s},
        {0, M::kFullPath, Qt::DisplayRole, u"/pics/Beach.final.JPG"_s},
        {0, M::kId, Qt::DisplayRole, u"T 1"_s},
        {0, M::kDir, Qt::DisplayRole, u"1"_s},
        // Without a description only the name, the type and a blank size show, but the roles
        // hold the ids and the path all the same.
        {1, M::kName, Qt::DisplayRole, u"bare"_s},
        {1, M::kType, Qt::DisplayRole, QString()},
        {1, M::kSize, Qt::DisplayRole, u" "_s},
        {1, M::kDateTime, Qt::DisplayRole, QString()},
        {1, M::kFullPath, Qt::DisplayRole, QString()},
        {1, M::kId, Qt::DisplayRole, QString()},
        {1, M::kName, M::PictureIdRole, u"T 2"_s},
        {1, M::kName, M::FolderIdRole, u"2"_s},
        {1, M::kName, M::FullPathRole, u"/other/bare"_s},
        // A width that is no number shows empty.
        {2, M::kWidth, Qt::DisplayRole, QString()},
        {2, M::kHeight, Qt::DisplayRole, u"9"_s},
        {2, M::kSize, Qt::DisplayRole, u"0K"_s},
        {2, M::kFullPath, Qt::ToolTipRole, u"/other/odd.png"_s},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(At(model, c.row, c.column, c.role), c.expected)
            << "row " << c.row << " column " << c.column << " role " << c.role;
    }
    EXPECT_EQ(model.Caption(0), u"Beach.final"_s);
    EXPECT_EQ(model.FullPath(1), u"/other/bare"_s);
    EXPECT_EQ(model.PictureId(2), u"T 3"_s);
    EXPECT_EQ(model.FolderId(1), u"2"_s);
    EXPECT_FALSE(model.HasDescription(1));
}

TEST(PictureListModel, SortsByTextWithoutCaseAndByFigureKeepingTheTextsWithTheirRows) {
    PictureListModel model;
    Filled(model);
    auto ids = [&] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out << At(model, row, 0, PictureListModel::PictureIdRole).toString();
        }
        return out;
    };
    model.sort(PictureListModel::kName);
    EXPECT_EQ(ids(), (QStringList{u"T 2"_s, u"T 1"_s, u"T 3"_s}));  // bare, Beach, odd
    model.sort(PictureListModel::kSize, Qt::DescendingOrder);
    EXPECT_EQ(ids(), (QStringList{u"T 1"_s, u"T 2"_s, u"T 3"_s}));  // 95, then 0 and 0 in order
    model.sort(PictureListModel::kFullPath);
    EXPECT_EQ(ids(), (QStringList{u"T 2"_s, u"T 3"_s, u"T 1"_s}));  // empty, /other, /pics
    EXPECT_EQ(At(model, 2, PictureListModel::kFullPath), u"/pics/Beach.final.JPG"_s);
    EXPECT_EQ(At(model, 0, PictureListModel::kName, PictureListModel::FullPathRole),
              u"/other/bare"_s);
}

}  // namespace
}  // namespace vorkel::gui::test
