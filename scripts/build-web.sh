#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ (houseguard.html with its .js, .wasm
# and asset package), from the same sources as the desktop build.
#
# Everything comes from Debian: the script installs emscripten and the asset tools with apt-get,
# fetches the Debian *source* packages of the libraries the game links (through a private APT
# configuration, leaving the system's own alone) and builds them with emscripten into a cache
# outside the clone, ${XDG_CACHE_HOME:-$HOME/.cache}/houseguard/web. The cache is reused while
# the source package versions and this script stay the same. No emscripten ports, nothing from
# npm: every library is linked by its path.
#   scripts/build-web.sh              dependencies (when needed) + the page
#   scripts/build-web.sh --deps-only  only the dependencies
# HOUSEGUARD_WEB_BUILD_DIR moves build-web/; HOUSEGUARD_WEB_JOBS sets the parallel jobs.
set -Eeuo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
script="$here/scripts/build-web.sh"
build_dir="${HOUSEGUARD_WEB_BUILD_DIR:-$here/build-web}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/houseguard/web"
jobs="${HOUSEGUARD_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
prefix="$cache/prefix"
started=$SECONDS

say() { echo "build-web [$((SECONDS - started)) s]: $*"; }
die() {
  echo "build-web: FAILED: $*" >&2
  exit 1
}
# The end of a step's log, then the failure: CI's output shows the cause.
die_with_log() { # MESSAGE LOG
  echo "build-web: the last lines of $2:" >&2
  tail -n 30 "$2" >&2 || true
  die "$1, see $2"
}
trap 'die "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

# ---- Debian packages ------------------------------------------------------------------------
tools=(emscripten python3-fonttools vorbis-tools fonts-wqy-microhei fonts-dejavu-core
  cmake make dpkg-dev xz-utils)

install_tools() {
  local missing=() p
  for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "missing ${missing[*]}, and neither root nor sudo"
    as_root=(sudo)
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq || say "apt-get update failed; trying the current lists"
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    die "could not install one of: ${missing[*]}"
}

# ---- Debian source packages, through a private APT configuration ---------------------------
source_packages=(libsdl2 libsdl2-ttf freetype libogg libvorbis bullet nlohmann-json3 cli11)

# The system's own Debian mirror (the deb822 URIs line, else the first deb line).
debian_mirror() {
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri="$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk '$1=="deb"{for(i=2;i<=NF;i++) if($i ~ /^[a-z]+:\/\//){print $i; exit}}' \
      /etc/apt/sources.list)"
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

private_apt() {
  local apt="$cache/apt" codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/archives/partial"
  cat >"$apt/sources/debian-src.sources" <<EOF
Types: deb-src
URIs: $(debian_mirror)
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/sources";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt";
Dir::Cache::archives "$apt/archives";
APT::Sandbox::User "root";
EOF
  export APT_CONFIG="$apt/apt.conf"
}

# "package version" lines of what `apt-get source` would fetch now.
source_versions() {
  local p dsc
  for p in "${source_packages[@]}"; do
    dsc="$(apt-get source --print-uris -qq "$p" | awk '{print $2}' | grep '\.dsc$' | head -n1)"
    [ -n "$dsc" ] || return 1
    echo "$p ${dsc%.dsc}"
  done
}

# ---- Building the libraries -----------------------------------------------------------------
emcmake_build() { # NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" src="$2" t=$SECONDS
  shift 2
  say "building $name (emcmake)"
  emcmake cmake -S "$src" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$cache/logs/$name.configure.log" 2>&1 ||
    die_with_log "$name: configure failed" "$cache/logs/$name.configure.log"
  cmake --build "$cache/build/$name" -j "$jobs" >"$cache/logs/$name.build.log" 2>&1 ||
    die_with_log "$name: build failed" "$cache/logs/$name.build.log"
  cmake --install "$cache/build/$name" >"$cache/logs/$name.install.log" 2>&1 ||
    die_with_log "$name: install failed" "$cache/logs/$name.install.log"
  say "$name done in $((SECONDS - t)) s"
}

src_of() { find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# emscripten builds its own C and C++ libraries on first use; SDL's configure triggers it, so it
# is done once here, where its progress can be told.
warm_emscripten() {
  say "emscripten builds its system libraries (once per cache; the longest step)"
  local t=$SECONDS probe="$cache/build/probe"
  mkdir -p "$probe"
  printf '#include <cstdio>\n#include <string>\nint main(){std::string s="x";std::puts(s.c_str());}\n' \
    >"$probe/probe.cpp"
  em++ -O2 "$probe/probe.cpp" -o "$probe/probe.js" >"$cache/logs/emscripten-libs.log" 2>&1 ||
    die_with_log "emscripten could not build its libraries" "$cache/logs/emscripten-libs.log"
  say "emscripten libraries done in $((SECONDS - t)) s"
}

build_libraries() {
  rm -rf "$cache/src" "$cache/build" "$prefix" "$cache/stamp"
  mkdir -p "$cache/src" "$cache/build" "$cache/logs" "$prefix"
  say "fetching the Debian source packages: ${source_packages[*]}"
  (cd "$cache/src" && apt-get source -qq "${source_packages[@]}" >"$cache/logs/apt-source.log" 2>&1) ||
    die_with_log "apt-get source failed" "$cache/logs/apt-source.log"
  warm_emscripten
  emcmake_build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  emcmake_build freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  emcmake_build sdl2-ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  # The game mixes its own sound; the page's OGG sounds are decoded with libvorbisfile.
  # CMake cannot read type sizes out of emscripten's output, so libogg is told wasm32's.
  emcmake_build ogg "$(src_of libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4 \
    -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8
  emcmake_build vorbis "$(src_of libvorbis)"
  emcmake_build bullet "$(src_of bullet)" -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  emcmake_build nlohmann-json "$(src_of nlohmann-json3)" -DJSON_BuildTests=OFF
  emcmake_build cli11 "$(src_of cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
  rm -rf "$cache/build" "$cache/src"
}

# ---- main -----------------------------------------------------------------------------------
install_tools
mkdir -p "$cache/logs"
# Debian's emscripten keeps a frozen cache in a system folder; this build gets its own.
export EM_CACHE="$cache/em-cache"
export EM_FROZEN_CACHE=""
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
private_apt

say "reading the source package versions"
stamp_now=""
if apt-get update -qq >"$cache/logs/apt-update.log" 2>&1 && versions="$(source_versions)"; then
  stamp_now="$versions
script $(sha256sum "$script" | cut -d' ' -f1)"
elif [ -f "$cache/stamp" ]; then
  say "cannot reach the Debian mirror; using the libraries built before"
  stamp_now="$(cat "$cache/stamp")"
else
  die_with_log "cannot read the Debian source package lists" "$cache/logs/apt-update.log"
fi

if [ -f "$cache/stamp" ] && [ "$(cat "$cache/stamp")" = "$stamp_now" ]; then
  say "libraries up to date in $prefix"
else
  say "building the libraries into $cache (first time, or a version or this script changed)"
  build_libraries
  echo "$stamp_now" >"$cache/stamp"
  say "libraries built"
fi
[ "${1:-}" = "--deps-only" ] && exit 0

say "configuring the game in $build_dir"
emcmake cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DHOUSEGUARD_WEB_PREFIX="$prefix" \
  -DBUILD_TESTING=OFF >"$cache/logs/game.configure.log" 2>&1 ||
  die_with_log "configuring the game failed" "$cache/logs/game.configure.log"
say "building the game (the web assets, then the page)"
cmake --build "$build_dir" -j "$jobs" --target houseguard_page || die "building the game failed"
bash "$here/tools/web/download_size.sh" "$build_dir" || say "the download is larger than 3 MB"
say "done in $((SECONDS - started)) s: $build_dir/houseguard.html"
