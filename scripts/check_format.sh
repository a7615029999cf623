#!/usr/bin/env bash
# Checks that every tracked C++ source follows .clang-format, as clang-format 14 reads it.
#   scripts/check_format.sh [SOURCE_DIR]
# Exit code 0: all formatted; 1: a file differs (clang-format names it) or the tool is missing;
# 77 (CTest's skip): SOURCE_DIR is not a git checkout, so there is no list of tracked files.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if [ -e .git ]; then
    echo "format check: git cannot read the checkout in $root:" >&2
    git rev-parse --is-inside-work-tree >&2 || true
    exit 1
  fi
  echo "format check: skipped, $root is not a git checkout (no list of tracked files)"
  exit 77
fi

format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null 2>&1; then
  echo "format check: $format not found (scripts/setup.sh installs clang-format)" >&2
  exit 1
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.hpp')
if [ "${#files[@]}" -eq 0 ]; then
  echo "format check: no tracked C++ sources in $root" >&2
  exit 1
fi
if ! "$format" --dry-run --Werror "${files[@]}"; then
  echo "format check: the files above differ from .clang-format; run: clang-format -i FILE" >&2
  exit 1
fi
echo "format check: ${#files[@]} files follow .clang-format ($("$format" --version))"
