// Section summaries: "n" amount "s" kilobytes "m" category type "#".
#include "core/catalogue/marked_text.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

IoResult WriteSectionSummary(ini::IniStore& store, const QString& section, qint64 amount,
                             qint64 kilobytes, int type) {
    // E.g. amount 3, 1200 kilobytes and type 1 give "n3s1200m1#".
    return store.WriteString(SectionName(section), kSummaryKey,
                             u'n' + QString::number(amount) + u's' + QString::number(kilobytes) +
                                 u'm' + QString::number(type) + u'#');
}

QString ReadSummaryAmount(const ini::IniStore& store, const QString& section) {
    const QString summary = store.ReadString(SectionName(section), kSummaryKey);
    // For "n3s1200m1#", n sits at 1 and s at 3, giving "3"; a missing summary gives an empty text.
    return PieceBetween(summary, MarkerPosition(summary, u'n'), MarkerPosition(summary, u's'));
}

QString ReadSummarySize(const ini::IniStore& store, const QString& section) {
    const QString summary = store.ReadString(SectionName(section), kSummaryKey);
    // A summary without "m" ends the size at "#"; with neither marker, end stays 0 and the piece
    // is empty, leaving just "K".
    qsizetype end = MarkerPosition(summary, u'm');
    if (end == 0) {
        end = MarkerPosition(summary, u'#');
    }
    // The unit letter is for display; the stored text has none.
    return PieceBetween(summary, MarkerPosition(summary, u's'), end) + u'K';
}

QString ReadSummaryType(const ini::IniStore& store, const QString& category) {
    // Unlike SectionName, this passes through only the category prefix, so a "directory: " text is
    // read as a category name.
    const QString section =
        category.startsWith(kCategorySectionPrefix) ? category : CategorySectionName(category);
    const QString summary = store.ReadString(section, kSummaryKey);
    const qsizetype m = MarkerPosition(summary, u'm');
    if (m == 0) {
        return QStringLiteral("0");
    }
    return PieceBetween(summary, m, MarkerPosition(summary, u'#'));
}

int CategoryTypeOf(const ini::IniStore& store, const QString& category) {
    bool ok = false;
    const int type = ReadSummaryType(store, category).toInt(&ok);
    // toInt fails on an empty or non-numeric piece, and such a type falls back to kListed.
    return ok ? type : kListed;
}

namespace {

std::optional<qint64> Figure(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // An empty or non-numeric text gives nothing, so a missing summary leaves amount and kilobytes
    // unset.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

std::vector<CategorySummary> CategorySummaries(const ini::IniStore& store) {
    std::vector<CategorySummary> categories;
    for (const QString& section : store.ReadSections()) {
        if (!section.startsWith(kCategorySectionPrefix)) {
            continue;
        }
        // ReadSummarySize appends exactly one "K", so chopping one character restores the stored
        // figure, e.g. "1200K" becomes "1200".
        QString size = ReadSummarySize(store, section);
        size.chop(1);  // the "K" of the display
        categories.push_back({section.mid(kCategorySectionPrefix.size()),
                              CategoryTypeOf(store, section),
                              Figure(ReadSummaryAmount(store, section)), Figure(size)});
    }
    return categories;
}

}  // namespace vorkel::catalogue
