#!/usr/bin/env bash
# A teacher's grading batch through the tools scripts use: 200 students' timetables with ids,
# some refused, run by mexico-cli --jsonl and read back with jq and with
# pandas.read_json(lines=True); every id must come back once, with its total or its error code.
# The same batch with --fields bestTotal,pairs, read by both, must agree with the full lines.
# Installs jq and python3-pandas when missing (heavy, so CI runs this, not the README's test).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
EXTRA_PACKAGES="jq python3-pandas" "$root/scripts/setup.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 200); do
  id=$(printf 's%03d' "$i")
  if [ $((i % 10)) -eq 0 ]; then
    printf '{"id": "%s", "ma": [1, "x"], "am": [3, 4]}\n' "$id"          # refused: a cell is not a number
  else
    printf '{"id": "%s", "ma": [18.5, 19, %d], "am": [7.5, 10.5, 22]}\n' "$id" $((20 + i % 3))
  fi
done >"$work/grading.jsonl"
status=0
"$build/cli/mexico-cli" --jsonl "$work/grading.jsonl" >"$work/results.jsonl" || status=$?
[ "$status" -eq 1 ] || { echo "the batch with refused lines exited $status, not 1"; exit 1; }

# jq: every id once, in order; totals for the accepted, codes for the refused.
[ "$(jq -r .id "$work/results.jsonl" | tr '\n' ' ')" = "$(seq -f 's%03g' 1 200 | tr '\n' ' ')" ] ||
  { echo "jq: the ids do not come back in order"; exit 1; }
[ "$(jq -r 'select(.code == "cell_not_a_number") | .id' "$work/results.jsonl" | wc -l)" -eq 20 ] ||
  { echo "jq: not 20 refused lines"; exit 1; }
[ "$(jq -r 'select(.bestTotal != null) | .bestTotal | type' "$work/results.jsonl" | sort -u)" = "number" ] ||
  { echo "jq: totals are not numbers"; exit 1; }
echo "jq: 200 ids back in order, 180 totals, 20 refusals"

/usr/bin/python3 - "$work/results.jsonl" <<'PY'  # Debian's, which has python3-pandas
import sys
import pandas as pd
results = pd.read_json(sys.argv[1], lines=True, dtype={"id": str})
assert len(results) == 200, len(results)
assert list(results["id"]) == [f"s{i:03d}" for i in range(1, 201)]
graded = results[results["code"].isna()]
assert len(graded) == 180 and (graded["schemaVersion"] == 1).all()
assert (graded["bestTotal"] == graded["smallestTotal"]).all()
refused = results[results["code"] == "cell_not_a_number"]
assert list(refused["id"]) == [f"s{i:03d}" for i in range(10, 201, 10)]
assert all(cell["flight"] == "ma2" for cell in refused["cell"])
print(f"pandas: {len(results)} rows, {len(graded)} graded, {len(refused)} refused, ids joined")
PY

# Only the keys a grading script reads: the same answers, in fewer bytes.
status=0
"$build/cli/mexico-cli" --jsonl "$work/grading.jsonl" --fields bestTotal,pairs >"$work/few.jsonl" || status=$?
[ "$status" -eq 1 ] || { echo "the --fields batch with refused lines exited $status, not 1"; exit 1; }
[ "$(jq -c 'if .code then . else {bestTotal, id, line, pairs, schemaVersion} end' "$work/results.jsonl")" = \
  "$(jq -c 'if .code then . else {bestTotal, id, line, pairs, schemaVersion} end' "$work/few.jsonl")" ] ||
  { echo "jq: the --fields lines differ from the full lines"; exit 1; }
[ "$(jq -c 'select(.code == null) | keys' "$work/few.jsonl" | sort -u)" = '["bestTotal","id","line","pairs","schemaVersion"]' ] ||
  { echo "jq: --fields bestTotal,pairs wrote other keys"; exit 1; }
echo "jq: --fields bestTotal,pairs gives the full lines' totals, pairs and errors"

/usr/bin/python3 - "$work/results.jsonl" "$work/few.jsonl" <<'PY'
import sys
import pandas as pd
full = pd.read_json(sys.argv[1], lines=True, dtype={"id": str})
few = pd.read_json(sys.argv[2], lines=True, dtype={"id": str})
assert list(few["id"]) == list(full["id"])
assert set(few.columns) == {"bestTotal", "id", "line", "pairs", "schemaVersion", "code", "error", "cell"}, few.columns
for key in ["line", "bestTotal", "pairs", "code", "error", "cell"]:
    assert few[key].equals(full[key]), key
assert few["code"].isna().sum() == 180
print(f"pandas: {len(few)} rows with --fields bestTotal,pairs, equal to the full lines'")
PY
echo "scripting round trip: 4 passed, 0 failed"
