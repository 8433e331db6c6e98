#!/usr/bin/env bash
# Installs what is missing, builds Vorkel into build/ and starts it on your desktop.
#   ./run.sh          start Vorkel on this desktop
#   ./run.sh --demo   run it on a virtual display with sample pictures and save screenshots
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}"
vorkel_ccache_env

BUILD_DIR="${VORKEL_BUILD_DIR:-build}"
echo "==> Building Vorkel ($BUILD_DIR/)"
if [ "$BUILD_DIR" = build ]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$(nproc)" --target vorkel vorkel-compose
else
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target vorkel vorkel-compose
fi

VORKEL="$PWD/$BUILD_DIR/src/gui/vorkel"

if [ "${1:-}" != "--demo" ]; then
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so Vorkel cannot start here."
        echo "Run ./run.sh --demo to see it on a virtual display with sample pictures; the"
        echo "screenshots are saved under build/demo/."
        exit 1
    fi
    echo "==> Starting Vorkel (it lives in the tray; click its icon to open the window)"
    exec "$VORKEL"
fi

# --- the demo: Xvfb with trayer as the tray host, a temporary home, the shipped samples --------
vorkel_install_missing "${VORKEL_RUN_PACKAGES[@]}"
DEMO="$PWD/$BUILD_DIR/demo"
SAMPLES="$PWD/src/gui/resources/samples"
mkdir -p "$DEMO"
rm -f "$DEMO"/*.png
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

wait_for() {
    local tries=$(($1 * 5))
    shift
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

shot() {
    sleep "${2:-1}"
    import -window root "$DEMO/$1.png"
    echo "    $DEMO/$1.png"
}

echo "==> Starting a virtual display with a tray"
exec 3>"$WORK/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
exec 3>&-
wait_for 10 test -s "$WORK/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --transparent false >"$WORK/trayer.log" 2>&1 &
PIDS+=($!)
wait_for 10 xdotool search --name '^panel$' >/dev/null || { echo "trayer did not start"; exit 1; }
sleep 1

echo "==> Preparing a temporary home with the sample pictures"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME/Pictures/Samples" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus"  # the XEmbed tray of trayer
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
cp "$SAMPLES"/*.jpg "$SAMPLES"/*.bmp "$HOME/Pictures/Samples/"
DATA="$HOME/Documents/Vorkel folder for pictures list"
mkdir -p "$DATA"
{
    printf '[category: Holiday pictures]\r\n'
    count=0
    kilobytes=0
    for picture in "$HOME/Pictures/Samples"/*.jpg; do
        count=$((count + 1))
        read -r width height < <(identify -format '%w %h\n' "$picture" | head -n1)
        bytes=$(stat -c %s "$picture")
        kilobytes=$((kilobytes + (bytes + 512) / 1024))
        id="2026-01-01 12:00:00 $count"
        printf 'file %s=%s\r\n' "$id" "$picture"
        printf 'desc %s=w%sh%ss%st2026-01-01 12:00:00#\r\n' "$id" "$width" "$height" "$bytes"
    done
    printf 'category description=n%ss%sm0#\r\n\r\n' "$count" "$kilobytes"
    printf '[category: Watched folder]\r\ndirectory 1=1\r\ncategory description=n0s0m1#\r\n\r\n'
    printf '[directory: 1]\r\ncategory description=n0s0m0#\r\ndirectory name=%s\r\n\r\n' \
        "$HOME/Pictures/Samples"
} >"$DATA/main.wpi"
printf '[common parameters]\r\nChangeEvery=9\r\nfillcolor=%s\r\n' $((0x402010)) >"$DATA/parameters.wpi"

echo "==> Starting Vorkel; screenshots:"
"$VORKEL" >"$WORK/vorkel.log" 2>&1 &
VORKEL_PID=$!
PIDS+=("$VORKEL_PID")

icon_centre() {
    xwininfo -root -tree 2>/dev/null | awk '
        /"Vorkel": \("vorkel"/ {
            split($0, parts, /\)  /); split(parts[2], geo, /[ x+]+/)
            w = geo[1]; h = geo[2]
            split(parts[2], abs, /  /); split(abs[2], pos, /\+/)
            if (w > 1 && w <= 64 && pos[2] > 0) { print pos[2] + int(w / 2), pos[3] + int(h / 2); exit 0 }
        }' | grep .
}
menu_open() {
    xwininfo -root -tree 2>/dev/null |
        awk '/\("vorkel" "Vorkel"\)/ && match($0, /\)  [0-9]+x[0-9]+/) {
                 split(substr($0, RSTART + 3, RLENGTH - 3), g, "x")
                 if (g[1] > 60 && g[1] < 400 && g[2] > 100 && g[2] < 400) found = 1
             }
             END { exit !found }'
}
# Picks the n-th item of the tray menu (separators are skipped by the keys).
tray_menu() {
    local attempt
    for attempt in 1 2 3; do
        xdotool mousemove "$ICON_X" "$ICON_Y" mousedown 3
        sleep 0.5
        xdotool mouseup 3
        wait_for 2 menu_open && break
    done
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}

wait_for 20 icon_centre >/dev/null || { echo "no tray icon appeared"; cat "$WORK/vorkel.log"; exit 1; }
read -r ICON_X ICON_Y < <(icon_centre)
shot 01-started-in-the-tray
xdotool mousemove "$ICON_X" "$ICON_Y" click 1
shot 02-window-opened-from-the-tray 2
xdotool mousemove 300 216 click 1  # the monitored folder, second in the category list
shot 03-monitoring-category 2
tray_menu 3
shot 04-picture-options
tray_menu 4
shot 05-common-options
tray_menu 2
wait_for 20 test -s "$DATA/Vorkel.bmp" || echo "    (the wallpaper was not written)"
tray_menu 5
shot 06-wallpaper-switched-and-about-box 2
echo "==> Done; Vorkel's log: $(wc -l <"$WORK/vorkel.log") lines"
