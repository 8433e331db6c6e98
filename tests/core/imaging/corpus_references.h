#pragma once

#include <QString>
#include <QStringList>

namespace vorkel::testing {

// Reference renderings (relative to the format's corpus folder) that a corpus file's decode may
// be compared with; any one of them may match. Empty when the corpus has none for it.
QStringList ReferencesFor(const QString& format, const QString& file);

}  // namespace vorkel::testing
