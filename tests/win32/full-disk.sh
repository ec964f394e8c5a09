#!/usr/bin/env bash
# A save onto a full disk under Wine: the Windows save path (flush, then ReplaceFileW or
# MoveFileExW) fails with the reason in Russian, leaves the old file whole and no temporary file.
# Needs to mount a small tmpfs (root, and a machine that allows it); skipped (77) otherwise.
# Usage: full-disk.sh mexico-cli.exe
set -euo pipefail
cli_exe="$1"
[ "$(id -u)" -eq 0 ] || exit 77
disk=$(mktemp -d)
mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null || { rmdir "$disk"; exit 77; }
trap 'umount "$disk"; rmdir "$disk"' EXIT
echo old > "$disk/results.txt"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
status=0
said=$(wine "$cli_exe" -o "Z:${disk//\//\\}\\results.txt" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || { echo "exit status $status, not 2: $said" >&2; exit 1; }
[[ "$said" == *"на диске нет места"* ]] || { echo "the reason is not the full disk: $said" >&2; exit 1; }
[ "$(cat "$disk/results.txt")" = old ] || { echo "the old file changed" >&2; exit 1; }
[ "$(ls "$disk" | sort | tr '\n' ' ')" = "filler results.txt " ] || { echo "left behind: $(ls "$disk")" >&2; exit 1; }
echo "A save onto a full disk under Wine says so and keeps the old file whole"
