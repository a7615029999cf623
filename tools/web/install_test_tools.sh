#!/usr/bin/env bash
# Installs from Debian what the page's tests (tests/web) drive it with: headless Chromium, the
# DevTools socket client and the image library of tools/web/page_driver.py.
set -euo pipefail
packages=(chromium python3-websocket python3-pil)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install_test_tools: missing ${missing[*]}, and neither root nor sudo" >&2; exit 1; }
  as_root=(sudo)
fi
echo "install_test_tools: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq || echo "install_test_tools: apt-get update failed; trying the current lists" >&2
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
