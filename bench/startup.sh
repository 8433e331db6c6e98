#!/usr/bin/env bash
# Times Vorkel's start-up (offscreen window, no tray) with one Listed category of 1,000,000
# picture records, each run in a fresh process, and its peak memory. Goal: <= 3 s, <= 1 GB.
# Usage: bench/startup.sh [build folder, default build-release]   (RUNS=3, RECORDS=1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}"
build="${1:-build-release}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_startup -j2
exec "$build/bench/bench_startup" --runs "${RUNS:-3}" --records "${RECORDS:-1000000}"
