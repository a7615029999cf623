#!/usr/bin/env bash
# Serves build-web on 127.0.0.1 and has Debian's headless Chromium draw the page into a PNG.
#   screenshot.sh OUT.png [BUILD_WEB_DIR] [QUERY] [EXTRA CHROMIUM FLAGS...]
# QUERY defaults to "tap=0" (no "tap to start" screen). Prints the page's DOM after the run to
# OUT.png.dom.html, where the page notes its canvas sizes.
set -euo pipefail
out="$(realpath -m "$1")"
dir="$(realpath "${2:-build-web}")"
query="${3-tap=0}"
shift $(($# < 3 ? $# : 3))
command -v chromium >/dev/null || { echo "screenshot: chromium is missing (apt-get install chromium)" >&2; exit 2; }
port=$((20000 + RANDOM % 20000))
profile="$(mktemp -d)"
python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$profile"' EXIT
for _ in $(seq 50); do
  python3 - "$port" <<'PY' && break
import socket, sys
s = socket.socket()
sys.exit(0 if s.connect_ex(("127.0.0.1", int(sys.argv[1]))) == 0 else 1)
PY
  sleep 0.1
done
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
url="http://127.0.0.1:$port/houseguard.html?$query"
flags=(--headless=new "${sandbox[@]}" --use-angle=swiftshader --user-data-dir="$profile"
  --virtual-time-budget=${HG_VIRTUAL_TIME:-30000} --window-size=1280,720 --hide-scrollbars "$@")
chromium "${flags[@]}" --screenshot="$out" "$url" 2>"$out.log" >/dev/null
chromium "${flags[@]}" --dump-dom "$url" >"$out.dom.html" 2>>"$out.log"
echo "screenshot: $out"
