#!/usr/bin/env bash
# Makes the Debian package from the build with cpack and checks it: its fields (name, version,
# section games, dependencies found by dpkg-shlibdeps plus the CJK font), and that it holds the
# program, every asset, the desktop entry, the icons, the metadata, the manual page and a
# machine-readable copyright file naming both licences.
#   check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION
set -u
cpack="$1" build="$2" source="$3" version="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! (cd "$build" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/houseguard_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; echo "FAIL: no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = houseguard ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends="$(field Depends)"
for dep in fonts-wqy-microhei libsdl2-2.0-0 libsdl2-ttf-2.0-0 librsvg2-2 libc6; do
  grep -qE "(^|[ ,|])$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
has() { grep -qxF "./usr/$1" <<<"$contents" || fail "the package lacks /usr/$1"; }
has bin/houseguard
has share/applications/org.houseguard.Houseguard.desktop
has share/metainfo/org.houseguard.Houseguard.metainfo.xml
has share/man/man6/houseguard.6
has share/icons/hicolor/scalable/apps/org.houseguard.Houseguard.svg
for size in 64 128 256; do has "share/icons/hicolor/${size}x${size}/apps/org.houseguard.Houseguard.png"; done
has share/doc/houseguard/copyright
while read -r asset; do has "share/houseguard/${asset#./}"; done \
  < <(cd "$source/assets" && find . -type f ! -name '*.md' | sort)
others="$(grep -vE '/$|^\./usr/(bin/houseguard|share/(houseguard|applications|metainfo|man/man6|icons/hicolor|doc/houseguard)/)' <<<"$contents")"
[ -z "$others" ] || fail "the package holds unexpected files: $others"

copyright="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/houseguard/copyright)"
[ "$(head -1 <<<"$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
for license in Expat CC-BY-4.0 CC0-1.0; do
  grep -qx "License: $license" <<<"$copyright" || fail "the copyright file has no $license text"
done

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "the package holds: $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
