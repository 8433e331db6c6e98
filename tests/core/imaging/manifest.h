#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace vorkel::testing {

// One row of a corpus MANIFEST.tsv: a data file, its group, the verdict expected of a sound
// decoder and the size the file declares (absent when the file declares none).
struct ManifestRow {
    QString file;      // relative to the manifest's folder, e.g. "bmpsuite/g/pal8.bmp"
    QString group;     // e.g. "bmpsuite/g"
    QString expected;  // decode | decode-warn | either | reject | reference
    std::optional<qint64> width;
    std::optional<qint64> height;
    QString source;
    QString info;
};

struct Manifest {
    QString folder;  // the folder holding MANIFEST.tsv; row files are relative to it
    std::vector<ManifestRow> rows;

    QString pathOf(const ManifestRow& row) const { return folder + u'/' + row.file; }
};

// The shared corpus folder (VORKEL_TESTDATA_DIR) or an empty string when it is absent, which is
// the case outside this workplace.
QString TestdataDir();

// Reads <folder>/MANIFEST.tsv. Lines starting with '#' are comments; the first other line names
// the columns, so their order does not matter. Nothing when the file is absent or has no "file"
// or "expected" column; `error` then says why.
std::optional<Manifest> ReadManifest(const QString& folder, QString* error = nullptr);

}  // namespace vorkel::testing
