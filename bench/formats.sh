#!/usr/bin/env bash
# PNG and WebP against libvips, in the same run:
#  - measuring 2,000 files (links to the corpus photos saved as PNG and as WebP) with
#    MeasurePicture (bench_measure, one process for the folder) against `vipsheader` on the same
#    folder (one process); goal <= 0.2x;
#  - composing a 6000x4000 PNG and WebP (the corpus's large photo) to 3840x2160 with Lanczos by
#    vorkel-compose against `vips thumbnail` to the same box; goal <= 0.7x.
# The PNG and WebP files are made once (vips, WebP at quality 90) into the build folder.
# Usage: bench/formats.sh [build folder, default build-release]   (RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BENCH_PACKAGES[@]}" python3
build="${1:-build-release}"
testdata="${VORKEL_TESTDATA_DIR:-../shared/testdata}/jpeg"
if [ ! -d "$testdata/photos" ]; then
  echo "formats: $testdata is absent (outside this workplace): nothing to measure" >&2
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_measure vorkel-compose -j2 >/dev/null

made="$build/bench-formats"
mkdir -p "$made"
for jpeg in "$testdata"/photos/*.jpg; do
  name="$(basename "$jpeg" .jpg)"
  [ -s "$made/$name.png" ] || vips copy "$jpeg" "$made/$name.png"
  [ -s "$made/$name.webp" ] || vips copy "$jpeg" "$made/$name.webp[Q=90]"
done
# The large picture: the corpus's large photo cut to exactly 6000x4000 about its centre.
if [ ! -s "$made/large/large6000x4000.webp" ]; then
  mkdir -p "$made/large"
  vips thumbnail "$testdata/large/lomiri_Kleiber_by_Lukas_Baubkus.jpg" "$made/large/large6000x4000.png" \
    6000 --height 4000 --crop centre
  vips copy "$made/large/large6000x4000.png" "$made/large/large6000x4000.webp[Q=90]"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count=2000
for ext in png webp; do
  mkdir -p "$work/$ext"
  mapfile -t sources < <(find "$(cd "$made" && pwd)" -maxdepth 1 -name "*.$ext" | sort)
  for ((i = 0; i < count; i++)); do
    ln -s "${sources[i % ${#sources[@]}]}" "$(printf '%s/%s/photo%04d.%s' "$work" "$ext" "$i" "$ext")"
  done
done
large_png="$made/large/large6000x4000.png"
large_webp="$made/large/large6000x4000.webp"
echo "formats: $count PNG and $count WebP files; large picture $(vipsheader "$large_png")"

runs="${RUNS:-5}"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
json="$work/hyperfine.json"
tool="$build/tools/vorkel-compose/vorkel-compose"
hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$json" \
  -n "measure png vorkel" "$build/bench/bench_measure $work/png" \
  -n "measure png vipsheader" "vipsheader $work/png/*.png > /dev/null" \
  -n "measure webp vorkel" "$build/bench/bench_measure $work/webp" \
  -n "measure webp vipsheader" "vipsheader $work/webp/*.webp > /dev/null" \
  -n "compose png vorkel" "$tool --size 3840x2160 --arrangement 1 --filter lanczos $large_png $work/out.bmp" \
  -n "compose png vips" "vips thumbnail $large_png $work/thumb.v 3840 --height 2160" \
  -n "compose webp vorkel" "$tool --size 3840x2160 --arrangement 1 --filter lanczos $large_webp $work/out.bmp" \
  -n "compose webp vips" "vips thumbnail $large_webp $work/thumb.v 3840 --height 2160"

python3 - "$json" "$count" <<'PY'
import json, sys
# Wall-clock median and mean processor time (user + system, all threads) of each command: the
# machine may be shared, and the processor time is the steadier figure.
results = json.load(open(sys.argv[1]))["results"]
wall = {r["command"]: r["median"] for r in results}
cpu = {r["command"]: r["user"] + r["system"] for r in results}
count = int(sys.argv[2])
print()
for ext in ("png", "webp"):
    a, b = f"measure {ext} vorkel", f"measure {ext} vipsheader"
    print(f"measure {ext:4s}: vorkel {wall[a] / count * 1e6:7.1f} us/file (cpu "
          f"{cpu[a] / count * 1e6:.1f}), vipsheader {wall[b] / count * 1e6:7.1f} us/file (cpu "
          f"{cpu[b] / count * 1e6:.1f}); ratio wall {wall[a] / wall[b]:.3f}, cpu "
          f"{cpu[a] / cpu[b]:.3f} (goal <= 0.2)")
for ext in ("png", "webp"):
    a, b = f"compose {ext} vorkel", f"compose {ext} vips"
    print(f"compose {ext:4s}: vorkel {wall[a] * 1000:7.0f} ms (cpu {cpu[a] * 1000:.0f}), "
          f"vips thumbnail {wall[b] * 1000:7.0f} ms (cpu {cpu[b] * 1000:.0f}); ratio wall "
          f"{wall[a] / wall[b]:.3f}, cpu {cpu[a] / cpu[b]:.3f} (goal <= 0.7)")
PY
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
