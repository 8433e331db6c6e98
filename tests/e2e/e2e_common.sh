# The set-up shared by the end-to-end tests. Sourced by a test script; it provides:
#   e2e_require TOOL...  skips the test (exit 77) with a reason when a program is missing;
#   e2e_begin            a temporary WORK folder, the PIDS to stop, cleanup on exit, the virtual
#                        display (Xvfb 1024x768 with trayer), a temporary home without a desktop
#                        session, and DATA / SETTINGS, the paths of Vorkel's files;
#   fail MESSAGE         says what failed with the windows, logs and screenshots, and exits 1;
#   setting KEY          a value of parameters.wpi;
#   e2e_start_vorkel     starts the program (VORKEL) in the background, VORKEL_PID its id;
#   e2e_exited           true once the program started last has ended;
#   e2e_start_and_open   starts the program and opens its window from the tray icon, whose
#                        centre it keeps in ICON_X ICON_Y;
#   e2e_window_shown     true while the main window is shown;
#   e2e_exit_from_tray   chooses "Exit", the tray menu's last item, and waits for the program's
#                        end;
#   shot NAME            a screenshot of the display into WORK;
#   e2e_at X Y [ARGS]    a click at a place in the window, which stands at left 100, top 100;
#   window_titled TITLE  the id of the visible window titled exactly TITLE; gone TITLE, none is;
#   e2e_answer_yes NAME  answers the "Attention" question with Yes (screenshot NAME first).
# Only what the test started is stopped, by process id. VORKEL_E2E_KEEP=folder keeps the
# screenshots of a failed run; VORKEL_E2E_TRACE=1 traces the script.
[ -n "${VORKEL_E2E_TRACE:-}" ] && set -x

e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (apt-get install xvfb trayer xdotool x11-utils imagemagick)"
            exit 77
        fi
    done
}

fail() {
    echo "FAILED: $*"
    [ -n "${DISPLAY:-}" ] && import -window root "$WORK/failed.png" 2>/dev/null
    echo "--- windows on ${DISPLAY:-no display}"
    xdotool search --name '.' 2>/dev/null | while read -r w; do
        echo "$w [$(xdotool getwindowname "$w")] $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"
    done
    if [ -n "${VORKEL_E2E_KEEP:-}" ]; then
        mkdir -p "$VORKEL_E2E_KEEP" && cp "$WORK"/*.png "$WORK"/*.bmp "$VORKEL_E2E_KEEP"/ 2>/dev/null
    fi
    local log
    for log in "$WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
    exit 1
}

e2e_begin() {
    WORK=$(mktemp -d)
    PIDS=()
    # shellcheck source=../../scripts/virtual_desktop.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_desktop.sh"
    trap vd_cleanup EXIT
    vd_start 1024x768x24 || fail "no virtual display with a tray"
    export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    vd_plain_session
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
    DATA="$HOME/Documents/Vorkel folder for pictures list"
    SETTINGS="$DATA/parameters.wpi"
}

setting() { grep -a "^$1=" "$SETTINGS" | head -n1 | cut -d= -f2- | tr -d '\r'; }

e2e_start_vorkel() {
    "$VORKEL" >>"$WORK/vorkel.log" 2>&1 &
    VORKEL_PID=$!
    PIDS+=("$VORKEL_PID")
}

e2e_exited() { ! kill -0 "$VORKEL_PID" 2>/dev/null; }

# The main window: a visible "Vorkel" window wider than a tray icon.
e2e_window_shown() {
    local w size
    for w in $(xdotool search --onlyvisible --name '^Vorkel$' 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$w" | awk '/Geometry/ {print $2}')
        [ "${size%x*}" -gt 100 ] && return 0
    done
    return 1
}

e2e_start_and_open() {
    e2e_start_vorkel
    vd_wait_for 15 vd_tray_icon_centre >/dev/null || fail "no tray icon appeared"
    read -r ICON_X ICON_Y < <(vd_tray_icon_centre)
    xdotool mousemove "$ICON_X" "$ICON_Y" click 1
    vd_wait_for 10 e2e_window_shown || fail "the window did not open from the tray"
}

# After "Exit" was chosen by the keyboard: a key pressed before the menu had the keyboard (a
# loaded machine) is lost, so while the program still runs the tray menu is opened again if it
# closed and its last item, "Exit", clicked.
e2e_confirm_exit() {
    local try mx my mw mh
    for try in 1 2 3; do
        vd_wait_for 3 e2e_exited && return 0
        vd_menu_open || vd_pop_tray_menu "$1" "$2" || continue
        read -r mx my mw mh < <(vd_menu_geometry)
        [ -n "${mh:-}" ] && xdotool mousemove $((mx + 40)) $((my + mh - 12)) click 1
    done
    vd_wait_for 10 e2e_exited || fail "Exit did not end the program"
}

e2e_exit_from_tray() {
    vd_pop_tray_menu "$ICON_X" "$ICON_Y" || fail "the tray menu did not open"
    xdotool key Up Return
    e2e_confirm_exit "$ICON_X" "$ICON_Y"
}

shot() { import -window root "$WORK/$1.png" 2>/dev/null; }

# The pointer rests there first, as a hand's would (the lists track the cell under the pointer).
e2e_at() {
    xdotool mousemove $((99 + $1)) $((99 + $2)) sleep 0.2 mousemove $((100 + $1)) $((100 + $2)) sleep 0.2
    xdotool click "${@:3}" 1
}

window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
gone() { ! window_titled "$1" >/dev/null; }

e2e_answer_yes() {
    vd_wait_for 10 window_titled Attention >/dev/null || fail "no Attention question ($1)"
    sleep 0.3  # drawn
    shot "$1"
    xdotool key y
    vd_wait_for 3 gone Attention || xdotool key Return
    vd_wait_for 5 gone Attention || fail "the Attention question stayed open ($1)"
}
