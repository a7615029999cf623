#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build's suite (build/), the
# same suite in a build with the address and undefined-behaviour sanitizers (build-asan/), each
# fuzz harness for about 20 s on its seed corpus (build-fuzz/), and the browser build with the
# page's checks (build-web/). With CI=true in the environment, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs="$(nproc 2>/dev/null || echo 2)"

step() { echo; echo "== test-all: $*"; }

step "Release build and its tests"
bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs"

# -O1 with line tables builds and runs fastest under the sanitizers while their reports still
# name file and line; the whole-game runs skip the golden comparison here (tests/CMakeLists.txt).
step "sanitizer build (address, undefined) and its tests"
werror=()
[ "${CI:-}" = "true" ] && werror=(-DHOUSEGUARD_WERROR=ON)
cmake -S . -B build-asan -DHOUSEGUARD_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "${werror[@]}"
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz harnesses of fuzz/ (fuzz/README.md): a clang build of their own.
step "fuzz harnesses"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
  -DHOUSEGUARD_FUZZ=ON
cmake --build build-fuzz --target houseguard_fuzzers -j "$jobs"
ctest --test-dir build-fuzz/fuzz --output-on-failure -j "$jobs"
# The browser build and the page's checks in headless Chromium (tests/web): they install their
# own tools from Debian and build the web libraries from Debian source packages into a cache
# outside the clone, reused on the next run.
step "browser build and its checks"
cmake -S . -B build -DHOUSEGUARD_WEB_TESTS=ON
ctest --test-dir build -R '^web\.' --output-on-failure

step "every test passed"
