#include "gui/catalogue/picture_table.h"

#include "core/app/catalogue_queries.h"

namespace vorkel::gui {
namespace {

qint32 Figure(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : PictureTable::kNotANumber;
}

}  // namespace

void PictureTable::Reserve(std::size_t pictures) {
    rows_.reserve(rows_.size() + pictures);
    // A path, an id and a date-time take about this many characters; Squeeze gives back what a
    // guess too large leaves over, and a guess too small grows as usual.
    constexpr qsizetype kCharactersPerPicture = 96;
    text_.reserve(text_.size() + static_cast<qsizetype>(pictures) * kCharactersPerPicture);
}

void PictureTable::Add(const app::ShownPicture& picture) {
    Row row;
    row.text = text_.size();
    row.pathLength = static_cast<quint32>(picture.fullPath.size());
    row.idLength = static_cast<quint32>(picture.pictureId.size());
    text_ += picture.fullPath;
    text_ += picture.pictureId;
    // Pictures come folder by folder: a new folder id differs from the last one.
    if (folderIds_.isEmpty() || folderIds_.constLast() != picture.folderId) {
        folderIds_.append(picture.folderId);
    }
    row.folder = static_cast<quint32>(folderIds_.size() - 1);
    if (picture.description != nullptr) {
        row.dateTimeLength = static_cast<quint32>(picture.description->dateTime.size());
        text_ += picture.description->dateTime;
        row.sizeKB = app::TruncatedKilobytes(picture.bytes);
        row.width = Figure(picture.description->width);
        row.height = Figure(picture.description->height);
    }
    rows_.push_back(row);
}

void PictureTable::Squeeze() {
    // Copying a million rows to save a few is not worth it; an eighth left over is.
    if (rows_.capacity() - rows_.size() > rows_.size() / 8) {
        rows_.shrink_to_fit();
    }
    if (text_.capacity() - text_.size() > text_.size() / 8) {
        text_.squeeze();
    }
}

}  // namespace vorkel::gui
