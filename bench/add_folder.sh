#!/usr/bin/env bash
# Adding a folder of 10,000 JPEG files (links to the corpus photos) as a new category, against
# `gm identify -ping` over the same files in one process, warm cache, in the same run; then the
# same command through the window (offscreen) with the gaps between its paints while it runs.
# Usage: bench/add_folder.sh [build folder, default build] [files, default 10000]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing graphicsmagick
build="${1:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target bench_add_folder -j2 >/dev/null
"$build/bench/bench_add_folder" "${2:-10000}"
