#!/usr/bin/env bash
# Each room of the core calls only the rooms it may, proved on the object
# files as the linker sees them: a function one room's objects use and
# another room's define is a call from the first to the second. Run by
# CTest with the core's object files; DENY="ROOM CALLEE" takes one allowed
# call away, and the check must then fail, or it proves nothing.
# usage: [DENY="ROOM CALLEE"] tests/room_calls.sh OBJECT...
set -eu
allowed=$(grep -v '^#' "$(dirname "$0")/core_rooms.txt")
if [ -n "${DENY:-}" ]; then
  read -r denied_room denied_callee <<<"$DENY"
  allowed=$(awk -v r="$denied_room" -v c="$denied_callee" '
    $1 == r { line = $1; for (i = 2; i <= NF; ++i) if ($i != c) line = line " " $i; print line; next }
    { print }' <<<"$allowed")
fi
# CMake hands the objects over as one list separated by semicolons.
objects=()
for argument in "$@"; do
  IFS=';' read -r -a split <<<"$argument"
  objects+=("${split[@]}")
done
set -- "${objects[@]}"
room_of() { sed -n 's|.*/core/\([a-z]*\)/[^/]*\.o$|\1|p' <<<"$1"; }
declare -A defined_in
for object in "$@"; do
  room=$(room_of "$object")
  [ -n "$room" ] || { echo "$object: not an object of a room of the core" >&2; exit 2; }
  # Strong definitions only: inline functions and templates are defined
  # weakly wherever they are used.
  while read -r symbol; do
    defined_in[$symbol]=$room
  done < <(nm --defined-only "$object" | awk '$2 ~ /^[TDBR]$/ { print $3 }')
done
bad=0
calls=0
for object in "$@"; do
  room=$(room_of "$object")
  may=$(awk -v r="$room" '$1 == r { $1 = ""; print }' <<<"$allowed")
  [ -n "$may" ] || { echo "$room: no row says what it may call" >&2; bad=1; }
  while read -r symbol; do
    callee=${defined_in[$symbol]:-}
    [ -n "$callee" ] && [ "$callee" != "$room" ] || continue
    calls=$((calls + 1))
    case " $may " in
      *" $callee "*) ;;
      *) echo "${object##*/core/}: $room calls $callee ($room may call$may): $(c++filt "$symbol")" >&2
         bad=1 ;;
    esac
  done < <(nm -u --format=just-symbols "$object")
done
if [ "$calls" -eq 0 ]; then
  echo "no call from one room to another found: cannot tell" >&2
  exit 1
fi
[ "$bad" -eq 0 ] && echo "each room calls only the rooms it may: $calls calls between rooms checked"
exit "$bad"
