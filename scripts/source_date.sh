#!/usr/bin/env bash
# Prints the date that generated files carry, in seconds since 1970:
# SOURCE_DATE_EPOCH when set, else the last commit's date in a clone, else
# a fixed date, so that one commit gives the same bytes on every build.
# With OUT, writes it there instead, leaving the file alone when it already
# holds it, so that only a new date makes what depends on OUT out of date.
# usage: scripts/source_date.sh [OUT]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
epoch=${SOURCE_DATE_EPOCH:-}
# Only this folder's own history counts: a tarball unpacked inside some
# other clone must not take that clone's date.
if [ -z "$epoch" ] &&
   top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) &&
   [ "$top" -ef "$source_dir" ]; then
  epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)
fi
# November 2023, the date the man page carried before it followed commits.
epoch=${epoch:-1700000000}
case $epoch in
  '' | *[!0-9]*) echo "source_date.sh: '$epoch' is not a count of seconds" >&2
                 exit 1 ;;
esac
if [ $# -eq 0 ]; then
  echo "$epoch"
elif [ "$(cat "$1" 2>/dev/null)" != "$epoch" ]; then
  echo "$epoch" >"$1"
fi
