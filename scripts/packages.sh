# Debian packages, by purpose. Sourced by run.sh, test.sh and bench/run.sh.
VORKEL_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev
  libjpeg62-turbo-dev libspng-dev libisal-dev libwebp-dev libheif-dev libtiff-dev libgif-dev
  libglib2.0-dev libxcb1-dev libxcb-randr0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
)
VORKEL_RUN_PACKAGES=(
  xvfb xauth trayer xdotool imagemagick x11-utils
)
VORKEL_TEST_PACKAGES=(
  xvfb xauth trayer xdotool x11-utils imagemagick dbus dbus-x11 libglib2.0-bin xfconf
  gsettings-desktop-schemas
  clang libclang-rt-14-dev clang-format-14 python3
)
# The light real desktops that tests/desktops runs against (ctest label light_desktops); Xorg's
# dummy driver gives XFCE two monitors with outputs of their own.
VORKEL_DESKTOP_PACKAGES=(
  xfdesktop4 xfconf pcmanfm pcmanfm-qt caja libglib2.0-bin sway swaybg grim qt6-wayland
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)
# The heavy real desktops, for scripts/test-heavy-desktops.sh only (ctest label heavy_desktops).
VORKEL_HEAVY_DESKTOP_PACKAGES=(
  plasma-desktop plasma-workspace kactivitymanagerd openbox gnome-shell cinnamon cinnamon-session
  dconf-service xdotool
)
# bench/control.sh: gdbus for the plain bus client, a bus of its own, XTest for the timed click.
VORKEL_BENCH_PACKAGES=(
  graphicsmagick libvips-tools libvips-dev imagemagick hyperfine libjpeg-turbo-progs
  libglib2.0-bin dbus libxcb-xtest0-dev
)

# Installs whichever of the named packages are missing (as root, or through sudo).
vorkel_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "==> All needed packages are installed."
    return 0
  fi
  echo "==> Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vorkel_ccache_env() {
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
}
