#!/usr/bin/env bash
# tests/rooms.sh on a copy of src/ and web/ in which the checker includes a
# header of the generator's room: the check must refuse it.
# usage: tests/rooms_mutant.sh ROOT SCRATCH
set -eu
root=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$root/src" "$root/web" "$scratch/"
rm -rf "$scratch/web/node_modules"
sed -i '0,/^#include "/s//#include "make\/pour.h"\n#include "/' "$scratch/src/core/check/checker.cc"
exec bash "$root/tests/rooms.sh" "$scratch"
