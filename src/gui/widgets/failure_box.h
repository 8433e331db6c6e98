#pragma once

#include <QMessageBox>
#include <QWidget>

#include "core/common/io_result.h"

namespace vorkel::gui {

// Tells the user why a file could not be written (caption "Vorkel"); nothing when it was. The
// program goes on: the store keeps the change and the next save writes it.
inline void ShowFailure(QWidget* parent, const IoResult& result) {
    if (!result) {
        QMessageBox::critical(parent, QStringLiteral("Vorkel"), result.error);
    }
}

}  // namespace vorkel::gui
