#!/usr/bin/env bash
# Draws the README's screenshots: the title, a battle in full swing, a result screen and the
# upgrade screen, in English and in Chinese, into docs/screenshots/NAME-LANG.png (1280 x 720).
# Each language is one headless scenario script, run in a fresh data folder, whose `screenshot`
# command draws the screen it has reached with the same off-screen renderer as --screenshot, so
# no display is needed and the pictures are the same on every machine.
#   docs/make-screenshots.sh [BUILD_DIR]     (default: build/; build the game first)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
game="$build/houseguard"
out="$here/screenshots"
[ -x "$game" ] || { echo "make-screenshots: no program at $game; build the game first" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-screenshots-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The screens of one language; $1 the language id, $2 the file suffix.
script_for() {
  local shot="$out" lang="$2"
  cat <<EOF
# A player some way into the game: levels open up to 7, a few hero upgrades, crystals to spend.
pref levelPassed int 7
pref cystalnum int 9
pref hero0state string "3_2_2"
pref upgradeTipShown int 1
load MainMenu
frames 90
screenshot $shot/title-$lang.png
# Level 6 after 90 s with the built-in player.
seed 3
level 6
autoplay on
wait 90
screenshot $shot/battle-$lang.png
# Level 1 played to its win, then the result screen once it has settled.
seed 1
level 1
wait 150
expect isWin == true
autoplay off
frames 60
screenshot $shot/result-$lang.png
# From the result screen to the upgrade screen.
click PanelGameOver/btnleft
frames 30
expect active:PanelUpgrade == true
screenshot $shot/upgrade-$lang.png
EOF
}

for entry in "0 en" "6 zh"; do
  read -r id suffix <<<"$entry"
  script_for "$id" "$suffix" >"$work/$suffix.hgs"
  echo "make-screenshots: language $id ($suffix)"
  "$game" --headless --script "$work/$suffix.hgs" --lang "$id" --data-dir "$work/data-$suffix" --seed 1
done
ls -1 "$out"/*.png
