#include "core/catalogue/catalogue_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorkel::catalogue {

std::optional<QString> CatalogueUnreadable(const ini::IniStore& store, const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read in pieces: a catalogue can be hundreds of megabytes, and only two facts are wanted.
    constexpr qint64 kPiece = 1 << 20;
    std::vector<char> piece(static_cast<std::size_t>(kPiece));
    bool blankOnly = true;
    for (qint64 got = 0; (got = file.read(piece.data(), kPiece)) > 0;) {
        const auto size = static_cast<std::size_t>(got);
        // Text never holds zero bytes (UTF-16 without its mark does).
        if (std::memchr(piece.data(), '\0', size) != nullptr) {
            return QStringLiteral("it is not text");
        }
        blankOnly = blankOnly && std::all_of(piece.data(), piece.data() + size, [](char c) {
                        return c == ' ' || (c >= '\t' && c <= '\r');
                    });
    }
    // Blank lines alone are an empty catalogue.
    if (blankOnly) {
        return std::nullopt;
    }
    if (store.ReadSections().isEmpty()) {
        return QStringLiteral("it holds no category or folder section");
    }
    return std::nullopt;
}

}  // namespace vorkel::catalogue
