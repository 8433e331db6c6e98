#!/usr/bin/env bash
# Applying from the window, on a virtual display with a tray host and a temporary home:
#  1. a double click on a picture applies it: Vorkel.bmp equals vorkel-compose's output with the
#     same options pixel for pixel, and so does the root window wherever the main window and
#     the tray do not cover it;
#  2. arrangement, turn and filter changed in the window, applied again, compared again;
#  3. after "Exit" and a restart the arrangement and the filter are kept and the turn is not.
# Only what this script started is stopped, by process id.
set -uo pipefail
[ -n "${VORKEL_E2E_TRACE:-}" ] && set -x

VORKEL=${1:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
COMPOSE=${2:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
SAMPLES=${3:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}

for tool in Xvfb trayer xdotool xwininfo import compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (apt-get install xvfb trayer xdotool x11-utils imagemagick)"
        exit 77
    fi
done

WORK=$(mktemp -d)
PIDS=()
source "$(dirname "$0")/../../scripts/virtual_desktop.sh"
trap vd_cleanup EXIT

fail() {
    echo "FAILED: $*"
    if [ -n "${VORKEL_E2E_KEEP:-}" ]; then
        mkdir -p "$VORKEL_E2E_KEEP" && cp "$WORK"/*.png "$WORK"/*.bmp "$VORKEL_E2E_KEEP"/ 2>/dev/null
    fi
    [ -s "$WORK/vorkel.log" ] && { echo "--- vorkel.log"; tail -n 20 "$WORK/vorkel.log"; }
    exit 1
}

vd_start 1024x768x24 || fail "no virtual display with a tray"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
vd_plain_session
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
DATA="$HOME/Documents/Vorkel folder for pictures list"
SETTINGS="$DATA/parameters.wpi"
mkdir -p "$DATA"
sample="$SAMPLES/lighthouse-portrait.jpg"
printf '[category: Samples]\r\ncategory description=n1s1m0#\r\n' >"$DATA/main.wpi"
printf 'file 01.01.2024 12:00:00 1=%s\r\n' "$sample" >>"$DATA/main.wpi"
printf 'desc 01.01.2024 12:00:00 1=w600h900s1000t01.01.2024 12:00:00#\r\n' >>"$DATA/main.wpi"
# No scheduled change, no question; the window at a known place.
printf '[common parameters]\r\nChangeEvery=9\r\nChangeAsk=0\r\nLeft=100\r\nTop=100\r\n' >"$SETTINGS"

setting() { grep -a "^$1=" "$SETTINGS" | head -n1 | cut -d= -f2- | tr -d '\r'; }

start_and_open() {
    "$VORKEL" >>"$WORK/vorkel.log" 2>&1 &
    VORKEL_PID=$!
    PIDS+=("$VORKEL_PID")
    vd_wait_for 15 vd_tray_icon_centre >/dev/null || fail "no tray icon appeared"
    read -r ICON_X ICON_Y < <(vd_tray_icon_centre)
    xdotool mousemove "$ICON_X" "$ICON_Y" click 1
    vd_wait_for 10 bash -c "xwininfo -root -tree | grep -q '\"Vorkel\": (\"vorkel\" \"Vorkel\")  733x'" ||
        fail "the window did not open from the tray"
    sleep 1
}

# A click at a place in the window (left 100, top 100: there is no window manager).
at() { xdotool mousemove $((100 + $1)) $((100 + $2)) click "${@:3}" 1; sleep 0.4; }

# Double-clicks the first picture; waits for a new Vorkel.bmp.
apply_first_picture() {
    local before
    before=$(stat -c %Y.%s "$DATA/Vorkel.bmp" 2>/dev/null || echo none)
    rm -f "$DATA/Vorkel.bmp"
    at 256 52                       # page "Pictures/Folders"
    at 275 94 --repeat 2 --delay 80 # the first picture
    vd_wait_for 15 test -s "$DATA/Vorkel.bmp" || fail "applying wrote no Vorkel.bmp ($before)"
    sleep 1
}

# Vorkel.bmp and the root window against vorkel-compose with options $@ (the main window and the
# tray masked out of the screen).
compare_with_compose() {
    local name=$1
    shift
    "$COMPOSE" --size 1024x768 "$@" "$sample" "$WORK/$name-compose.bmp" || fail "vorkel-compose $*"
    local differing
    differing=$(compare -metric AE "$DATA/Vorkel.bmp" "$WORK/$name-compose.bmp" null: 2>&1)
    [ "$differing" = 0 ] || fail "$name: Vorkel.bmp differs from vorkel-compose $* in $differing pixels"
    import -window root "$WORK/$name-root.png"
    local mask=(-fill black -draw "rectangle 100,100 833,703" -draw "rectangle 880,0 1023,40")
    convert "$WORK/$name-root.png" "${mask[@]}" "$WORK/$name-root-masked.png"
    convert "$WORK/$name-compose.bmp" "${mask[@]}" "$WORK/$name-compose-masked.png"
    differing=$(compare -metric AE "$WORK/$name-root-masked.png" "$WORK/$name-compose-masked.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "$name: the root window differs from vorkel-compose $* in $differing pixels"
}

# --- 1. apply with the stored options (first start: Auto, Linear, black) -----------------------
start_and_open
apply_first_picture
compare_with_compose first --arrangement auto --filter linear --fill '#000000'
echo "ok: a double click applies the picture as vorkel-compose composes it"

# --- 2. options changed in the window -----------------------------------------------------------
at 371 52   # page "Picture Options"
at 327 397  # "Tile from border"
at 531 223  # "Right 90"
at 507 356  # "Nearest" (on its label)
apply_first_picture
compare_with_compose changed --arrangement 6 --turn 90 --filter nearest --fill '#000000'
[ "$(setting arrangement)" = 6 ] || fail "arrangement was not stored ($(setting arrangement))"
[ "$(setting autoarrange)" = 0 ] || fail "autoarrange was not stored ($(setting autoarrange))"
[ "$(setting interpolation)" = 0 ] || fail "interpolation was not stored ($(setting interpolation))"
echo "ok: arrangement, turn and filter chosen in the window are applied and stored"

# --- 3. restart ---------------------------------------------------------------------------------
xdotool mousemove "$ICON_X" "$ICON_Y" click 1  # hide the window: the menu's Exit needs it hidden
sleep 0.5
vd_pop_tray_menu "$ICON_X" "$ICON_Y" || fail "the tray menu did not open"
xdotool key Up Return
vd_wait_for 10 bash -c "! kill -0 $VORKEL_PID 2>/dev/null" || fail "Exit did not end the program"
start_and_open
apply_first_picture
compare_with_compose restarted --arrangement 6 --turn 0 --filter nearest --fill '#000000'
echo "ok: after a restart the arrangement and the filter are kept, the turn starts at 0"
echo "PASSED"
