#!/bin/bash
# A battle recorded by the native game plays in the page, from its address and dropped on it,
# to the same end. Usage: check_replay.sh NATIVE_GAME BUILD_WEB_DIR
set -euo pipefail
game="$1"
web="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
name="check-replay.hgreplay"
summary="$("$game" --headless --autoplay --level 1 --seed 2 --max-seconds 30 --data-dir "$data" \
  --record "$web/$name" 2>/dev/null)"
/usr/bin/python3 "$here/tools/web/page_driver.py" "$web" replay "$name" "$summary"
