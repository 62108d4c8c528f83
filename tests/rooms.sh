#!/usr/bin/env bash
# Each folder of src/ (and the browser binding) includes only the folders it
# may: the core's public headers (pictor/) include only each other, the
# core's rooms reach down the pipeline and never up, and the front ends see
# nothing of the core but pictor/. Run by CTest with the repository's top;
# a second run on a copy with one include out of place must fail, or the
# check proves nothing.
# usage: tests/rooms.sh ROOT
set -eu
root=$1
# folder, then the folders whose headers its files may include.
allowed='
src/core/include/pictor pictor
src/core/base           pictor base
src/core/program        pictor base program
src/core/image          pictor base image
src/core/make           pictor base program image make
src/core/check          pictor base program check
src/core/out            pictor base program out
src/decode              pictor decode
src/io                  pictor decode io
src/cli                 pictor io cli
web                     pictor decode
'
# The core's public headers by the room that defines what they declare, and
# the rooms each room of the core may call (tests/core_rooms.txt): a public
# header is included only in the rooms that may call its own.
header_rooms='
cells.h      make
check.h      check
diagnostic.h base
digit_map.h  base
frame_list.h base
image.h      base
messages.h   base
input.h      image
make.h       make
options.h    base
print.h      out
program.h    program
result.h     base
rules.h      base
settings.h   base
svg.h        out
'
callers=$(grep -v '^#' "$(dirname "$0")/core_rooms.txt")
bad=0
for header in "$root"/src/core/include/pictor/*.h; do
  name=${header##*/}
  grep -q "^$name " <<<"$header_rooms" ||
    { echo "pictor/$name: no row says which room it belongs to" >&2; bad=1; }
done
while read -r room may; do
  [ -n "$room" ] || continue
  for file in "$root/src/core/$room"/*.cc "$root/src/core/$room"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r header; do
      owner=$(awk -v h="$header" '$1 == h { print $2 }' <<<"$header_rooms")
      case " $may " in
        *" $owner "*) ;;
        *) echo "${file#"$root"/}: includes \"pictor/$header\" of $owner ($room may call $may)" >&2
           bad=1 ;;
      esac
    done < <(sed -n 's|^#include "pictor/\([^"]*\)".*|\1|p' "$file")
  done
done <<<"$callers"
while read -r folder rooms; do
  [ -n "$folder" ] || continue
  for file in "$root/$folder"/*.cc "$root/$folder"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      room=${line#*\"}
      room=${room%%/*}
      case " $rooms " in
        *" $room "*) ;;
        *) echo "${file#"$root"/}: includes \"${line#*\"} ($folder may include $rooms)" >&2
           bad=1 ;;
      esac
    done < <(grep -E '^#include "[^"]*/' "$file" || true)
  done
done <<<"$allowed"
# Every folder of src/ has a row.
for dir in $(cd "$root" && find src -type d); do
  case "$dir" in src | src/core | src/core/include) continue ;; esac
  grep -q "^$dir " <<<"$allowed" || { echo "$dir: no row says what it may include" >&2; bad=1; }
done
[ "$bad" -eq 0 ] && echo "every include of src/ and web/ stays within its rooms"
exit "$bad"
