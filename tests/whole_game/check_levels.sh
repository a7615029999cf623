#!/usr/bin/env bash
# Plays every level FIRST..LAST with seeds 1, 2 and 3 headless with the built-in player, each in a
# fresh data folder, and checks each summary: exit 0, no engine errors, never "stuck"; level 0 is
# won with every seed; on levels without waves (31 and up) the enemy base has lost hit points.
# With GOLDEN, each summary (wallMs left out) must also equal its line in that file.
# Prints one line per run, then the outcome table.
#   check_levels.sh HOUSEGUARD FIRST LAST MAX_SECONDS [GOLDEN]
set -u
game="$1" first="$2" last="$3" seconds="$4" golden="${5:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-levels-XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL level $1 seed $2: $3"; failures=$((failures + 1)); }
field() { sed -n "s/.*\"$1\":\(\"\{0,1\}\)\([^\",}]*\).*/\2/p" <<<"$2"; }
without_wall() { sed 's/,"wallMs":[0-9]*//' <<<"$1"; }

if [ -n "$golden" ] && [ ! -r "$golden" ]; then
  echo "FAIL: golden summaries $golden cannot be read"
  exit 1
fi

declare -A table
for level in $(seq "$first" "$last"); do
  for seed in 1 2 3; do
    dir="$work/$level-$seed"
    line="$("$game" --headless --autoplay --level "$level" --seed "$seed" --max-seconds "$seconds" \
              --data-dir "$dir" 2>/dev/null)"
    code=$?
    echo "$line"
    outcome="$(field outcome "$line")"
    table[$level]="${table[$level]:-} ${outcome:-none}"
    [ "$code" -eq 0 ] || { fail "$level" "$seed" "exit code $code"; continue; }
    [ "$(field errors "$line")" = "0" ] || fail "$level" "$seed" "engine errors"
    case "$outcome" in win|fail|timeout) ;; *) fail "$level" "$seed" "outcome ${outcome:-missing}";; esac
    [ "$level" -ne 0 ] || [ "$outcome" = "win" ] || fail "$level" "$seed" "level 0 not won"
    if [ "$level" -ge 31 ]; then
      hp="$(field enemyBaseHp "$line")"
      full="$("$game" --headless --level "$level" --seed "$seed" --max-seconds 0.02 --data-dir "$dir-full" \
                2>/dev/null | sed -n 's/.*"enemyBaseHp":\([-0-9]*\).*/\1/p')"
      [ -n "$hp" ] && [ -n "$full" ] && [ "$hp" -lt "$full" ] || fail "$level" "$seed" "enemy base untouched ($hp of $full)"
    fi
    if [ -n "$golden" ]; then
      want="$(grep -F "{\"level\":$level,\"seed\":$seed," "$golden")"
      got="$(without_wall "$line")"
      [ "$got" = "$want" ] || fail "$level" "$seed" "summary differs from the golden file
  want: ${want:-(no line)}
  got:  $got"
    fi
  done
done

echo
echo "level | seed 1 | seed 2 | seed 3"
for level in $(seq "$first" "$last"); do
  read -r a b c <<<"${table[$level]}"
  echo "$level | $a | $b | $c"
done
[ "$failures" -eq 0 ] || { echo "$failures failed runs"; exit 1; }
echo "all runs held"
