#!/usr/bin/env bash
# The portable archive holds the two programs and a README in Russian (how to start, where files
# go, how to remove it). The Windows installer under Wine: it installs silently for the machine, with both programs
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

zip="${msi%.msi}.zip"
readme=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read("README.txt").decode("utf-8-sig"))' "$zip" 2>/dev/null) ||
  fail "$zip holds no README.txt"
# Each list is read whole before it is searched: grep -q stops at the first match, and the
# writer of a pipe it left would fail on the closed pipe, failing the check under pipefail.
readme=$(tr -d '\r' <<<"$readme")
for heading in "Как запустить" "Куда идут файлы" "Как удалить"; do
  grep -qx "$heading" <<<"$readme" || fail "the zip's README has no part «$heading»"
done
listing=$(python3 -m zipfile -l "$zip")
for program in mexico.exe mexico-cli.exe; do
  grep -q "^$program " <<<"$listing" || fail "the zip holds no $program"
done
echo "the zip: both programs and a README in Russian"

[ -z "$(ours)" ] || fail "the prefix holds the program before installing: $(ours)"
wine msiexec /i "$msi" /qn || fail "msiexec /i failed with $?"
folder="$drive/Program Files/Mexico"
for program in mexico.exe mexico-cli.exe; do
  [ -f "$folder/$program" ] || fail "$program is not in Program Files\\Mexico"
  texts=$(strings -el "$folder/$program")
  grep -qx "$version" <<<"$texts" || fail "$program carries no version $version"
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
