#!/usr/bin/env bash
# Checks the layer order of tools/layers.txt: every #include "..." of a file under src/ names a
# file of the same folder or of a folder listed before it, and the README's "Layout of the code"
# table lists the folders in that order. Prints one line per break (FILE:LINE and why) and exits
# 1 when there is any.
#   check_includes.sh [REPO_ROOT]   (default: the repository this script is in)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
order="$root/tools/layers.txt"
[ -f "$order" ] || { echo "check_includes: no layer list at $order" >&2; exit 2; }

sources=()
while IFS= read -r -d '' file; do sources+=("$file"); done < <(
  find "$root/src" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)

status=0
awk -v root="$root/" '
  FNR == NR {  # the layer list: rank of each folder, bottom first
    if ($0 !~ /^[[:space:]]*(#|$)/) { rank[$1] = ++count; names = names (count > 1 ? " -> " : "") $1 }
    next
  }
  FNR == 1 {
    file = substr(FILENAME, length(root) + 1)  # src/FOLDER/...
    split(file, part, "/")
    own = part[2]
    if (!(own in rank)) { printf "%s: folder src/%s/ is not in tools/layers.txt\n", file, own; bad = 1 }
  }
  /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/".*$/, "", target)
    slash = index(target, "/")
    folder = slash ? substr(target, 1, slash - 1) : ""
    if (!(folder in rank)) {
      printf "%s:%d: includes \"%s\", which is in no folder of tools/layers.txt\n", file, FNR, target
      bad = 1
    } else if ((own in rank) && rank[folder] > rank[own]) {
      printf "%s:%d: %s includes \"%s\" of %s, a layer above it (%s)\n", file, FNR, own, target, folder, names
      bad = 1
    }
  }
  END { exit bad }
' "$order" "${sources[@]}" || status=1

# The README shows the order: its table rows name the folders bottom first, like the list.
readme_order="$(awk '
  /^## Layout of the code/ { inside = 1; next }
  inside && /^## / { inside = 0 }
  inside && /^\| `src\// {
    folder = $0
    sub(/^\| `src\//, "", folder)
    sub(/[\/`].*$/, "", folder)
    if (!(folder in seen)) { seen[folder] = 1; printf "%s ", folder }
  }' "$root/README.md")"
list_order="$(awk '$0 !~ /^[[:space:]]*(#|$)/ { printf "%s ", $1 }' "$order")"
if [ "$readme_order" != "$list_order" ]; then
  echo "README.md: the layout table lists the folders as \"$readme_order\"; tools/layers.txt has \"$list_order\""
  status=1
fi

exit "$status"
