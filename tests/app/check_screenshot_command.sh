#!/usr/bin/env bash
# The scenario command `screenshot FILE` draws the screens a script reaches to 1280 x 720 PNGs
# without a display, as --screenshot does: the title, then a battle; a file that cannot be
# written is a script error that names it.
#   check_screenshot_command.sh HOUSEGUARD REPO
set -u
game="$1" repo="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-screenshot-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$repo/tests/install/png_size.sh"

cat >"$work/shots.hgs" <<SCRIPT
load MainMenu
frames 30
screenshot $work/title.png
level 0
frames 30
screenshot $work/battle.png
expect scene == "Game"
SCRIPT
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --script "$work/shots.hgs" --seed 1 \
  2>"$work/err" || fail "the script failed: $(cat "$work/err")"
for shot in title battle; do
  [ "$(png_size "$work/$shot.png")" = "1280 720" ] || fail "$shot.png is not a 1280 x 720 PNG"
done
cmp -s "$work/title.png" "$work/battle.png" && fail "the title and the battle look the same"

printf 'load MainMenu\nscreenshot %s/no/such/folder/x.png\n' "$work" >"$work/bad.hgs"
"$game" --headless --script "$work/bad.hgs" --seed 1 2>"$work/bad.err"
code=$?
[ "$code" -eq 2 ] || fail "an unwritable screenshot gives exit code $code, not 2"
grep -q "bad.hgs:2: screenshot" "$work/bad.err" || fail "the error does not name the line: $(cat "$work/bad.err")"
echo "screenshot command checks held"
