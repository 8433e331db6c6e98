#!/usr/bin/env bash
# Vorkel driven from outside, on a virtual display (Xvfb 1920x1080, trayer) with a private
# session bus and one running Vorkel, in one run:
#  1. `vorkel --status` against `gdbus call ... Properties.GetAll org.vorkel.Vorkel1`, the same
#     properties read by a plain bus client: hyperfine, both in one invocation, no shell, mean and
#     standard deviation of each and the ratio. Goal: --status <= 2x gdbus.
#  2. `vorkel --next` against "Switch NOW!" clicked in the tray menu: from the command's start,
#     or the click, to the root window's new pixmap (the PropertyNotify of _XROOTPMAP_ID, seen by
#     bench_root_change without polling), on the same catalogue (large photos), sequence Forward,
#     no scheduled change, both started alike (right after the tray menu was shown); the sides
#     alternate, ROUNDS of each after one warm-up of each; median, quartiles and extremes of each,
#     the processor time of Vorkel and of the client, and the ratio of the medians. Goal: --next
#     <= 1.1x Switch NOW!. Beside them, for reference: when --next's own process ended, the same
#     change asked by gdbus (Next), and --next to an idle Vorkel (no menu first).
# The machine's load (/proc/loadavg, 1 minute) is given beside each figure. The pictures: the
# corpus's largest photo (VORKEL_TESTDATA_DIR, read in place) in four turns made in the temporary
# folder, so that every change composes a picture of one cost; without the corpus, four samples.
# Only what this script started is stopped, by process id.
# Usage: bench/control.sh [build folder, default build-release]   (RUNS=60, ROUNDS=15)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing "${VORKEL_BENCH_PACKAGES[@]}" "${VORKEL_RUN_PACKAGES[@]}" python3
build="${1:-build-release}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
# A folder configured before XTest's library was installed looks for it again.
grep -q bench_root_change "$build/build.ninja" || cmake -S . -B "$build" -U '*XCB_XTEST*' >/dev/null
cmake --build "$build" --target vorkel bench_root_change -j2 >/dev/null
VORKEL="$(cd "$build" && pwd)/src/gui/vorkel"
WATCH="$(cd "$build" && pwd)/bench/bench_root_change"
runs="${RUNS:-60}"
rounds="${ROUNDS:-15}"
testdata="$(realpath -m "${VORKEL_TESTDATA_DIR:-../shared/testdata}/jpeg")"
samples="$PWD/src/gui/resources/samples"
load() { cut -d' ' -f1 /proc/loadavg; }

WORK=$(mktemp -d)
PIDS=()
source scripts/virtual_desktop.sh
trap vd_cleanup EXIT
vd_start 1920x1080x24 || exit 1
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
vd_plain_session
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
dbus-daemon --session --nofork --print-address=4 4>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
vd_wait_for 10 test -s "$WORK/bus" || { echo "control: no private session bus" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
export DBUS_SESSION_BUS_ADDRESS

# The catalogue: the corpus's largest photo that decodes (MANIFEST.tsv, at least 1920x1080,
# present) as stored, mirrored, upside down and turned half round, all four written alike (JPEG
# quality 92) into the temporary folder: four pictures of one cost, and a change to the previous
# one instead of the next is seen. Without the corpus, four samples.
largest=""
if [ -f "$testdata/MANIFEST.tsv" ]; then
  largest=$(grep -v '^#' "$testdata/MANIFEST.tsv" | tail -n +2 |
    awk -F'\t' -v dir="$testdata" '$3 == "decode" && $4 >= 1920 && $5 >= 1080 &&
        system("test -f \"" dir "/" $1 "\"") == 0 { print $6 "\t" $1 }' |
    sort -n -r | head -n1 | cut -f2)
fi
if [ -n "$largest" ]; then
  mkdir -p "$WORK/pictures"
  pictures=()
  for turn in as-stored:"" mirrored:-flop upside-down:-flip half-round:"-rotate 180"; do
    out="$WORK/pictures/${turn%%:*}.jpg"
    # shellcheck disable=SC2086 # the turn is one or two words
    convert "$testdata/$largest" ${turn#*:} -quality 92 "$out"
    pictures+=("$out")
  done
  source_note="$testdata/$largest"
else
  pictures=("$samples/evening-hills.jpg" "$samples/plasma-meadow.jpg" "$samples/circles-square.jpg"
    "$samples/dunes-panorama.jpg")
  source_note="the samples (no corpus at $testdata)"
fi
DATA="$HOME/Documents/Vorkel folder for pictures list"
mkdir -p "$DATA"
{
  printf '[category: Bench]\r\ncategory description=n3s3m0#\r\n'
  n=1
  for p in "${pictures[@]}"; do
    printf 'file 01.01.2024 12:00:00 %d=%s\r\n' "$n" "$p"
    n=$((n + 1))
  done
} >"$DATA/main.wpi"
# Forward, never scheduled, no question before a change.
printf '[common parameters]\r\nChangeEvery=9\r\nChangeSeq=1\r\nChangeAsk=0\r\n' >"$DATA/parameters.wpi"

"$VORKEL" >"$WORK/vorkel.log" 2>&1 &
PIDS+=($!)
export BENCH_CPU_PID=$!  # bench_root_change counts Vorkel's processor time
vd_wait_for 20 "$VORKEL" --status >/dev/null 2>&1 || { echo "control: Vorkel is not on the bus" >&2; exit 1; }
vd_wait_for 15 vd_tray_icon_centre >/dev/null || { echo "control: no tray icon" >&2; exit 1; }
read -r icon_x icon_y < <(vd_tray_icon_centre)
echo "control: display 1920x1080, $(nproc) processors; catalogue of ${#pictures[@]} pictures from $source_note:"
for p in "${pictures[@]}"; do echo "  $(identify -format '%wx%h' "$p") $p"; done

# --- 1. --status against gdbus ------------------------------------------------------------------
echo
echo "== 1. vorkel --status against gdbus call GetAll ($runs runs each, 10 warm-up)"
status_load_start=$(load)
hyperfine -N --warmup 10 --runs "$runs" --style basic --export-json "$WORK/status.json" \
  -n "vorkel --status" "$VORKEL --status" \
  -n "gdbus GetAll" "gdbus call --session --dest org.vorkel.Vorkel --object-path /org/vorkel/Vorkel --method org.freedesktop.DBus.Properties.GetAll org.vorkel.Vorkel1" \
  >"$WORK/hyperfine.log"
status_load_end=$(load)

# --- 2. --next against Switch NOW! --------------------------------------------------------------
# Every timed change but the idle one starts alike: the tray menu is popped and the pointer rests
# on its second item, "Switch NOW!", 0.3 s (the item is highlighted, as for a hand); then that
# item is clicked, or the menu is closed with Escape and the command started. Vorkel coming out of
# a second's idleness pays noticeably more (measured apart as "idle"), and the click always
# comes right after the menu. Nine items and two separators: the second item is centred about
# 1.5 item heights below the menu's top (an item is ~23 pixels: a few off does not matter).
hover_switch_now() {
  vd_pop_tray_menu "$icon_x" "$icon_y" || { echo "control: the tray menu did not open" >&2; return 1; }
  local mx my mw mh
  read -r mx my mw mh < <(vd_menu_geometry)
  xdotool mousemove $((mx + mw / 3)) $((my + (mh - 20) * 3 / 18))
  sleep 0.3
}
click_switch_now() { hover_switch_now && BENCH_TIMEOUT_S=30 "$WATCH" click; }
# The menu closed as a hand would, then the command.
after_menu() {
  hover_switch_now || return 1
  xdotool key Escape
  vd_wait_for 2 eval '! vd_menu_open' || { echo "control: the tray menu stayed open" >&2; return 1; }
  "$@"
}
run_next() { BENCH_TIMEOUT_S=130 "$WATCH" run "$VORKEL" --next; }
# The bus call --next makes, from gdbus: what the change costs without Vorkel's client.
bus_next() {
  BENCH_TIMEOUT_S=130 "$WATCH" run gdbus call --session --dest org.vorkel.Vorkel \
    --object-path /org/vorkel/Vorkel --method org.vorkel.Vorkel1.Next "" | tail -n1
}
setting() { grep -a "^$1=" "$DATA/parameters.wpi" | head -n1 | cut -d= -f2- | tr -d '\r'; }
# The picture after $1 in the catalogue (Forward).
after() {
  local i
  for ((i = 0; i < ${#pictures[@]}; i++)); do
    [ "${pictures[i]}" = "$1" ] && { echo "${pictures[(i + 1) % ${#pictures[@]}]}"; return; }
  done
}
# One timed change: SIDE (next, tray, bus or idle); appends "side change_ms exit_ms vorkel_cpu_ms
# client_cpu_ms load" to the results.
timed() {
  local figures
  case "$1" in
    next) figures=$(after_menu run_next) ;;
    tray) figures=$(click_switch_now) ;;
    bus) figures=$(after_menu bus_next) ;;
    idle) figures=$(run_next) ;;  # a second after the last change, no menu
  esac || { echo "control: a change ($1) failed; Vorkel's log: $(tail -n 5 "$WORK/vorkel.log")" >&2; exit 1; }
  echo "$1 $figures $(load)" >>"$WORK/changes.txt"
  sleep 1  # the after-change work settles
  local now
  now=$(setting LastFileName)
  [ "$now" = "$(after "$shown")" ] ||
    { echo "control: the change ($1) showed $now, not the picture after $shown" >&2; exit 1; }
  shown=$now
}
echo
echo "== 2. vorkel --next against Switch NOW! ($rounds rounds, alternating, 1 warm-up each)"
run_next >/dev/null && sleep 1
click_switch_now >/dev/null && sleep 1
: >"$WORK/changes.txt"
shown=$(setting LastFileName)
for ((r = 0; r < rounds; r++)); do
  if ((r % 2 == 0)); then timed next && timed tray; else timed tray && timed next; fi
  timed bus
  timed idle
done

python3 - "$WORK/status.json" "$status_load_start" "$status_load_end" "$WORK/changes.txt" <<'PY'
import json, math, statistics, sys

status = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
v, g = status["vorkel --status"], status["gdbus GetAll"]
ratio = v["mean"] / g["mean"]
ratio_sd = ratio * math.hypot(v["stddev"] / v["mean"], g["stddev"] / g["mean"])
load = f"load {sys.argv[2]} -> {sys.argv[3]}"
print()
print(f"{'command':<22}{'mean ms':>10}{'sd ms':>8}{'median':>9}{'min':>8}{'max':>8}{'cpu ms':>8}  load")
for name, r in (("vorkel --status", v), ("gdbus call GetAll", g)):
    print(f"{name:<22}{r['mean'] * 1e3:10.2f}{r['stddev'] * 1e3:8.2f}{r['median'] * 1e3:9.2f}"
          f"{r['min'] * 1e3:8.2f}{r['max'] * 1e3:8.2f}{(r['user'] + r['system']) * 1e3:8.2f}  {load}")
print(f"ratio --status / gdbus: {ratio:.2f} +- {ratio_sd:.2f} (goal <= 2: "
      f"{'met' if ratio <= 2 else 'NOT met'})")

sides = {"next": [], "tray": [], "bus": [], "idle": []}
for line in open(sys.argv[4]):
    side, *figures = line.split()
    sides[side].append([float(f) for f in figures])

def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], statistics.median(values), q[2]

print()
print("wall ms from the command or the click; processor ms of Vorkel up to the new pixmap and of")
print("the command itself (medians)")
print(f"{'side':<35}{'n':>3}{'median':>8}{'q1':>7}{'q3':>7}{'min':>7}{'max':>7}{'Vorkel cpu':>11}"
      f"{'client cpu':>11}  load median (min-max)")
rows = (("vorkel --next -> root pixmap", "next", 0), ("Switch NOW! click -> root pixmap", "tray", 0),
        ("vorkel --next -> command exit", "next", 1), ("gdbus call Next -> root pixmap", "bus", 0),
        ("idle, vorkel --next -> root pixmap", "idle", 0))
medians = {}
for label, side, column in rows:
    values = [t[column] for t in sides[side]]
    vorkel_cpu = statistics.median(t[2] for t in sides[side])
    client_cpu = statistics.median(t[3] for t in sides[side])
    loads = [t[4] for t in sides[side]]
    q1, med, q3 = quartiles(values)
    medians[(side, column)] = med
    medians[(side, "cpu")] = vorkel_cpu + client_cpu
    print(f"{label:<35}{len(values):3d}{med:8.1f}{q1:7.1f}{q3:7.1f}{min(values):7.1f}{max(values):7.1f}"
          f"{vorkel_cpu:11.1f}{client_cpu:11.1f}  {statistics.median(loads):.2f} "
          f"({min(loads):.2f}-{max(loads):.2f})")
ratio = medians[("next", 0)] / medians[("tray", 0)]
print(f"ratio of the medians --next / Switch NOW!: {ratio:.3f} (goal <= 1.1: "
      f"{'met' if ratio <= 1.1 else 'NOT met'}); of the processor time (Vorkel + client): "
      f"{medians[('next', 'cpu')] / medians[('tray', 'cpu')]:.3f}")
PY
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
