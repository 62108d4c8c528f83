#!/usr/bin/env bash
# Each folder of src/ (and the browser binding) includes only the folders it
# may: the core's public headers (each room's include/pictor/) include only
# each other, each only those of the rooms that its own room may call, the core's rooms
# reach down the pipeline and never up, and the front ends see nothing of
# the core but pictor/. Run by CTest with the repository's top; a run on a
# copy with one include out of place must fail, or the check proves
# nothing.
# usage: tests/rooms.sh ROOT
set -eu
root=$1
# folder, then the folders whose headers its files may include.
allowed='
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
# A room of the core declares what others may use of it in its own
# include/pictor/, so a public header's folder says which room it belongs
# to; the rooms each room of the core may call are in tests/core_rooms.txt:
# a public header is included only in the rooms that may call its own.
callers=$(grep -v '^#' "$(dirname "$0")/core_rooms.txt")
bad=0
# The room whose include/pictor/ holds public header `$1`; none when no
# room's does.
owner_of() {
  local face
  for face in "$root"/src/core/*/include/pictor/"$1"; do
    [ -e "$face" ] || continue
    face=${face#"$root"/src/core/}
    echo "${face%%/*}"
    return
  done
  echo none
}
# Each public header in one room only.
for name in $(cd "$root"/src/core && ls */include/pictor/ | grep '\.h$' | sort | uniq -d); do
  echo "pictor/$name: more than one room declares it" >&2
  bad=1
done
# Each file of a room of the core, its public headers among them, includes
# public headers only of the rooms its room may call; a public header
# includes nothing else.
while read -r room may; do
  [ -n "$room" ] || continue
  for file in "$root/src/core/$room"/*.cc "$root/src/core/$room"/*.h \
              "$root/src/core/$room"/include/pictor/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r header; do
      owner=$(owner_of "$header")
      case " $may " in
        *" $owner "*) ;;
        *) echo "${file#"$root"/}: includes \"pictor/$header\" of $owner ($room may call $may)" >&2
           bad=1 ;;
      esac
    done < <(sed -n 's|^#include "pictor/\([^"]*\)".*|\1|p' "$file")
    case "$file" in */include/pictor/*) ;; *) continue ;; esac
    while IFS= read -r line; do
      echo "${file#"$root"/}: includes ${line#\#include } (a public header includes only pictor/)" >&2
      bad=1
    done < <(grep -E '^#include "' "$file" | grep -v '^#include "pictor/' || true)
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
  case "$dir" in src | src/core | src/core/*/include | src/core/*/include/pictor) continue ;; esac
  grep -q "^$dir " <<<"$allowed" || { echo "$dir: no row says what it may include" >&2; bad=1; }
done
[ "$bad" -eq 0 ] && echo "every include of src/ and web/ stays within its rooms"
exit "$bad"
