#!/usr/bin/env bash
# Installs what is missing, builds Vorkel into build/ and starts it on your desktop.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}"
vorkel_ccache_env

echo "==> Building Vorkel (build/)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target vorkel vorkel-compose

echo "==> Starting Vorkel"
exec ./build/src/gui/vorkel "$@"
