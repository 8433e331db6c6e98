#!/usr/bin/env bash
# From a click on a 24-Mpixel JPEG (6000x4000) to the pane drawn and to the full-screen preview
# shown, in the real window on a 1920x1080 virtual display, against libvips's thumbnail to the same
# sizes in the same process and run. Prints the medians and the ratios.
# Usage: bench/preview.sh [build folder, default build-preview-bench]   (RUNS=10 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BENCH_PACKAGES[@]}" xvfb xauth trayer xdotool x11-utils
photo="${VORKEL_TESTDATA_DIR:-../shared/testdata}/jpeg/photos/lomiri_Painting-Colors_by__herobrine7gamer.jpg"
if [ ! -f "$photo" ]; then
  echo "preview: $photo is absent (outside this workplace): nothing to measure" >&2
  exit 0
fi
build="${1:-build-preview-bench}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_preview -j2 >/dev/null

WORK=$(mktemp -d)
PIDS=()
source scripts/virtual_desktop.sh
trap vd_cleanup EXIT
vd_start 1920x1080x24
vd_plain_session
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
XDG_CONFIG_HOME="$WORK/config" "$build/bench/bench_preview" "$photo" "${RUNS:-10}"
