#!/usr/bin/env bash
# Times vorkel-compose against libvips in one process (`vips thumbnail` to the same box: the
# goals are judged by it), libvips in two steps (thumbnail, then embed), ImageMagick (Lanczos)
# and libjpeg's own decode at the scale Vorkel decodes at (djpeg), on the corpus's 6000x4000 and
# 6028x3391 photos (to 3840x2160 with each filter, to 1920x1080 Lanczos) and a 100-Mpixel JPEG
# made from the first (to 3840x2160 Lanczos), fitted and centred on black, with a 90-degree turn
# beside; wall clock and processor time, in one run per case. Then peak memory, Lanczos quality
# against ImageMagick's from a full decode and the fill bands. Prints the figures and the goals.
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
