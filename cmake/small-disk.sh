#!/bin/sh
# Mounts (or, with "umount", removes) a small filesystem for a test that writes onto a full disk.
# Needs root; without it, or when mounting fails, the test finds no marker and skips.
dir=$2
if [ "$1" = umount ]; then
    mountpoint -q "$dir" && umount -l "$dir"
    rmdir "$dir" 2>/dev/null
    exit 0
fi
mkdir -p "$dir"
if [ "$(id -u)" != 0 ]; then
    echo "not root: no small filesystem for the full-disk test"
    exit 0
fi
mountpoint -q "$dir" || mount -t tmpfs -o size=64k tmpfs "$dir" || {
    echo "mount failed: no small filesystem for the full-disk test"
    exit 0
}
touch "$dir/.mounted"
