#!/usr/bin/env bash
# Builds PdxSetup.exe with the sample payload, runs it under Wine (inside a virtual display
# when there is none) and shows what the sample update tool reported.
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-deps.sh
# A build folder of its own, with the sample payload, so that the one test.sh uses keeps its settings.
build=${BUILD_DIR:-build-run}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake -DPDX_PAYLOAD_DIR= >/dev/null
cmake --build "$build" -j "$(nproc)" --target PdxSetup

export WINE_PREFIX_DIR=$PWD/$build/.wineprefix
wine_temp=$(cmake/wine-run.sh cmd /c echo %TEMP% | tr -d '\r')
report="$(WINEPREFIX=$WINE_PREFIX_DIR WINEDEBUG=-all winepath -u "$wine_temp")/PdxUpdater report.txt"
rm -f "$report"
# The next run may have another display: let this one's Wine session end first.
WINEPREFIX=$WINE_PREFIX_DIR wineserver -w

echo "Running $build/setup/PdxSetup/PdxSetup.exe under Wine"
# Wine's session ends before the display goes away.
run_setup='status=0; cmake/wine-run.sh "$0" || status=$?; WINEPREFIX=$WINE_PREFIX_DIR wineserver -w; exit $status'
status=0
if [ -n "${DISPLAY:-}" ]; then
    bash -c "$run_setup" "$build/setup/PdxSetup/PdxSetup.exe" || status=$?
else
    xvfb-run -a bash -c "$run_setup" "$build/setup/PdxSetup/PdxSetup.exe" || status=$?
fi
echo "PdxSetup.exe ended with exit code $status"

if [ ! -f "$report" ]; then
    echo "The update tool wrote no report ($report)" >&2
    exit 1
fi
echo "The sample update tool reported ($wine_temp\\PdxUpdater report.txt):"
sed 's/\r$//; s/^/    /' "$report"
