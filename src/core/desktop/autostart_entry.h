#pragma once

#include <QString>

#include "core/common/io_result.h"

namespace vorkel::desktop {

// $XDG_CONFIG_HOME/autostart/vorkel-autorun.desktop (XDG_CONFIG_HOME defaults to ~/.config).
QString AutoRunEntryPath();

// The entry's file content that runs `programPath` at log-on.
QByteArray AutoRunEntryContent(const QString& programPath);

// True when the entry exists, is not Hidden=true, and its Exec runs exactly `programPath`
// (no arguments; paths compared case-sensitively). A missing or unreadable file is absent.
bool CheckAutoRun(const QString& programPath, const QString& entryPath = AutoRunEntryPath());

// Makes the entry run `programPath`: written atomically, and only when CheckAutoRun is false.
IoResult WriteAutoRun(const QString& programPath, const QString& entryPath = AutoRunEntryPath());

// Removes the entry; a missing entry is no error. No other file is touched.
IoResult DeleteAutoRun(const QString& entryPath = AutoRunEntryPath());

}  // namespace vorkel::desktop
