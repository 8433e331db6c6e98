#!/usr/bin/env bash
# Builds and runs the lists benchmark: a Listed category of 100,000 pictures shown and sorted by
# Size in the window, against the core's ShowCategory in the same run; memory per row; frame
# times while paging. Runs on the offscreen platform (no display needed).
# Usage: bench/lists.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target bench_lists -j2
"$build/bench/bench_lists"
