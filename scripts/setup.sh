#!/usr/bin/env bash
# Installs the Debian packages the game needs (skipping those already there), with the tools
# that package it and check the installed files, then configures and builds the project in
# Release (warnings as errors when CI=true). Works as root without sudo, or as a user with sudo.
#   scripts/setup.sh            install + build
#   scripts/setup.sh --no-build install only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${HOUSEGUARD_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake pkg-config
  libbullet-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  librsvg2-dev libfontconfig-dev
  libvorbis-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  file dpkg-dev groff-base desktop-file-utils appstream
  clang libclang-rt-14-dev
  python3 python3-matplotlib
  clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! "${as_root[@]}" apt-get update -qq; then
    echo "setup: apt-get update failed; trying to install from the current package lists" >&2
  fi
  if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: could not install one of: ${missing[*]}" >&2
    echo "setup: check the package sources (apt-cache policy PACKAGE) and try again" >&2
    exit 1
  fi
fi

[ "${1:-}" = "--no-build" ] && exit 0

jobs="$(nproc 2>/dev/null || echo 2)"
# CI treats every compiler warning as an error; a local build only shows them.
werror=()
[ "${CI:-}" = "true" ] && werror=(-DHOUSEGUARD_WERROR=ON)
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${werror[@]}" ${HOUSEGUARD_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$jobs"
