#!/usr/bin/env bash
# A candidate sheet for one image: the best candidates that `pictor inks`
# lists for it, each made with its own options and --fit, drawn beside the
# image at the tile height (four a row) and at a terminal's scale (a strip
# below, LINE_PX pixels a line), for judging by eye which one reads.
#
# usage: bench/candidate_sheet.sh PICTOR IMAGE OUT.png [LIST.tsv]
#   PICTOR    the pictor binary
#   IMAGE     the image (paired with itself, so that both pictures are its)
#   OUT.png   where the sheet goes
#   LIST.tsv  when given, one line a candidate drawn: rank, options, the
#             share of its edges kept, the columns of its picture, and
#             whether it held within WIDTH ("fit") or only beyond ("over")
# Environment: COUNT (candidates drawn, default 6), WIDTH (the most columns
# make --fit may take, default 120; a candidate that does not hold within it
# is made again with --fit alone and its tile says so), HEIGHT (pixels of the
# large tiles, default 230), LINE_PX (pixels a line of the strip, default
# 4), CONVERT, MONTAGE and FONT as for the other sheets. The strip's tiles
# say their rank alone.
# The sheet is the same on every run.
set -eu

if [ $# -lt 3 ] || [ $# -gt 4 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: bench/candidate_sheet.sh PICTOR IMAGE OUT.png [LIST.tsv]" >&2
  exit 2
fi
pictor=$1 image=$2 sheet=$3 list=${4:-/dev/null}
count=${COUNT:-6}
width=${WIDTH:-120}
height=${HEIGHT:-230}
line_px=${LINE_PX:-4}
name=candidate_sheet
# shellcheck source=bench/sheet_tools.sh
. "$(dirname "$0")/sheet_tools.sh"
if [ ! -r "$image" ]; then
  echo "candidate_sheet: cannot read $image" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The candidates, best first: "rank<TAB>options<TAB>edges kept" a line. The
# drawings are dropped; a label wraps onto lines that start with spaces.
COLUMNS=31 "$pictor" inks "$image" | awk '
  /^[0-9]+[.*] --/ { if (label != "") print label; rank = $1; sub(/[.*]$/, "", rank)
                     label = ""; opts = $0; sub(/^[0-9]+[.*] /, "", opts); next }
  opts != "" && /^  / { line = $0; sub(/^ +/, "", line); opts = opts " " line; next }
  opts != "" && /^keeps / { share = $2; label = rank "\t" opts "\t" share; opts = ""; next }
  END { if (label != "") print label }' | head -n "$count" >"$work/candidates"

tile_image "$image" "$work/0.png"
top=("$work/0.png")
bottom=("$work/0.png")
: >"$list"
n=0
while IFS=$'\t' read -r rank options share; do
  n=$((n + 1))
  held=fit
  # shellcheck disable=SC2086  # the options are words
  if ! "$pictor" make "$image" "$image" $options --fit --width "$width" \
    -o "$work/$n.cpp" >/dev/null 2>&1; then
    held=over
    # shellcheck disable=SC2086
    if ! "$pictor" make "$image" "$image" $options --fit \
      -o "$work/$n.cpp" >/dev/null 2>&1; then
      printf '%s\t%s\t%s\t-\tnone\n' "$rank" "$options" "$share" >>"$list"
      continue
    fi
  fi
  "$pictor" render "$work/$n.cpp" >"$work/$n.txt"
  columns=$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/$n.txt")
  lines=$(wc -l <"$work/$n.txt")
  printf '%s\t%s\t%s\t%s\t%s\n' "$rank" "$options" "$share" "$columns" "$held" >>"$list"
  label="$rank. ${options#--ink } ($columns${held/fit/}) $share"
  "$pictor" render --format svg "$work/$n.cpp" >"$work/$n.svg"
  rsvg-convert -h "$height" -b white "$work/$n.svg" -o "$work/$n.big.png"
  rsvg-convert -h $((lines * line_px)) -b white "$work/$n.svg" -o "$work/$n.small.png"
  "$convert" "$work/$n.big.png" -gravity south -splice 0x16 -font "$font" \
    -pointsize 11 -annotate +0+1 "$label" "${stable[@]}" "$work/$n.big.l.png"
  "$convert" "$work/$n.small.png" -gravity south -splice 0x16 -font "$font" \
    -pointsize 11 -annotate +0+1 "$rank" "${stable[@]}" "$work/$n.small.l.png"
  top+=("$work/$n.big.l.png")
  bottom+=("$work/$n.small.l.png")
done <"$work/candidates"
# The image and the candidates at the tile height, four a row, over a strip
# of them all at a terminal's scale.
"$montage" "${top[@]}" -tile 4x -geometry +4+4 -background white \
  "${stable[@]}" "$work/top.png"
"$montage" "${bottom[@]}" -tile "${#bottom[@]}x1" -geometry +4+4 \
  -background white "${stable[@]}" "$work/bottom.png"
"$convert" "$work/top.png" "$work/bottom.png" -background white -append \
  "${stable[@]}" "$sheet"
