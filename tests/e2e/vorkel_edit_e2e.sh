#!/usr/bin/env bash
# Editing the catalogue from the window, on a virtual display with a tray host and a temporary
# home, starting without a catalogue:
#  1. the "Add Folder as new Category" button opens Qt's folder dialog; the folder's path typed
#     into it makes the Monitoring category "Sea" with the folder's five pictures listed;
#  2. the picture dialog of a Listed category offers all pictures first (looked at);
#  3. "Sea" switched to Listed through its "Attention" question, one picture selected and removed
#     with the Delete key through its "Attention" question;
#  4. "Exit" from the tray menu, a restart: main.wpi is byte for byte as left.
# Screenshots of the dialogs and the questions are kept with VORKEL_E2E_KEEP=folder.
set -uo pipefail

VORKEL=${1:?usage: vorkel_edit_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}
SAMPLES=${2:?usage: vorkel_edit_e2e.sh VORKEL_BINARY SAMPLES_FOLDER}

source "$(dirname "$0")/e2e_common.sh"
e2e_require Xvfb trayer xdotool xwininfo import
e2e_begin
CATALOGUE="$DATA/main.wpi"

# Five pictures, one with its extension in capitals, and a file that is no picture.
FOLDER="$WORK/pictures/Sea"
mkdir -p "$FOLDER" "$DATA"
cp "$SAMPLES"/*.jpg "$FOLDER"/
mv "$FOLDER/plasma-meadow.jpg" "$FOLDER/PLASMA-MEADOW.JPG"
echo "not a picture" >"$FOLDER/notes.txt"
# No scheduled change, no question at start; the window at a known place (no window manager).
printf '[common parameters]\r\nChangeEvery=9\r\nChangeAsk=0\r\nLeft=100\r\nTop=100\r\n' >"$SETTINGS"

# Places in the window (the whole window at its stored size, 733x603): the first add button, the
# arrow of the second one, the Type cell of the first category, the second picture row.
NEWCAT_X=104 NEWCAT_Y=18
ADDLIST_MENU_X=184 ADDLIST_MENU_Y=18
TYPE_X=105 TYPE_Y=64
PICTURE2_X=260 PICTURE2_Y=104

at() { e2e_at "$@"; }
# A small pop-up menu of Vorkel's is shown (wider than 100, lower than 100 pixels).
small_menu_open() {
    xwininfo -root -tree | grep '("vorkel" "Vorkel")' |
        grep -qE '\)  [0-9]{3}x[0-9]{2}\+'
}
# The picture records of the catalogue, in any section.
records() { grep -ac "^file " "$CATALOGUE" 2>/dev/null; }
has_records() { [ "$(records)" = "$1" ]; }

answer_yes() { e2e_answer_yes "$@"; }

# --- 1. a folder as a new category through the folder dialog ------------------------------------
e2e_start_and_open
at "$NEWCAT_X" "$NEWCAT_Y"
DIALOG_TITLE="Select folder to add as New Category"
vd_wait_for 10 window_titled "$DIALOG_TITLE" >/dev/null || fail "the folder dialog did not open"
sleep 0.5  # the dialog lists its folder
# The dialog's line edit has the keyboard: the whole path replaces what it holds.
xdotool key ctrl+a
xdotool type --delay 15 "$FOLDER"
sleep 0.5
shot folder-dialog
xdotool key Return
# A completion list open over the line edit takes the first Return.
vd_wait_for 3 gone "$DIALOG_TITLE" || xdotool key Return
vd_wait_for 5 gone "$DIALOG_TITLE" || fail "the folder dialog did not take the typed path"
if vd_wait_for 3 window_titled Attention >/dev/null; then
    answer_yes add-question
fi
vd_wait_for 20 grep -aq '^\[category: Sea\]' "$CATALOGUE" || fail "no category Sea in main.wpi"
vd_wait_for 10 grep -aq "^directory name=$FOLDER" "$CATALOGUE" ||
    fail "the folder is not in main.wpi"
vd_wait_for 10 has_records 5 || fail "main.wpi holds $(records) pictures, not the folder's 5"
sleep 0.5
shot sea-monitoring
echo "ok: a folder typed into the folder dialog becomes the category Sea with its 5 pictures"

# --- 2. Listed, through the type cell and its question ----------------------------------------
at "$TYPE_X" "$TYPE_Y"
answer_yes switch-question
vd_wait_for 10 bash -c "grep -aq '^category description=n5s[0-9]*m0#' '$CATALOGUE'" ||
    fail "Sea did not become Listed"
grep -aq '^\[directory: ' "$CATALOGUE" && fail "the folder section stayed after the switch"
has_records 5 || fail "the switch left $(records) pictures, not 5"
echo "ok: Sea becomes Listed with its 5 pictures through the Attention question"

# --- 3. the picture dialog (looked at), then one picture removed --------------------------------
at "$ADDLIST_MENU_X" "$ADDLIST_MENU_Y"
vd_wait_for 5 small_menu_open || fail "the add menu did not open"
xdotool key Down Down Return
vd_wait_for 10 window_titled Open >/dev/null || fail "the picture dialog did not open"
sleep 1  # the dialog lists the folder last chosen, Sea
shot picture-dialog
# The list of file types: the combo box at the dialog's lower left.
read -r px py < <(xdotool getwindowgeometry "$(window_titled Open)" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
xdotool mousemove $((px + 300)) $((py + 387)) click 1
sleep 0.5
shot picture-dialog-filters
xdotool key Escape
sleep 0.3
xdotool key Escape
vd_wait_for 3 gone Open || xdotool key Escape
vd_wait_for 5 gone Open || fail "the picture dialog stayed open"
has_records 5 || fail "cancelling the picture dialog changed the catalogue"

at "$PICTURE2_X" "$PICTURE2_Y"
sleep 0.3
paths() { grep -a '^file ' "$CATALOGUE" | cut -d= -f2- | tr -d '\r' | sort; }
paths >"$WORK/paths-before"
xdotool key Delete
answer_yes remove-question
vd_wait_for 10 has_records 4 || fail "main.wpi holds $(records) pictures after the removal, not 4"
paths >"$WORK/paths-after"
[ "$(comm -23 "$WORK/paths-before" "$WORK/paths-after" | wc -l)" = 1 ] &&
    [ -z "$(comm -13 "$WORK/paths-before" "$WORK/paths-after")" ] ||
    fail "the removal did not take exactly one picture away"
cp "$CATALOGUE" "$WORK/main-left.wpi"
shot sea-listed
echo "ok: a selected picture is removed with the Delete key through the Attention question"

# --- 4. Exit, restart, main.wpi as left -------------------------------------------------------
e2e_exit_from_tray
cmp -s "$CATALOGUE" "$WORK/main-left.wpi" || fail "Exit changed main.wpi"
e2e_start_and_open
sleep 1
shot restarted
cmp -s "$CATALOGUE" "$WORK/main-left.wpi" || fail "the restart changed main.wpi"
e2e_exit_from_tray
cmp -s "$CATALOGUE" "$WORK/main-left.wpi" || fail "main.wpi changed while Vorkel ran again"
echo "ok: after Exit and a restart main.wpi is as left"
[ -n "${VORKEL_E2E_KEEP:-}" ] && mkdir -p "$VORKEL_E2E_KEEP" && cp "$WORK"/*.png "$VORKEL_E2E_KEEP"/
echo "PASSED"
