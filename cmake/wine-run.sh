#!/usr/bin/env bash
# Runs a Windows program under Wine with a private 32-bit prefix, never the user's own ~/.wine.
# The prefix lives in the build tree (WINE_PREFIX_DIR, or the current folder's .wineprefix)
# and is made once, with Mono/Gecko prompts and the crash dialog turned off.
set -euo pipefail

prefix=${WINE_PREFIX_DIR:-$PWD/.wineprefix}
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;${WINEDLLOVERRIDES:-}"

if [ ! -f "$prefix/.ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    # One maker at a time: parallel tests may all find the prefix missing.
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
        rm -rf "$prefix"
        wineboot --init >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -w
        touch "$prefix/.ready"
    fi
    flock -u 9
    exec 9>&-
fi

# Start the server detached from this test's pipes: a server started by the first
# test would otherwise hold that test's output open for as long as it lives.
wineserver -p5 </dev/null >/dev/null 2>&1 || true

exec wine "$@"
