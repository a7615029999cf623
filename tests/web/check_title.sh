#!/usr/bin/env bash
# The page's title against the native game's: both drawn at 1280 x 720 in English from a fresh
# data folder, compared by tools/web/page_driver.py (PSNR >= 30 dB).
#   check_title.sh HOUSEGUARD BUILD_WEB_DIR
set -euo pipefail
game="$1" web="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/houseguard-web-title-XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$game" --screenshot "$work/native.png" --frames 60 --lang 0 --data-dir "$work/data" 2>/dev/null
/usr/bin/python3 "$here/tools/web/page_driver.py" "$web" title "$work/web.png" "$work/native.png"
