#!/usr/bin/env bash
# Applying from the window, on a virtual display with a tray host and a temporary home:
#  1. a double click on a picture applies it: Vorkel.bmp equals vorkel-compose's output with the
#     same options pixel for pixel, and so does the root window wherever the main window and
#     the tray do not cover it;
#  2. arrangement, turn and filter changed in the window, applied again, compared again;
#  3. after "Exit" and a restart the arrangement and the filter are kept and the turn is not.
# Only what this script started is stopped, by process id.
set -uo pipefail

VORKEL=${1:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
COMPOSE=${2:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
SAMPLES=${3:?usage: vorkel_apply_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}

source "$(dirname "$0")/e2e_common.sh"
e2e_require Xvfb trayer xdotool xwininfo import compare convert
e2e_begin
mkdir -p "$DATA"
sample="$SAMPLES/lighthouse-portrait.jpg"
printf '[category: Samples]\r\ncategory description=n1s1m0#\r\n' >"$DATA/main.wpi"
printf 'file 01.01.2024 12:00:00 1=%s\r\n' "$sample" >>"$DATA/main.wpi"
printf 'desc 01.01.2024 12:00:00 1=w600h900s1000t01.01.2024 12:00:00#\r\n' >>"$DATA/main.wpi"
# No scheduled change, no question; the window at a known place.
printf '[common parameters]\r\nChangeEvery=9\r\nChangeAsk=0\r\nLeft=100\r\nTop=100\r\n' >"$SETTINGS"

start_and_open() { e2e_start_and_open && sleep 1; }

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
e2e_exit_from_tray
start_and_open
apply_first_picture
compare_with_compose restarted --arrangement 6 --turn 0 --filter nearest --fill '#000000'
echo "ok: after a restart the arrangement and the filter are kept, the turn starts at 0"
echo "PASSED"
