#!/usr/bin/env bash
# Installs what is missing, checks the format of the C++ files (fails fast, listing them), builds
# everything into build/, runs every test with ctest, then builds and runs the core tests under the
# address and undefined-behaviour sanitizers (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

vorkel_install_missing "${VORKEL_BUILD_PACKAGES[@]}" "${VORKEL_TEST_PACKAGES[@]}" \
  "${VORKEL_DESKTOP_PACKAGES[@]}"
vorkel_ccache_env
jobs="$(nproc)"

echo "==> Checking the format of the C++ files"
scripts/check-format.sh

echo "==> Configuring and building build/ (all parts, warnings as errors)"
cmake --preset dev -DVORKEL_WERROR=ON >/dev/null
cmake --build --preset dev -j "$jobs"

echo "==> Running every test (build/)"
# The heavy desktops run from scripts/test-heavy-desktops.sh only.
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900 -LE heavy_desktops

echo "==> Building the core tests under address+undefined sanitizers (build-asan/)"
cmake --preset asan -DVORKEL_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"

echo "==> Running the core tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1800

echo "==> All tests passed."
