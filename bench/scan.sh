#!/usr/bin/env bash
# Builds and runs the folder-scanning benchmark: CompareFolder, ScanFolder and
# CollectCandidates per file, against find, gm identify -ping and vipsheader in the same run.
# Usage: bench/scan.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing graphicsmagick libvips-tools findutils
build="${1:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target bench_scan -j2
"$build/bench/bench_scan"
