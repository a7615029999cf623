#!/usr/bin/env bash
# Prints the page's download, each file and the total gzipped (as a web server sends them), and
# exits 1 when the total is over the limit.
#   download_size.sh [BUILD_WEB_DIR] [LIMIT_BYTES]   (defaults: build-web, 3 MB)
set -euo pipefail
dir="${1:-build-web}"
limit="${2:-3145728}"
total=0
for file in houseguard.html houseguard.js houseguard.wasm houseguard.data; do
  [ -f "$dir/$file" ] || { echo "download_size: no $dir/$file (build it with scripts/build-web.sh)" >&2; exit 2; }
  raw=$(stat -c %s "$dir/$file")
  packed=$(gzip -9 -c "$dir/$file" | wc -c)
  total=$((total + packed))
  printf '%-18s %9d bytes, %9d gzipped\n' "$file" "$raw" "$packed"
done
awk -v t="$total" -v l="$limit" \
  'BEGIN { printf "%-18s %9s        %9d gzipped (%.2f MB; limit %.2f MB)\n", "total", "", t, t / 1048576, l / 1048576 }'
[ "$total" -le "$limit" ]
