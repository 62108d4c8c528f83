#!/usr/bin/env bash
# tests/rooms.sh on a copy of src/ and web/ in which the checker includes a
# header of the generator's room, with `public` base/ includes the public
# header of make/, or with `header` a public header of base/ includes one
# of check/: the check must refuse it.
# usage: tests/rooms_mutant.sh ROOT SCRATCH [public|header]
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
elif [ "$mode" = header ]; then
  sed -i '0,/^#include "/s//#include "pictor\/check.h"\n#include "/' "$scratch/src/core/base/include/pictor/digit_map.h"
else
  sed -i '0,/^#include "/s//#include "make\/pour.h"\n#include "/' "$scratch/src/core/check/checker.cc"
fi
exec bash "$root/tests/rooms.sh" "$scratch"
