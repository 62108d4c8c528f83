#!/usr/bin/env bash
# tests/rooms.sh on a copy of src/ and web/ in which the checker includes a
# header of the generator's room, or with `public` base/ includes the
# public header of make/: the check must refuse it.
# usage: tests/rooms_mutant.sh ROOT SCRATCH [public]
set -eu
root=$1
scratch=$2
mode=${3:-room}
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$root/src" "$root/web" "$scratch/"
rm -rf "$scratch/web/node_modules"
if [ "$mode" = public ]; then
  sed -i '0,/^#include "/s//#include "pictor\/make.h"\n#include "/' "$scratch/src/core/base/lists.cc"
else
  sed -i '0,/^#include "/s//#include "make\/pour.h"\n#include "/' "$scratch/src/core/check/checker.cc"
fi
exec bash "$root/tests/rooms.sh" "$scratch"
