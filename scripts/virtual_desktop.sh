# A virtual display with a tray host, for the demo and the end-to-end test. Sourced; the caller
# sets WORK (a temporary folder) and keeps the process ids it must stop in the array PIDS.

# Waits up to $1 seconds for the command to succeed.
vd_wait_for() {
    local tries=$(($1 * 5))
    shift
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# Stops what was started (only the recorded process ids) and removes WORK.
vd_cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}

# Starts Xvfb of the given screen size (WxHxDEPTH) and trayer on top of it; exports DISPLAY.
# Prints what failed and returns 1 when either does not come up.
vd_start() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    PIDS+=($!)
    exec 3>&-
    vd_wait_for 10 test -s "$WORK/display" || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$(head -n1 "$WORK/display")"
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        --transparent false >"$WORK/trayer.log" 2>&1 &
    PIDS+=($!)
    vd_wait_for 10 xdotool search --name '^panel$' >/dev/null || { echo "trayer did not start"; return 1; }
    sleep 1  # trayer takes icons only once it has settled
}

# A session without a desktop's bus: Qt then uses trayer's XEmbed tray, and nothing starts a bus.
vd_plain_session() {
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus"
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
    unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID SWAYSOCK
}

# Centre of the tray icon: Vorkel's small window docked inside trayer's panel; prints "x y".
vd_tray_icon_centre() {
    xwininfo -root -tree 2>/dev/null | awk '
        /"Vorkel": \("vorkel"/ {
            split($0, parts, /\)  /); split(parts[2], geo, /[ x+]+/)
            w = geo[1]; h = geo[2]
            split(parts[2], abs, /  /); split(abs[2], pos, /\+/)
            if (w > 1 && w <= 64 && pos[2] > 0) { print pos[2] + int(w / 2), pos[3] + int(h / 2); exit 0 }
        }' | grep .
}

# The tray menu: a small top-level window of Vorkel's; prints "x y width height".
vd_menu_geometry() {
    xwininfo -root -tree 2>/dev/null |
        awk '/\("vorkel" "Vorkel"\)/ && match($0, /\)  [0-9]+x[0-9]+[-+][0-9]+[-+][0-9]+  [-+][0-9]+[-+][0-9]+/) {
                 n = split(substr($0, RSTART + 3, RLENGTH - 3), f, /[ x+]+/)
                 if (f[1] > 60 && f[1] < 400 && f[2] > 100 && f[2] < 400) {
                     print f[5], f[6], f[1], f[2]; found = 1; exit
                 }
             }
             END { exit !found }'
}
vd_menu_open() { vd_menu_geometry >/dev/null; }

# Pops the tray menu at the icon ($1 $2). The first right press after other clicks may go
# unanswered by the icon, so it tries a few times.
vd_pop_tray_menu() {
    local attempt
    for attempt in 1 2 3 4 5; do
        xdotool mousemove "$1" "$2" mousedown 3
        sleep 0.5
        xdotool mouseup 3
        vd_wait_for 2 vd_menu_open && return 0
        xdotool key Escape
        sleep 0.5
    done
    return 1
}
