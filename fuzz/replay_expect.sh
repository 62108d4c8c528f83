#!/usr/bin/env bash
# Runs COMMAND and checks that it ends with status 0 (or, for "fail", with
# any other status) and that its output matches the extended regex PATTERN.
# usage: fuzz/replay_expect.sh 0|fail PATTERN COMMAND [ARGS...]
set -u
expect=$1
pattern=$2
shift 2
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$expect" = 0 ] && [ $status -ne 0 ]; then
  echo "expected success, got status $status" >&2
  exit 1
fi
if [ "$expect" = fail ] && [ $status -eq 0 ]; then
  echo "expected failure, got status 0" >&2
  exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq -- "$pattern"; then
  echo "output does not match: $pattern" >&2
  exit 1
fi
