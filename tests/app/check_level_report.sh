#!/usr/bin/env bash
# tools/level-report on two levels and two seeds: the table has a row per level with its outcome
# counts (level 0 is won with every seed) and the chart is a PNG; without matplotlib the tool
# says which package is missing and plays nothing.
#   check_level_report.sh REPO BUILD_DIR
set -u
repo="$1" build="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-level-report-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$repo/tests/install/png_size.sh"

"$repo/tools/level-report" "$build" --levels 0:1 --seeds 2 --max-seconds 300 --jobs 2 \
  --out "$work/out" 2>"$work/progress" || fail "the report failed: $(cat "$work/progress")"
table="$work/out/level-report.md"
[ -r "$table" ] || fail "no table written"
grep -qE '^\| 0 \| 2 \| 0 \| 0 \| 0 \| 100 % \|' "$table" || fail "level 0 is not two wins: $(cat "$table")"
grep -qE '^\| 1 \| [0-2] \| [0-2] \| [0-2] \| 0 \|' "$table" || fail "no row for level 1: $(cat "$table")"
[ "$(grep -c '^| ' "$table")" -eq 3 ] || fail "the table should hold a header and two levels"
grep -q "4/6 runs" "$work/progress" || fail "no progress shown: $(cat "$work/progress")"
read -r w h <<<"$(png_size "$work/out/level-report.png")"
[ -n "${w:-}" ] && [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "the chart is not a PNG"

# A matplotlib that cannot be imported stands in for a machine without the package.
mkdir -p "$work/nomatplotlib/matplotlib"
echo 'raise ImportError("no matplotlib here")' >"$work/nomatplotlib/matplotlib/__init__.py"
PYTHONPATH="$work/nomatplotlib" "$repo/tools/level-report" "$build" --levels 0:0 --seeds 1 \
  --out "$work/none" 2>"$work/missing"
code=$?
[ "$code" -eq 1 ] || fail "without matplotlib the exit code is $code, not 1"
grep -q "python3-matplotlib" "$work/missing" || fail "the message does not name the package: $(cat "$work/missing")"
[ ! -e "$work/none/level-report.md" ] || fail "battles were played without a way to chart them"
PYTHONPATH="$work/nomatplotlib" "$repo/tools/level-report" "$build" --levels 0:0 --seeds 1 \
  --no-chart --out "$work/tableonly" 2>/dev/null || fail "--no-chart needs no matplotlib"
[ -r "$work/tableonly/level-report.md" ] && [ ! -e "$work/tableonly/level-report.png" ] ||
  fail "--no-chart should write the table alone"
echo "level report checks held"
