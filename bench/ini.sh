#!/usr/bin/env bash
# Times the INI store against GLib's GKeyFile on a generated ~25 MB main.wpi (load, 10,000
# lookups, save, resident memory) in one run and prints the ratios.
# Usage: bench/ini.sh [build folder, default build-ini-bench]   (RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}"
build="${1:-build-ini-bench}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_ini -j2
exec "$build/bench/bench_ini" --runs "${RUNS:-5}"
