/*
 * Finds the shared test corpus and reads its tab-separated manifest into rows addressed by column
 * name. ReadManifest takes the first line that is neither empty nor a '#' comment as the header
 * and maps each trimmed name to its index. It then builds one ManifestRow per later line, with
 * numeric cells parsed by NumberOrNothing.
 */
#include "manifest.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace vorkel::testing {
namespace {

std::optional<qint64> NumberOrNothing(const QString& text) {
    bool ok = false;
    // An empty or non-numeric cell fails toLongLong and gives nothing; spaces around a number are
    // ignored.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

QString TestdataDir() {
    const QString dir = QStringLiteral(VORKEL_TESTDATA_DIR);
    // The folder is fixed at build time; one that does not exist gives an empty string, which
    // callers take as the corpus being absent.
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

std::optional<Manifest> ReadManifest(const QString& folder, QString* error) {
    // The reason is stored only when the caller passed somewhere to put it; std::nullopt converts
    // to an empty optional<Manifest>.
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    QFile file(folder + u"/MANIFEST.tsv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return fail(file.fileName() + u": " + file.errorString());
    }
    Manifest manifest{folder, {}};
    QHash<QString, qsizetype> column;
    while (!file.atEnd()) {
        // Both line endings are stripped, so files saved with CRLF split the same way.
        const QString line = QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList cells = line.split(u'\t');
        if (column.isEmpty()) {
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // A repeated column name keeps the later index, since QHash::insert replaces the
                // value.
                column.insert(cells[i].trimmed(), i);
            }
            if (!column.contains(QStringLiteral("file")) ||
                !column.contains(QStringLiteral("expected"))) {
                return fail(file.fileName() + u": no \"file\" or \"expected\" column");
            }
            continue;
        }
        const auto cell = [&](const QString& name) {
            const qsizetype i = column.value(name, -1);
            // A column the header lacks, or a row shorter than the header, gives an empty cell
            // instead of an out-of-range read.
            return i >= 0 && i < cells.size() ? cells[i] : QString();
        };
        manifest.rows.push_back(ManifestRow{
            cell(QStringLiteral("file")), cell(QStringLiteral("group")),
            cell(QStringLiteral("expected")), NumberOrNothing(cell(QStringLiteral("width"))),
            NumberOrNothing(cell(QStringLiteral("height"))), cell(QStringLiteral("source")),
            cell(QStringLiteral("info"))});
    }
    // A file of only comments and blank lines reaches here with no header read.
    if (column.isEmpty()) {
        return fail(file.fileName() + u": no header line");
    }
    return manifest;
}

}  // namespace vorkel::testing
