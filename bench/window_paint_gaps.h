#pragma once

#include <QString>

namespace vorkel::bench {

// Adds `folder` (of `files` pictures) as a new category through the window `runs` times, each in
// a fresh data folder, and prints the wall time and the gaps between the window's paints and
// between the ticks of a 10 ms timer while the command runs. Returns the process's exit status.
int ReportWindowPaintGaps(int argc, char** argv, const QString& folder, int files, int runs);

}  // namespace vorkel::bench
