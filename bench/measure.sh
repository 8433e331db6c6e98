#!/usr/bin/env bash
# Measuring JPEG files for a folder scan: 2,000 files (links to the corpus photos) measured by
# MeasurePicture against `gm identify -ping` and `vipsheader`, warm cache, in the same run.
# Each tool gets the whole folder in one process; the time per file is the run's time / 2,000.
# Usage: bench/measure.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing graphicsmagick libvips-tools hyperfine
build="${1:-build}"
photos="${VORKEL_TESTDATA_DIR:-../shared/testdata}/jpeg/photos"
if [ ! -d "$photos" ]; then
  echo "measure: $photos is absent (outside this workplace): nothing to measure" >&2
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target bench_measure -j2 >/dev/null

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mapfile -t sources < <(find "$(cd "$photos" && pwd)" -name '*.jpg' | sort)
count=2000
for ((i = 0; i < count; i++)); do
  ln -s "${sources[i % ${#sources[@]}]}" "$(printf '%s/photo%04d.jpg' "$folder" "$i")"
done
echo "measure: $count files linking to ${#sources[@]} photos in $folder"

json="$folder/../measure-$$.json"
hyperfine --warmup 1 --runs 3 --style basic --export-json "$json" \
  -n vorkel "$build/bench/bench_measure $folder" \
  -n gm "gm identify -ping $folder/*.jpg > /dev/null" \
  -n vipsheader "vipsheader $folder/*.jpg > /dev/null"

python3 - "$json" "$count" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
count = int(sys.argv[2])
per = {name: runs[name]["mean"] / count * 1e6 for name in runs}
print()
for name in ("vorkel", "gm", "vipsheader"):
    print(f"{name:>11}: {per[name]:8.1f} us per file")
print(f"ratio vorkel / gm identify -ping: {per['vorkel'] / per['gm']:.3f} (goal <= 0.1)")
print(f"ratio vorkel / vipsheader:        {per['vorkel'] / per['vipsheader']:.3f}")
PY
rm -f "$json"
