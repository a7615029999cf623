#!/usr/bin/env bash
# Rewrites the golden battle summaries on purpose, after a change of game behaviour: levels -1..30
# for 300 game seconds and 31..59 for 90, seeds 1..3, built-in player, wallMs left out.
#   tests/whole_game/update_golden.sh [HOUSEGUARD]     (default: build/houseguard)
# Commit the diff of golden_summaries.jsonl with the change and say why it changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="${1:-$here/../../build/houseguard}"
out="$here/golden_summaries.jsonl"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-golden-XXXXXX")"
trap 'rm -rf "$work"' EXIT

run() {  # LEVEL SEED SECONDS
  "$game" --headless --autoplay --level "$1" --seed "$2" --max-seconds "$3" \
    --data-dir "$work/$1-$2" 2>/dev/null | sed 's/,"wallMs":[0-9]*//' > "$work/$1-$2.line"
}
export -f run
export game work
jobs="$(nproc 2>/dev/null || echo 2)"
{ for l in $(seq -1 30); do for s in 1 2 3; do echo "$l $s 300"; done; done
  for l in $(seq 31 59); do for s in 1 2 3; do echo "$l $s 90"; done; done; } |
  xargs -P "$jobs" -n 3 bash -c 'run "$@"' _
: > "$out"
for l in $(seq -1 59); do for s in 1 2 3; do cat "$work/$l-$s.line" >> "$out"; done; done
echo "wrote $(wc -l < "$out") summaries to $out"
