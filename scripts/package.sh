#!/usr/bin/env bash
# Makes the Debian package houseguard_VERSION_ARCH.deb in the current folder (or in
# $HOUSEGUARD_PACKAGE_DIR): installs what the build needs (scripts/setup.sh), builds the game in
# Release into build-package/ without tests, benchmarks or the build-tree asset fallback, and
# packs what cmake --install would put under /usr with cpack.
#   scripts/package.sh
# Then: apt-get install ./houseguard_*.deb
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${HOUSEGUARD_PACKAGE_DIR:-$PWD}" && cd "${HOUSEGUARD_PACKAGE_DIR:-$PWD}" && pwd)"
build_dir="${HOUSEGUARD_PACKAGE_BUILD_DIR:-$here/build-package}"

bash "$here/scripts/setup.sh" --no-build
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DHOUSEGUARD_BUILD_TREE_ASSETS=OFF
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
rm -rf "$build_dir/package"
(cd "$build_dir" && cpack -G DEB -B "$build_dir/package")

deb="$(find "$build_dir/package" -maxdepth 1 -name 'houseguard_*.deb' | head -n 1)"
[ -n "$deb" ] || { echo "package: cpack made no houseguard_*.deb" >&2; exit 1; }
mv -f "$deb" "$out/"
deb="$out/$(basename "$deb")"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Depends | sed 's/^/package: Depends: /'
