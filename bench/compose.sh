#!/usr/bin/env bash
# Times vorkel-compose against libvips (vips thumbnail, then embed) and ImageMagick (convert
# -filter -resize -extent) on the corpus's 6000x4000 and 6028x3391 photos, to 3840x2160 and
# 1920x1080, fitted and centred on black, each filter and a 90-degree turn, in one run; then
# peak memory, Lanczos quality against ImageMagick's and the fill bands. Prints the ratios.
# Usage: bench/compose.sh [build folder, default build-compose-bench]
#        (RUNS=10 by default; ONLY="photo 6000x4000 -> 3840x2160" runs just the cases so named)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BENCH_PACKAGES[@]}" time python3
build="${1:-build-compose-bench}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target vorkel-compose -j2
exec python3 bench/compose_report.py \
  --tool "$build/tools/vorkel-compose/vorkel-compose" \
  --testdata "${VORKEL_TESTDATA_DIR:-../shared/testdata}" \
  --runs "${RUNS:-10}" \
  --only "${ONLY:-}"
