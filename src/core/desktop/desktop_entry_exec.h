#pragma once

#include <QString>
#include <QStringList>

namespace vorkel::desktop {

// The value of an Exec key that runs `program` with no arguments, as the Desktop Entry rules
// want it in the file: quoted with double quotes ('"', '`', '$' and '\' escaped inside), '%' as
// "%%", then the string escapes of the file format ("\\", "\n", "\t", "\r").
QString ExecValueForProgram(const QString& program);

// The arguments an Exec value stands for, as read from the file: string escapes undone, quoted
// and plain arguments split, "%%" turned into "%". Field codes other than "%%" are left as they
// stand. Returns nothing for a value that breaks the quoting rules (an unterminated quote).
QStringList ExecArguments(const QString& execValue);

}  // namespace vorkel::desktop
