#!/usr/bin/env bash
# The CI guard of the window's speed: runs window_bench (offscreen, in process) and fails only
# when a guarded median passes two 60 Hz frames (33 ms) and ten times the smallest window's
# repaint measured in the same run, loose enough for a shared machine whose speed drifts by a
# third. Guarded: Start at fifteen flights until the total has painted, and the window thread's
# share of an edit with the planner panel open. Usage: window_speed_guard.sh WINDOW_BENCH
set -euo pipefail
bench="$1"
out="$(QT_QPA_PLATFORM=offscreen "$bench" 2>/dev/null | grep '^BM_')"
echo "$out"
median() { echo "$out" | grep "^$1/" | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }
floor="$(median BM_MinimalWindowRepaint)"
failed=0
for family in BM_StartFifteenFlights BM_EditPlannerOpen; do
  value="$(median "$family")"
  verdict="$(awk -v v="$value" -v f="$floor" 'BEGIN { r = v / f; printf "%s %.1f ms, %.0fx the minimal window (%.3f ms)", (v > 33 && r > 10 ? "FAIL" : "ok  "), v, r, f }')"
  echo "$verdict: $family"
  case "$verdict" in FAIL*) failed=1 ;; esac
done
exit "$failed"
