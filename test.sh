#!/usr/bin/env bash
# Builds everything and runs every test under Wine (inside a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
    ctest --output-on-failure -j "$(nproc)" "$@"
else
    xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j "$(nproc)" "$@"
fi
