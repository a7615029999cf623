# Shared by the install checks: prints "WIDTH HEIGHT" of a PNG file, or nothing when the file
# is not a PNG (its signature and IHDR header are read directly).
png_size() {
  local sig
  sig="$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')"
  [ "$sig" = "89504e470d0a1a0a" ] || return 0
  local w h
  w="$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')"
  h="$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')"
  echo "$w $h"
}
