#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the sources under src/, with the compile
# commands of a configured build. Advisory: CI does not run it.
#   scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]
# BUILD_DIR defaults to build/ (configure it first: cmake -S . -B build); FILE_REGEX narrows the
# files, e.g. scripts/tidy.sh build 'src/units/'.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
files="${2:-$here/src/}"

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "tidy: no $build_dir/compile_commands.json; configure first: cmake -S $here -B $build_dir" >&2
  exit 2
fi
runner="$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)"
if [ -z "$runner" ]; then
  echo "tidy: run-clang-tidy not found (scripts/setup.sh installs clang-tidy)" >&2
  exit 2
fi
# Only the game's own files: every header under src/, no system or third-party header. The
# compile commands are GCC's; clang does not know a few of its warning options.
"$runner" -quiet -p "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" \
  -header-filter "^$here/src/" -extra-arg=-Wno-unknown-warning-option "$files"
