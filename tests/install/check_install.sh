#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr and checks the installed game: run from
# another folder with its own data folder it wins level 0, draws a screenshot and says it took
# the installed assets; without them it fails with one error naming where it looked; the manual
# page lists exactly the options of --help; the desktop entry, the metadata and the icons are
# valid; every file names the project's one version.
#   check_install.sh CMAKE BUILD_DIR CONFIG SOURCE_DIR VERSION
set -u
cmake="$1" build="$2" config="$3" source="$4" version="$5"
. "$(dirname "$0")/png_size.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root="$work/root"
prefix="$root/usr"
if ! DESTDIR="$root" "$cmake" --install "$build" --config "$config" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# The installed game, run as a player would: from elsewhere, without the tests' variables.
unset HOUSEGUARD_ASSETS
export XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy
game="$prefix/bin/houseguard"
assets="$prefix/share/houseguard"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1

summary="$("$game" --headless --level 0 --autoplay --seed 1 2>"$work/battle.err")" ||
  fail "the battle exited with $?: $(cat "$work/battle.err")"
grep -q '"outcome":"win"' <<<"$summary" || fail "level 0 not won: $summary"
grep -qxF "[info] assets from $assets" "$work/battle.err" ||
  fail "the assets were not taken from the prefix: $(grep -i assets "$work/battle.err")"
[ -f "$XDG_DATA_HOME/houseguard/prefs.json" ] || fail "no progress stored in \$XDG_DATA_HOME"

"$game" --screenshot "$work/shot.png" --level 0 --frames 30 2>"$work/shot.err" ||
  fail "the screenshot exited with $?: $(cat "$work/shot.err")"
read -r w h <<<"$(png_size "$work/shot.png")"
[ "${w:-0}" -gt 0 ] && [ "${h:-0}" -gt 0 ] || fail "the screenshot is not a PNG picture"

# Every asset is installed, and nothing else lands beside them.
diff <(cd "$source/assets" && find . -type f ! -name '*.md' | sort) \
  <(cd "$assets" && find . -type f | sort) >"$work/assets.diff" ||
  fail "the installed assets differ from the source tree's: $(cat "$work/assets.diff")"

# Without the assets: one error naming the places looked, exit code 1. The variable still wins.
mv "$assets" "$work/moved"
"$game" --headless --level 0 --max-seconds 1 >"$work/none.out" 2>"$work/none.err"
code=$?
[ "$code" -eq 1 ] || fail "without assets the exit code is $code, not 1"
[ "$(grep -c '^\[error\]' "$work/none.err")" -eq 1 ] || fail "not one error: $(cat "$work/none.err")"
grep -qF "looked in $assets" "$work/none.err" || fail "the error does not name $assets"
[ ! -s "$work/none.out" ] || fail "without assets something was printed: $(cat "$work/none.out")"
HOUSEGUARD_ASSETS="$work/moved" "$game" --headless --level 0 --max-seconds 1 >/dev/null 2>"$work/env.err" ||
  fail "with HOUSEGUARD_ASSETS the game exited with $?"
grep -qxF "[info] assets from $work/moved" "$work/env.err" || fail "HOUSEGUARD_ASSETS was not taken"
mv "$work/moved" "$assets"
HOUSEGUARD_ASSETS="$work/nowhere" "$game" --headless --level 0 --max-seconds 1 >/dev/null 2>"$work/nowhere.err" ||
  fail "with HOUSEGUARD_ASSETS naming no folder the game exited with $?"
grep -q '^\[warn\] HOUSEGUARD_ASSETS=.* does not hold' "$work/nowhere.err" &&
  grep -qxF "[info] assets from $assets" "$work/nowhere.err" ||
  fail "HOUSEGUARD_ASSETS naming no folder did not lead on to the prefix: $(cat "$work/nowhere.err")"

# The manual page and --help list the same options.
man_page="$prefix/share/man/man6/houseguard.6"
options_in() { grep -oE '(^|[ ,[])--?[a-zA-Z][-a-zA-Z]*' | tr -d ' ,[' | sort -u; }
help_options="$("$game" --help | options_in)"
man_text="$(groff -man -Tascii -P-cbou -rLL=200n "$man_page" 2>/dev/null)"
man_options="$(options_in <<<"$man_text")"
for must in --help --level --screenshot; do
  grep -qxF -- "$must" <<<"$help_options" || fail "--help does not list $must"
done
missing_in_man="$(comm -23 <(echo "$help_options") <(echo "$man_options"))"
missing_in_help="$(comm -13 <(echo "$help_options") <(echo "$man_options"))"
[ -z "$missing_in_man" ] || fail "options of --help missing from the manual page:" $missing_in_man
[ -z "$missing_in_help" ] || fail "options of the manual page missing from --help:" $missing_in_help
warnings="$(groff -man -ww -z "$man_page" 2>&1)"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

# Desktop entry, metadata and icons.
desktop="$prefix/share/applications/org.houseguard.Houseguard.desktop"
metainfo="$prefix/share/metainfo/org.houseguard.Houseguard.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 ||
  fail "appstreamcli rejects the metadata: $(cat "$work/as.log")"
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
  fail "appstreamcli rejects the installed tree: $(cat "$work/tree.log")"
icons="$prefix/share/icons/hicolor"
[ -s "$icons/scalable/apps/org.houseguard.Houseguard.svg" ] || fail "no scalable icon"
for size in 64 128 256; do
  png="$icons/${size}x${size}/apps/org.houseguard.Houseguard.png"
  [ "$(png_size "$png")" = "$size $size" ] || fail "$png is not a $size px PNG"
done

# One version everywhere.
[ "$("$game" --version)" = "houseguard $version" ] || fail "--version says $("$game" --version)"
grep -qF "\"houseguard $version\"" "$man_page" || fail "the manual page does not name $version"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata does not name $version"
changelog="$prefix/share/doc/houseguard/CHANGELOG.md"
[ "$(grep -m1 '^## ' "$changelog" | cut -d' ' -f2)" = "$version" ] ||
  fail "the change log's newest entry is not $version"
[ -s "$prefix/share/doc/houseguard/copyright" ] || fail "no copyright file"

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "the installed game holds"
