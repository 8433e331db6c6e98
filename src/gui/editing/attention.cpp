/*
 * Asks a Yes/No question in a modal box titled, named and accessibly named "Attention"; any way of
 * closing it other than Yes counts as No.
 */
#include "gui/editing/attention.h"

#include <QMessageBox>

namespace vorkel::gui {

bool AskAttention(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Attention"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("Attention"));
    box.setAccessibleName(QStringLiteral("Attention"));
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vorkel::gui
