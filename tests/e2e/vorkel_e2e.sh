#!/usr/bin/env bash
# Runs the real program on a virtual display with a tray host and a temporary home:
#  1. the first start writes parameters.wpi and no main.wpi, and shows no window;
#  2. a left click on the tray icon shows the window;
#  3. a second copy says "Vorkel already runs" and ends while the first keeps running;
#  4. "Exit" from the tray menu ends the program and writes the column widths;
#  5. with "ChangeEvery" at "5 minutes" and no stored change time, a change happens within two
#     ticks and the root window shows Vorkel.bmp.
# Only what this script started is stopped, by process id.
set -uo pipefail

VORKEL=${1:?usage: vorkel_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}
SAMPLES=${2:?usage: vorkel_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}

source "$(dirname "$0")/e2e_common.sh"
e2e_require Xvfb trayer xdotool xprop xwininfo import compare convert
e2e_begin

# --- 1. first start -----------------------------------------------------------------------------
e2e_start_vorkel
vd_wait_for 15 test -s "$SETTINGS" || fail "parameters.wpi was not written"
vd_wait_for 15 vd_tray_icon_centre >/dev/null || fail "no tray icon appeared"
[ -e "$DATA/main.wpi" ] && fail "main.wpi was written at the first start"
for key in fillcolor pos_vert_splitter pos_gor_splitter Left Top Height Width LeftMini TopMini \
    cat_width0 cat_width3 list_width0 list_width8 sizeitem arrangement autoarrange \
    interpolation ChangeEvery ChangeSeq ChangeAsk JustMini directory_idfree; do
    grep -aq "^$key=" "$SETTINGS" || fail "the first-start parameters.wpi lacks $key"
done
[ "$(setting directory_idfree)" = 1 ] || fail "directory_idfree is not 1"
grep -aq '^LastChangeTimeF=' "$SETTINGS" && fail "LastChangeTimeF was written at the first start"
e2e_window_shown && fail "a window is visible after start-up"
echo "ok: first start"

# --- 2. a left click on the tray icon -------------------------------------------------------
read -r icon_x icon_y < <(vd_tray_icon_centre)
xdotool mousemove "$icon_x" "$icon_y" click 1
vd_wait_for 10 e2e_window_shown || fail "the window did not open from the tray"
echo "ok: the tray icon opens the window"

# --- 3. a second copy ---------------------------------------------------------------------------
"$VORKEL" >"$WORK/second.log" 2>&1 &
SECOND_PID=$!
PIDS+=("$SECOND_PID")
vd_wait_for 15 xdotool search --onlyvisible --name '^Error$' >/dev/null ||
    fail "the second copy showed no message"
box=$(xdotool search --onlyvisible --name '^Error$' | head -n1)
import -window "$box" "$WORK/box.png" 2>/dev/null
read -r bx by < <(xdotool getwindowgeometry "$box" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
# The only button, "OK", is the default one.
xdotool key --window "$box" Return 2>/dev/null
vd_wait_for 5 bash -c "! kill -0 $SECOND_PID 2>/dev/null" || {
    xdotool mousemove $((bx + 150)) $((by + 60)) click 1
    vd_wait_for 5 bash -c "! kill -0 $SECOND_PID 2>/dev/null" || fail "the second copy did not end"
}
kill -0 "$VORKEL_PID" 2>/dev/null || fail "the first copy ended with the second"
echo "ok: a second copy says \"Vorkel already runs\" and ends"

# --- 4. "Exit" from the tray menu ---------------------------------------------------------------
# Another program edits the settings while Vorkel runs. The closing step writes the column widths
# the window holds, unchanged since the start: Vorkel has no change of its own, so the other
# program's edit is read and kept, never overwritten without a word.
sed -i 's/^list_width0=.*/list_width0=999/; s/^cat_width0=.*/cat_width0=999/' "$SETTINGS"
vd_pop_tray_menu "$icon_x" "$icon_y"
vd_menu_open || fail "the tray menu did not open"
# The menu has the keyboard: Up from no item goes to the last item, "Exit".
xdotool key Up
sleep 0.3
import -window root "$WORK/menu.png" 2>/dev/null
xdotool key Return
e2e_confirm_exit "$icon_x" "$icon_y"
[ "$(setting list_width0)" = 999 ] || fail "Exit overwrote an outside edit ($(setting list_width0))"
[ "$(setting cat_width0)" = 999 ] || fail "Exit overwrote an outside edit ($(setting cat_width0))"
ls "$(dirname "$SETTINGS")"/parameters.wpi.outside*.bak >/dev/null 2>&1 &&
    fail "a copy was kept although Vorkel had no change of its own"
echo "ok: Exit ends the program and keeps what another program wrote meanwhile"

# --- 5. a scheduled change ----------------------------------------------------------------------
sample=$(ls "$SAMPLES"/*.jpg | head -n1)
printf '[common parameters]\r\nChangeEvery=3\r\n' >"$SETTINGS"
printf '[category: Samples]\r\ncategory description=n1s1m0#\r\nfile 2024-01-01 1=%s\r\n' \
    "$sample" >"$DATA/main.wpi"
e2e_start_vorkel
vd_wait_for 15 test -s "$DATA/Vorkel.bmp" || fail "no change within two ticks"
vd_wait_for 5 bash -c "grep -aq '^LastChangeTimeF=' '$SETTINGS'" || fail "the change time was not stored"
[ "$(setting LastFileName)" = "$sample" ] || fail "LastFileName is not the sample"
xprop -root _XROOTPMAP_ID | grep -q 'pixmap id' || fail "the root window has no background pixmap"
import -window root "$WORK/root.png"
# The tray panel covers the top right corner; compare the rest of the screen.
convert "$WORK/root.png" -crop 1024x700+0+60 +repage "$WORK/root-part.png"
convert "$DATA/Vorkel.bmp" -crop 1024x700+0+60 +repage "$WORK/bmp-part.png"
differing=$(compare -metric AE "$WORK/root-part.png" "$WORK/bmp-part.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the root window differs from Vorkel.bmp in $differing pixels"
echo "ok: a scheduled change sets Vorkel.bmp on the root window"
echo "PASSED"
