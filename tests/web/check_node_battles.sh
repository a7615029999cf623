#!/usr/bin/env bash
# Plays levels FIRST..LAST with seeds 1, 2 and 3 headless in the web build under node for at most
# MAX_SECONDS game seconds (as the golden file was made), each in a fresh data folder, and compares each summary (wallMs left out) with its native line in GOLDEN.
# Prints every run that differs and the count that match; exits 1 when any differs, unless
# --count-only is given (for a report over levels whose long battles may differ through the
# math library).
#   check_node_battles.sh BUILD_WEB_DIR GOLDEN FIRST LAST MAX_SECONDS [--count-only]
set -u
web="$1" golden="$2" first="$3" last="$4" seconds="$5" mode="${6:-}"
[ -f "$web/houseguard_node.js" ] || { echo "FAIL: no $web/houseguard_node.js (scripts/build-web.sh builds it)"; exit 1; }
[ -r "$golden" ] || { echo "FAIL: golden summaries $golden cannot be read"; exit 1; }
command -v node >/dev/null || { echo "FAIL: node is missing"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-node-battles-XXXXXX")"
trap 'rm -rf "$work"' EXIT
matched=0 runs=0
for level in $(seq "$first" "$last"); do
  for seed in 1 2 3; do
    runs=$((runs + 1))
    line="$(HOUSEGUARD_ASSETS="$web/web-assets" LC_ALL=C node --no-experimental-fetch \
      "$web/houseguard_node.js" --headless --autoplay --level "$level" --seed "$seed" \
      --max-seconds "$seconds" --data-dir "$work/$level-$seed" 2>/dev/null | sed 's/,"wallMs":[0-9]*//')"
    want="$(grep -F "{\"level\":$level,\"seed\":$seed," "$golden")"
    if [ "$line" = "$want" ]; then
      matched=$((matched + 1))
    else
      echo "differs: level $level seed $seed"
      echo "  web:    $line"
      echo "  native: $want"
    fi
  done
done
echo "$matched of $runs web battles match the native summaries (levels $first..$last, seeds 1..3)"
[ "$mode" = "--count-only" ] || [ "$matched" -eq "$runs" ]
