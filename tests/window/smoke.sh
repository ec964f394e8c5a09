#!/usr/bin/env bash
# Starts the program on the X server in $DISPLAY and checks that its window appears with the
# fonts it asks for. Run it under xvfb-run.
set -euo pipefail
program="$1"

family=$(fc-match -f '%{family}' 'Liberation Sans')
[ "$family" = "Liberation Sans" ] || { echo "font Liberation Sans is missing (got $family)"; exit 1; }
fc-list :lang=ru family | grep -q . || { echo "no font with Cyrillic letters"; exit 1; }

unset QT_QPA_PLATFORM
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  if xwininfo -root -tree | grep -q '"Расписание": ("mexico"'; then
    kill -0 $pid
    echo "window shown"
    exit 0
  fi
  kill -0 $pid 2>/dev/null || { echo "the program ended before showing its window"; exit 1; }
  sleep 0.1
done
echo "no window within 10 seconds"
exit 1
