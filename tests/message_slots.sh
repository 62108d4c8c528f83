#!/usr/bin/env bash
# A message raised with the slots of its row compiles; raised with one of
# them missing, or with one the row lacks, it does not, and the compiler
# says why. The rows are pictor/messages.def's (kFramePast: "frame $frame
# is past the last of $count frames").
# usage: tests/message_slots.sh COMPILER INCLUDE_DIR SCRATCH_DIR
set -eu
compiler=$1
include=$2
scratch=$3
mkdir -p "$scratch"
compiles() {
  printf '#include "pictor/messages.h"\npictor::Message M() {\n  using namespace pictor;\n  return Say<MessageId::kFramePast>(%s);\n}\n' "$1" \
    >"$scratch/say.cc"
  "$compiler" -std=c++20 -fsyntax-only -I"$include" "$scratch/say.cc" \
    2>"$scratch/errors.txt"
}
compiles 'Arg<"frame">(4), Arg<"count">(3)' ||
  { echo "the row's own slots do not compile:" >&2; cat "$scratch/errors.txt" >&2; exit 1; }
for args in 'Arg<"frame">(4)' \
            'Arg<"frame">(4), Arg<"count">(3), Arg<"colour">(1)' \
            'Arg<"frame">(4), Arg<"frame">(5)' \
            'Arg<"frame">(4), Arg<"counts">(3)'; do
  if compiles "$args"; then
    echo "Say<kFramePast>($args) compiles" >&2
    exit 1
  fi
  grep -q "the slots given are not the slots of the message's row" \
    "$scratch/errors.txt" ||
    { echo "Say<kFramePast>($args) fails for another reason:" >&2; cat "$scratch/errors.txt" >&2; exit 1; }
done
echo "ok"
