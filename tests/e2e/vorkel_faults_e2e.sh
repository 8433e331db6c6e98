#!/usr/bin/env bash
# Faults a user met, proved through the window on a virtual display with a tray host and a
# temporary home:
#  1. a monitored folder on a drive that is away keeps its records, ids and dates of addition,
#     and nothing is recorded anew when it is back;
#  2. Forward through a category that lists one picture twice shows every place in turn
#     ("Switch NOW!" from the tray menu, across a restart);
#  3. a scheduled change whose only picture does not load keeps the wallpaper, records no change
#     and does not rewrite parameters.wpi at every tick;
#  4. removing the last picture of a Listed category through the window stores Amount 0, Size 0.
# Only what this script started is stopped, by process id.
set -uo pipefail

VORKEL=${1:?usage: vorkel_faults_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}
SAMPLES=${2:?usage: vorkel_faults_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}

source "$(dirname "$0")/e2e_common.sh"
e2e_require Xvfb trayer xdotool xwininfo import
e2e_begin
CATALOGUE="$DATA/main.wpi"
mkdir -p "$DATA"
mapfile -t samples < <(ls "$SAMPLES"/*.jpg | head -n3)

# No question; the window at a known place (no window manager); no scheduled change unless said.
quiet_settings() {
    printf '[common parameters]\r\nChangeEvery=9\r\nChangeAsk=0\r\nChangeSeq=1\r\nLeft=100\r\nTop=100\r\n%s' \
        "${1:-}" >"$SETTINGS"
}
# The lines of one section of main.wpi.
section() { awk -v want="[$1]" '/^\[/ {on = ($0 == want"\r" || $0 == want)} on' "$CATALOGUE"; }

# --- 1. a monitored folder on a drive that is away --------------------------------------------
DRIVE="$WORK/drive"
mkdir -p "$DRIVE/photos"
cp "${samples[@]}" "$DRIVE/photos/"
printf '[category: Drive]\r\ncategory description=n0s0m1#\r\ndirectory 1=1\r\n\r\n' >"$CATALOGUE"
printf '[directory: 1]\r\ncategory description=n0s0m0#\r\ndirectory name=%s\r\n' \
    "$DRIVE/photos" >>"$CATALOGUE"
quiet_settings
e2e_start_and_open
vd_wait_for 10 bash -c "[ \$(grep -ac '^file ' '$CATALOGUE') = 3 ]" ||
    fail "the monitored folder was not recorded"
e2e_exit_from_tray
section "directory: 1" >"$WORK/recorded.txt"

mv "$DRIVE" "$WORK/drive-away"
e2e_start_and_open
sleep 2  # the category is shown
e2e_exit_from_tray
section "directory: 1" | cmp -s - "$WORK/recorded.txt" ||
    fail "the folder's records changed while its drive was away: $(section 'directory: 1')"

mv "$WORK/drive-away" "$DRIVE"
e2e_start_and_open
sleep 2
e2e_exit_from_tray
section "directory: 1" | cmp -s - "$WORK/recorded.txt" ||
    fail "the folder's records were made anew when its drive came back"
echo "ok: a monitored folder on a drive that is away keeps its records"

# --- 2. Forward through a picture listed twice ------------------------------------------------
fish=${samples[0]} santa=${samples[1]}
printf '[category: Turns]\r\ncategory description=n3s0m0#\r\n' >"$CATALOGUE"
n=0
for picture in "$fish" "$santa" "$fish"; do
    n=$((n + 1))
    printf 'file 01.01.2024 12:00:00 %d=%s\r\ndesc 01.01.2024 12:00:00 %d=w1h1s1t01.01.2024 12:00:00#\r\n' \
        "$n" "$picture" "$n" >>"$CATALOGUE"
done
quiet_settings
switch_now() {
    local before
    before=$(setting LastChangeTimeF)
    vd_pop_tray_menu "$ICON_X" "$ICON_Y" || fail "the tray menu did not open"
    xdotool key Down Down Return  # "Open Vorkel", "Switch NOW!"
    vd_wait_for 10 bash -c "[ \"\$(grep -a '^LastChangeTimeF=' '$SETTINGS')\" != 'LastChangeTimeF=$before' ]" ||
        fail "Switch NOW! changed nothing"
    sleep 1.1  # the change time is stored to the second
}
shown=()
e2e_start_and_open
for round in 1 2 3; do
    switch_now
    shown+=("$(setting LastFilePosition):$(setting LastFileName)")
done
e2e_exit_from_tray
e2e_start_and_open
for round in 4 5 6; do
    switch_now
    shown+=("$(setting LastFilePosition):$(setting LastFileName)")
done
e2e_exit_from_tray
expected=("1:$santa" "2:$fish" "0:$fish" "1:$santa" "2:$fish" "0:$fish")
[ "${shown[*]}" = "${expected[*]}" ] || fail "Forward showed ${shown[*]}, not ${expected[*]}"
echo "ok: Forward shows every place of a picture listed twice in turn, across a restart"

# --- 3. a scheduled change whose picture does not load -----------------------------------------
broken="$WORK/broken.jpg"  # (a JPEG cut short still shows its rows: this is no JPEG at all)
printf 'damaged: no picture is left in this file' >"$broken"
printf '[category: Broken]\r\ncategory description=n1s2m0#\r\n' >"$CATALOGUE"
printf 'file 01.01.2024 12:00:00 1=%s\r\ndesc 01.01.2024 12:00:00 1=w1h1s1t01.01.2024 12:00:00#\r\n' \
    "$broken" >>"$CATALOGUE"
rm -f "$DATA/Vorkel.bmp"
quiet_settings 'LastFileName='"$broken"$'\r\n'
sed -i 's/^ChangeEvery=9/ChangeEvery=3/' "$SETTINGS"  # every 5 minutes: due at the first tick
e2e_start_vorkel
vd_wait_for 15 vd_tray_icon_centre >/dev/null || fail "no tray icon appeared"
# The first tick tried the change: its choice is stored with its place.
vd_wait_for 30 bash -c "grep -aq '^LastFilePosition=' '$SETTINGS'" || fail "no change was tried"
sleep 1
[ -e "$DATA/Vorkel.bmp" ] && fail "a picture that does not load was set as the wallpaper"
[ -n "$(setting LastChangeTimeF)" ] && fail "a failed change was recorded as done"
first=$(stat -c %i "$SETTINGS")
sleep 12  # two more ticks: the tries wait a growing pause, nothing changed is not written
[ "$(stat -c %i "$SETTINGS")" = "$first" ] || fail "parameters.wpi was rewritten while every try failed"
[ -e "$DATA/Vorkel.bmp" ] && fail "a later try set the failure picture"
read -r ICON_X ICON_Y < <(vd_tray_icon_centre)
e2e_exit_from_tray
echo "ok: a change whose picture does not load keeps the wallpaper and writes nothing anew"

# --- 4. the last picture of a Listed category removed through the window ------------------------
printf '[category: Single]\r\ncategory description=n1s7m0#\r\n' >"$CATALOGUE"
printf 'file 01.01.2024 12:00:00 1=%s\r\ndesc 01.01.2024 12:00:00 1=w1h1s7000t01.01.2024 12:00:00#\r\n' \
    "$fish" >>"$CATALOGUE"
quiet_settings
e2e_start_and_open
sleep 1
e2e_at 260 88  # the first picture row
sleep 0.5
xdotool key Delete
e2e_answer_yes remove-last
vd_wait_for 5 bash -c "! grep -aq '^file ' '$CATALOGUE'" || fail "the picture was not removed"
e2e_exit_from_tray
grep -aq $'^category description=n0s0m0#\r$' "$CATALOGUE" ||
    fail "the emptied category keeps old figures: $(grep -a '^category description' "$CATALOGUE")"
echo "ok: an emptied Listed category stores Amount 0 and Size 0"
