#!/usr/bin/env bash
# The heavy real desktops (ctest label heavy_desktops, not part of ./test.sh): KDE Plasma, GNOME
# Shell and Cinnamon. Installs them when missing (about 1.3 GB without recommends), builds the
# desktop tests and runs them, as root, with /run/systemd hidden in a mount namespace of their own
# (GNOME and Cinnamon would otherwise talk to the machine's logind). Arguments go to ctest, e.g. -V
# to see the timings.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

if [ "$(id -u)" -ne 0 ]; then
  echo "scripts/test-heavy-desktops.sh runs as root (a mount namespace, Xorg's dummy driver)" >&2
  exit 1
fi
vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}" "${VORKEL_TEST_PACKAGES[@]}" \
  "${VORKEL_DESKTOP_PACKAGES[@]}" "${VORKEL_HEAVY_DESKTOP_PACKAGES[@]}"
vorkel_ccache_env

echo "==> Building the desktop tests (build/)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target test_real_desktops

echo "==> Running the heavy desktops"
# shellcheck disable=SC2016
exec unshare -m sh -c 'if [ -d /run/systemd ]; then mount -t tmpfs none /run/systemd; fi
  exec ctest --test-dir build -L heavy_desktops --output-on-failure --timeout 600 "$@"' sh "$@"
