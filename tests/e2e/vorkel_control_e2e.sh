#!/usr/bin/env bash
# Vorkel driven from outside the window, on a virtual display with a tray host and a private
# session bus:
#  1. --status with no Vorkel running exits 3 and starts none; --next starts Vorkel in the tray
#     and changes the wallpaper: the root window is vorkel-compose's picture of the one chosen;
#  2. the command after a change is given the picture, the wallpaper file and the monitor;
#  3. --set and --previous, and SetPicture/Next over the bus (gdbus), change what the root window
#     shows; --status says exactly what shows; a bad path is refused with its reason;
#  4. thirty --next at once all end well and leave a whole wallpaper;
#  5. the pause survives --quit and a restart, and so does the history: --previous brings back
#     the picture shown before, pixel for pixel, and --next goes forward again; --toggle-pause
#     ends the pause.
# Only what this script started is stopped, by process id.
set -uo pipefail

VORKEL=${1:?usage: vorkel_control_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
COMPOSE=${2:?usage: vorkel_control_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}
SAMPLES=${3:?usage: vorkel_control_e2e.sh VORKEL_BINARY VORKEL_COMPOSE SAMPLES_FOLDER}

source "$(dirname "$0")/e2e_common.sh"
e2e_require Xvfb trayer xdotool xwininfo import compare convert dbus-daemon gdbus
e2e_begin
cd "$WORK" || fail "no work folder"

# A session bus of this test's own (the plain session has none).
dbus-daemon --session --nofork --print-address=4 4>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
vd_wait_for 10 test -s "$WORK/bus" || fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")

mkdir -p "$DATA"
first="$SAMPLES/lighthouse-portrait.jpg"
second="$SAMPLES/evening-hills.jpg"
third="$SAMPLES/circles-square.jpg"
{
    printf '[category: Samples]\r\ncategory description=n3s3m0#\r\n'
    n=1
    for p in "$first" "$second" "$third"; do
        printf 'file 01.01.2024 12:00:00 %d=%s\r\n' "$n" "$p"
        n=$((n + 1))
    done
} >"$DATA/main.wpi"
# A command after each change that writes down its arguments, one a line.
record="$WORK/after-change.sh"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >>"%s"\n' "$WORK/after-change.txt" >"$record"
chmod +x "$record"
# Forward through the pictures, no scheduled change, no question.
printf '[common parameters]\r\nChangeEvery=9\r\nChangeSeq=1\r\nChangeAsk=0\r\nChangeCommand=%s %%f %%w %%m\r\n' \
    "$record" >"$SETTINGS"

# The root window against vorkel-compose's picture of $2 (the tray masked out).
shows() {
    local name=$1 picture=$2
    "$COMPOSE" --size 1024x768 "$picture" "$WORK/$name-compose.bmp" || fail "vorkel-compose $picture"
    import -window root "$WORK/$name-root.png"
    local mask=(-fill black -draw "rectangle 880,0 1023,40")
    convert "$WORK/$name-root.png" "${mask[@]}" "$WORK/$name-root-masked.png"
    convert "$WORK/$name-compose.bmp" "${mask[@]}" "$WORK/$name-compose-masked.png"
    local differing
    differing=$(compare -metric AE "$WORK/$name-root-masked.png" "$WORK/$name-compose-masked.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "$name: the root window is not $picture ($differing pixels differ)"
}

# Runs vorkel with the arguments; OUT, ERR and CODE hold what it said and its exit code.
cmd() {
    OUT=$("$VORKEL" "$@" 2>"$WORK/err")
    CODE=$?
    ERR=$(cat "$WORK/err")
}

json_field() { python3 -c 'import json,sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1" <<<"$OUT"; }
vorkel_runs() { pgrep -u "$(id -u)" -f "^$VORKEL\$" >/dev/null; }

# --- 1. not running; --next starts it ------------------------------------------------------------
cmd --status
[ "$CODE" = 3 ] && [ "$ERR" = "Vorkel is not running" ] || fail "--status without Vorkel: $CODE '$ERR'"
sleep 1
vorkel_runs && fail "--status started a Vorkel"
cmd --next
[ "$CODE" = 0 ] || fail "--next: exit $CODE '$ERR'"
VORKEL_PID=$(pgrep -u "$(id -u)" -f "^$VORKEL\$" | head -n1)
[ -n "$VORKEL_PID" ] || fail "--next did not start Vorkel"
PIDS+=("$VORKEL_PID")
vd_wait_for 15 vd_tray_icon_centre >/dev/null || fail "no tray icon appeared"
# Forward from no stored picture: the one after the first.
shown=$(setting LastFileName)
[ "$shown" = "$second" ] || fail "the first change did not take the second picture: $shown"
shows next "$second"
echo "ok: --status does not start Vorkel; --next starts it and changes the wallpaper"

# --- 2. the command after the change ------------------------------------------------------------
vd_wait_for 10 test -s "$WORK/after-change.txt" || fail "the command after the change did not run"
mapfile -t got <"$WORK/after-change.txt"
[ "${got[0]}" = "$second" ] && [ "${got[1]}" = "$DATA/Vorkel.bmp" ] && [ -n "${got[2]}" ] ||
    fail "the command after the change got: ${got[*]}"
monitor=${got[2]}
echo "ok: the command after the change got the picture, the wallpaper file and the monitor"

# --- 3. --set, --previous, the bus, --status ----------------------------------------------------
cmd --set "$third"
[ "$CODE" = 0 ] || fail "--set: exit $CODE '$ERR'"
shows set "$third"
cmd --status
[ "$CODE" = 0 ] || fail "--status: exit $CODE '$ERR'"
python3 - "$OUT" "$third" "$monitor" <<'PY' || fail "--status said: $OUT"
import json, sys
status = json.loads(sys.argv[1])
assert status["picture"] == sys.argv[2], status
assert status["category"] == "Samples", status
assert status["paused"] is False, status
assert status["nextChange"] is None, status
assert status["monitors"] == [{"name": sys.argv[3], "picture": sys.argv[2]}], status
PY
cmd --previous
[ "$CODE" = 0 ] || fail "--previous: exit $CODE '$ERR'"
shows previous "$second"
gdbus call --session --dest org.vorkel.Vorkel --object-path /org/vorkel/Vorkel \
    --method org.vorkel.Vorkel1.SetPicture "$first" >/dev/null || fail "SetPicture over the bus"
shows bus-set "$first"
gdbus call --session --dest org.vorkel.Vorkel --object-path /org/vorkel/Vorkel \
    --method org.vorkel.Vorkel1.Next "" >/dev/null || fail "Next over the bus"
shows bus-next "$(setting LastFileName)"
# A file name a shell would act on stays a name: for --set and for the command after the change.
odd="$WORK/it's \$(touch pwned) ;x.jpg"
cp "$third" "$odd"
: >"$WORK/after-change.txt"
cmd --set "$odd"
[ "$CODE" = 0 ] || fail "--set of an odd name: exit $CODE '$ERR'"
shows odd "$third"
vd_wait_for 10 test -s "$WORK/after-change.txt" || fail "no command after the odd name's change"
[ "$(head -n1 "$WORK/after-change.txt")" = "$odd" ] || fail "the odd name reached the command as: $(head -n1 "$WORK/after-change.txt")"
[ -e "$WORK/pwned" ] && fail "a file name was run by a shell"  # Vorkel's folder is WORK
cmd --set /dev/null
[ "$CODE" = 1 ] && [[ "$ERR" == *"/dev/null"* ]] || fail "--set /dev/null: exit $CODE '$ERR'"
bad=$(gdbus call --session --dest org.vorkel.Vorkel --object-path /org/vorkel/Vorkel \
    --method org.vorkel.Vorkel1.SetPicture "$WORK" 2>&1) && fail "SetPicture of a folder was taken"
[[ "$bad" == *org.vorkel.Vorkel1.Error.BadPicture* ]] || fail "SetPicture of a folder: $bad"
cmd --next --monitor no-such-monitor
[ "$CODE" = 1 ] && [[ "$ERR" == *no-such-monitor* ]] || fail "--monitor no-such-monitor: $CODE '$ERR'"
echo "ok: --set, --previous, SetPicture and Next change the wallpaper; --status is exact; odd names stay names; bad input is refused"

# The picture showing left out: another shows at once, and the file names it.
cmd --status
excluded=$(json_field picture)
cmd --exclude-current
[ "$CODE" = 0 ] || fail "--exclude-current: exit $CODE '$ERR'"
cmd --status
[ "$(json_field picture)" != "$excluded" ] || fail "--exclude-current left $excluded showing"
grep -qxF "$excluded" "$DATA/excluded.tsv" || fail "excluded.tsv does not name $excluded"
echo "ok: --exclude-current leaves the picture out and shows another"

# --- 4. thirty --next at once -------------------------------------------------------------------
codes=()
for i in $(seq 30); do
    "$VORKEL" --next >/dev/null 2>>"$WORK/many.log" &
    codes+=($!)
done
for pid in "${codes[@]}"; do
    wait "$pid" || fail "one of thirty --next failed: $(cat "$WORK/many.log")"
done
shows many "$(setting LastFileName)"
echo "ok: thirty --next at once all end well and leave a whole wallpaper"

# --- 5. the pause and the history across a restart -----------------------------------------------
cmd --set "$first"
cmd --set "$third"
shows before-restart "$third"
cmd --pause
[ "$CODE" = 0 ] || fail "--pause: exit $CODE '$ERR'"
[ "$(setting Paused)" = 1 ] || fail "the pause was not stored"
cmd --quit
[ "$CODE" = 0 ] || fail "--quit: exit $CODE '$ERR'"
vd_wait_for 15 e2e_exited || fail "--quit did not end Vorkel"
e2e_start_vorkel
vd_wait_for 15 "$VORKEL" --status >/dev/null 2>&1 || fail "Vorkel did not come back on the bus"
cmd --status
[ "$(json_field paused)" = True ] || fail "the pause did not survive a restart: $OUT"
cmd --previous
[ "$CODE" = 0 ] || fail "--previous after a restart: exit $CODE '$ERR'"
shows previous-after-restart "$first"
cmd --next
[ "$CODE" = 0 ] || fail "--next after --previous: exit $CODE '$ERR'"
shows forward-after-restart "$third"
cmd --toggle-pause
[ "$CODE" = 0 ] || fail "--toggle-pause: exit $CODE '$ERR'"
cmd --status
[ "$(json_field paused)" = False ] || fail "--toggle-pause did not resume: $OUT"
cmd --quit
vd_wait_for 15 e2e_exited || fail "--quit did not end Vorkel"
echo "ok: the pause and the history survive a restart (--previous, then --next forward again); --toggle-pause ends the pause"
echo "PASSED"
