#!/usr/bin/env bash
# The by-eye run of words as pictures: a list's words (bench/words.txt by
# default), paired in order, each pair made with plain `pictor make --text A
# --text B` and, where that refuses, with $FIT (default --fit); both pictures
# drawn to PNG (render --format svg, rsvg-convert), with a line of figures
# each.
# usage: bench/words.sh PICTOR OUT_DIR [LIST]
set -eu
pictor=$1 out=$2 list=${3:-$(dirname "$0")/words.txt}
read -r -a fit <<<"${FIT:---fit}"
mkdir -p "$out"
mapfile -t words < <(grep -v '^#' "$list")
for ((k = 0; k + 1 < ${#words[@]}; k += 2)); do
  a=${words[k]} b=${words[k + 1]} n=$((k / 2 + 1))
  plain="plain: made"
  if ! "$pictor" make --text "$a" --text "$b" -o "$out/$n.cpp" 2>"$out/$n.err"; then
    plain="plain: $(grep -o -- '--width [0-9]* works\|no width up to [0-9]*' "$out/$n.err" | head -1)"
    "$pictor" make "${fit[@]}" --text "$a" --text "$b" -o "$out/$n.cpp" 2>"$out/$n.err" ||
      { echo "$n: $a / $b: $plain; ${fit[*]} refused: $(tail -1 "$out/$n.err")"; continue; }
  fi
  widths=$(grep -o '^fitted to .*' "$out/$n.err" || echo "80 columns")
  shaped=$(grep 'note: \(set [0-9.]* times\|broken at its spaces\)' "$out/$n.err" |
    sed 's/^text \(.*\): note: \(set [0-9.]* times as tall\( and cut out\)\?\|broken at its spaces into [0-9] lines\).*/\1 \2/' |
    paste -sd';' || true)
  for digit in 0 9; do
    "$pictor" render "$out/$n.cpp" --digit "$digit" --format svg -o "$out/$n-$digit.svg"
    # Ten pixels a line, about as a terminal shows it.
    lines=$("$pictor" render "$out/$n.cpp" --digit "$digit" | wc -l)
    rsvg-convert -h $((lines * 10)) "$out/$n-$digit.svg" -o "$out/$n-$digit.png"
  done
  echo "$n: $a / $b: $plain; $widths${shaped:+; $shaped}"
done
