#!/usr/bin/env bash
# The Windows installer under Wine: it installs silently for the machine, with both programs
# (each carrying its version information), a Start-menu shortcut and an entry in the installed
# programs with version and publisher; the installed window starts; and uninstalling leaves no
# file of the program in the Wine prefix.
# Usage (WINEPREFIX set, under xvfb-run): install.sh mexico-VERSION-x64.msi VERSION
set -euo pipefail
msi="$1"
version="$2"
export WINEDLLOVERRIDES="winemenubuilder.exe=d" # Wine itself writes nothing outside the prefix
drive="$WINEPREFIX/drive_c"
fail() { echo "install: $*" >&2; exit 1; }
ours() { find "$drive" \( -iname 'mexico*.exe' -o -iname 'Mexico City*.lnk' -o -path '*/Program Files/Mexico' \) 2>/dev/null; }

[ -z "$(ours)" ] || fail "the prefix holds the program before installing: $(ours)"
wine msiexec /i "$msi" /qn || fail "msiexec /i failed with $?"
folder="$drive/Program Files/Mexico"
for program in mexico.exe mexico-cli.exe; do
  [ -f "$folder/$program" ] || fail "$program is not in Program Files\\Mexico"
  strings -el "$folder/$program" | grep -qx "$version" || fail "$program carries no version $version"
done
[ -n "$(find "$drive" -name 'Mexico City - Acapulco crew pairing.lnk')" ] || fail "no Start-menu shortcut"
entry=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r')
grep -q "DisplayName.*Mexico City - Acapulco crew pairing" <<<"$entry" || fail "no entry in the installed programs"
grep -q "DisplayVersion.*$version" <<<"$entry" || fail "the installed programs' entry has no version $version"
grep -q "Publisher.*The Mexico-Acapulco shuttle scheduling team" <<<"$entry" || fail "the entry names no publisher"
echo "installed: both programs, their version, the shortcut and the uninstall entry"

wine explorer /desktop=mexico,1280x900 "$folder/mexico.exe" >/dev/null 2>&1 &
program=$!
timeout 120 xdotool search --sync --name '^Расписание$' >/dev/null 2>&1 || fail "the installed window did not open"
kill $program 2>/dev/null || true
wineserver -k 2>/dev/null || true
echo "the installed window opens"

wine msiexec /x "$msi" /qn || fail "msiexec /x failed with $?"
[ -z "$(ours)" ] || fail "uninstalling left $(ours)"
echo "uninstalled: no file of the program left"
