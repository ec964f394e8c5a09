#!/usr/bin/env bash
# Runs the window's monkey tests on a real X server while a screen-reader client reads the
# window's accessibility tree over AT-SPI throughout: usage
#   accessibility_monkey.sh <window_tests> [steps] [seeds...]
# Each seed is one run of the random actions (after the crash sequence once); any crash, sanitizer
# report or failed check fails the whole run, and so does a client that read nothing.
set -euo pipefail
tests="$1"
steps="${2:-600}"
shift $(( $# >= 2 ? 2 : $# ))
seeds=("${@:-16}")
here="$(cd "$(dirname "$0")" && pwd)"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The D-Bus library keeps its connection's memory to the end; leaks of the program's own stay fatal.
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp:print_suppressions=0"

run_one() { # filter seed
  xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" dbus-run-session -- bash -c '
    set -u
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8
    /usr/bin/python3 "$0/atspi_poll.py" & poller=$!
    MEXICO_MONKEY_STEPS="$3" MEXICO_MONKEY_SEED="$4" MEXICO_MONKEY_PAUSE_MS=${MEXICO_MONKEY_PAUSE_MS:-10} "$1" --gtest_filter="$2"; rc=$?
    kill -TERM $poller; wait $poller || rc=1
    exit $rc' "$here" "$tests" "$1" "$steps" "$2" 2> >(grep -v "Failed to set fd limit" >&2)
}

run_one 'MonkeyTest.ReportedCrashSequence' 0
for seed in "${seeds[@]}"; do
  echo "accessibility_monkey: seed $seed, $steps steps"
  run_one 'MonkeyTest.RandomActionsAroundThePlanner' "$seed"
done
echo "accessibility_monkey: passed"
