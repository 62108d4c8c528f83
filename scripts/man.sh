#!/usr/bin/env bash
# Writes the man page pictor(1) from the tool's own help: the usage, then
# each command's options, with help2man. The same binary gives the same
# page on every run.
# usage: scripts/man.sh PICTOR OUT
set -eu
pictor=$1
out=$2
include=$(mktemp)
trap 'rm -f "$include"' EXIT
{
  echo "[name]"
  echo "pictor \\- make and check self-printing pictures"
  echo
  echo "[commands]"
  for command in check make render mask; do
    echo ".SS $command"
    echo ".nf"
    "$pictor" help "$command" | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
    echo ".fi"
  done
  echo
  echo "[files]"
  echo "Each input is read once, so pipes, FIFOs and - work as files do; an"
  echo "output is written through a temporary .OUT.pictor-XXXXXX beside OUT"
  echo "and renamed over it when complete."
  echo
  echo "[environment]"
  echo ".TP"
  echo ".B NO_COLOR"
  echo "when set and not empty, diagnostics are not coloured (as --color=never)."
  echo
  echo "[see also]"
  echo "The README of the source tree, with the gallery and the notes."
} >"$include"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000} help2man --no-info \
  --include="$include" --section=1 --output="$out" "$pictor"
