#!/usr/bin/env bash
# Builds the Debian packages, installs them as a user would (apt-get install ./…deb), runs the
# installed mexico-cli on the default timetable and the installed mexico under Xvfb with the
# keyboard-only smoke test, checks the manual page and the menu entry, and removes them again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

"$root/scripts/package.sh"
packages=("$root"/build-package/mexico-cli_*.deb "$root"/build-package/mexico_*.deb)
trap '$sudo apt-get remove -y -qq mexico mexico-cli >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${packages[@]}" >/dev/null

echo "installed: $(/usr/bin/mexico-cli --version), $(/usr/bin/mexico --version)"
/usr/bin/mexico-cli | grep -q '2010=33 часа(ов)' || { echo "installed mexico-cli gave no default results"; exit 1; }
test -f /usr/share/man/man1/mexico-cli.1.gz && test -f /usr/share/man/man1/mexico.1.gz
if command -v man >/dev/null; then man -w mexico-cli >/dev/null; fi
test -f /usr/share/applications/ru.shuttle.Mexico.desktop
test -f /usr/share/icons/hicolor/scalable/apps/ru.shuttle.Mexico.svg
# The command line's completion offers its options, and its manual page has the sections beyond --help.
bash -c 'source /usr/share/bash-completion/completions/mexico-cli && COMP_WORDS=(mexico-cli --form) COMP_CWORD=1 &&
         _mexico_cli && [ "${COMPREPLY[*]}" = "--format" ]' || { echo "no completion of mexico-cli's options"; exit 1; }
bash -c 'source /usr/share/bash-completion/completions/mexico-cli && COMP_WORDS=(mexico-cli --jsonl --fields bestTotal,pa) &&
         COMP_CWORD=3 && _mexico_cli && [ "${COMPREPLY[*]}" = "bestTotal,pairs" ]' ||
  { echo "no completion of mexico-cli's result keys after --fields"; exit 1; }
for section in "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
  zcat /usr/share/man/man1/mexico-cli.1.gz | grep -q "^\.SH \"\?$section" || { echo "manual page without $section"; exit 1; }
done
xvfb-run --auto-servernum "$root/tests/window/smoke.sh" /usr/bin/mexico

DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq mexico mexico-cli >/dev/null
trap - EXIT
if [ -e /usr/bin/mexico ] || [ -e /usr/bin/mexico-cli ]; then
  echo "the packages left their programs behind"
  exit 1
fi
echo "packages installed, used and removed"
