#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on its seed corpus, all at once, after
# replaying each input there (the regression inputs among them). Fails when
# a target finds anything; the input that did it is left in
# BUILD/fuzz/findings/. New inputs go to BUILD/fuzz/corpus/, never into the
# repository.
# usage: fuzz/run.sh BUILD SECONDS
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(check_fuzzer mask_fuzzer image_fuzzer)

declare -A max_len=([check_fuzzer]=8192 [mask_fuzzer]=4096 [image_fuzzer]=8192)
pids=()
for target in "${targets[@]}"; do
  corpus=$build/fuzz/corpus/$target
  mkdir -p "$corpus" "$build/fuzz/findings"
  options=(-max_total_time="$seconds" -max_len="${max_len[$target]}"
           -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/fuzz/findings/$target-")
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  "$build/fuzz/$target" "${options[@]}" "$corpus" \
      "$root/tests/data/fuzz/$target" >"$build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/fuzz/$target.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    status=1
    echo "fuzz: $target: FOUND A FAULT (log: $log)" >&2
    grep -E '^(==[0-9]+==|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' \
        "$log" | head -20 >&2
  fi
done
exit $status
