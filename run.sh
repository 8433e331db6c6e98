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
source scripts/virtual_desktop.sh
trap vd_cleanup EXIT

shot() {
    sleep "${2:-1}"
    import -window root "$DEMO/$1.png"
    echo "    $DEMO/$1.png"
}

echo "==> Starting a virtual display with a tray"
vd_start 1280x800x24 || exit 1

echo "==> Preparing a temporary home with the sample pictures"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME/Pictures/Samples" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
vd_plain_session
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

# Picks the n-th item of the tray menu (separators are skipped by the keys).
# Chooses the tray menu's item $1 (1: Open Vorkel, 2: Switch NOW!, 3: Previous wallpaper,
# 4: Pause changes, 5: Picture Options, 6: Common Options, 7: About) by the keyboard.
tray_menu() {
    vd_pop_tray_menu "$ICON_X" "$ICON_Y" || echo "    (the tray menu did not open)"
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}

vd_wait_for 20 vd_tray_icon_centre >/dev/null || { echo "no tray icon appeared"; cat "$WORK/vorkel.log"; exit 1; }
read -r ICON_X ICON_Y < <(vd_tray_icon_centre)
shot 01-started-in-the-tray
xdotool mousemove "$ICON_X" "$ICON_Y" click 1
shot 02-window-opened-from-the-tray 2
xdotool mousemove 300 216 click 1  # the monitored folder, second in the category list
shot 03-monitoring-category 2
tray_menu 5
shot 04-picture-options
tray_menu 6
shot 05-common-options
tray_menu 2
vd_wait_for 20 test -s "$DATA/Vorkel.bmp" || echo "    (the wallpaper was not written)"
tray_menu 7
shot 06-wallpaper-switched-and-about-box 2
xdotool key Escape
tray_menu 1                                       # "Open Vorkel"
sleep 1
xdotool mousemove 260 196 click 1                 # the first category
sleep 1
xdotool mousemove 480 225 click 1                 # its first picture
sleep 1
xdotool mousemove 277 150 click 1                 # tbPreviewWall: preview mode
shot 07-preview-mode 2
xdotool mousemove 325 150 click 1                 # tbMini: the compact window
shot 08-compact-window-over-the-preview 2
xdotool mousemove 46 57 click 1                   # pmArrange: "No Stretch"
sleep 0.5
xdotool key Down Down Down Down Down Return
xdotool mousemove 97 57 click 1                   # pmTurn: "turn right 90"
sleep 0.5
xdotool key Down Down Down Return
shot 09-compact-window-options-turned 2
xdotool mousemove 640 500 click 1                 # a click on the preview hides the window
shot 10-full-screen-preview 2
echo "==> Done; Vorkel's log: $(wc -l <"$WORK/vorkel.log") lines"
