#!/usr/bin/env bash
# A contact sheet for one picture: the two images, scaled to a common height,
# beside the picture and its partner (`pictor render FILE --format svg`, and
# with --digit 9) drawn as images, each labelled, in one PNG.
#
# usage: bench/contact_sheet.sh PICTOR FIRST SECOND PICTURE|- TITLE OUT.png
#   PICTOR   the pictor binary
#   FIRST, SECOND  the two images the picture was made from
#   PICTURE  the picture (a .cpp written by pictor make), or - when none was
#            made (the sheet then shows the images and TITLE only)
#   TITLE    the sheet's caption, e.g. the pair, the mode and the outcome
#   OUT.png  where the sheet goes
# Environment: HEIGHT (pixels of every tile, default 240), LINE_PX (when
# set, the pictures are drawn at that many pixels a line, as a terminal
# shows them at its scale, instead of at the tile height), CONVERT and MONTAGE
# (default ImageMagick's /usr/bin/convert and /usr/bin/montage), FONT (a TTF
# for the labels, default DejaVu Sans).
# The sheet is the same on every run: no time stamps are written into it.
set -eu

if [ $# -ne 6 ]; then
  echo "usage: bench/contact_sheet.sh PICTOR FIRST SECOND PICTURE|- TITLE OUT.png" >&2
  exit 2
fi
pictor=$1 first=$2 second=$3 picture=$4 title=$5 sheet=$6
height=${HEIGHT:-240}
line_px=${LINE_PX:-}
name=contact_sheet
# shellcheck source=bench/sheet_tools.sh
. "$(dirname "$0")/sheet_tools.sh"
for image in "$first" "$second"; do
  if [ ! -r "$image" ]; then
    echo "contact_sheet: cannot read $image" >&2
    exit 2
  fi
done
if [ "$picture" != - ] && [ ! -r "$picture" ]; then
  echo "contact_sheet: cannot read $picture" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The columns and lines of a text: "C columns, L lines".
measure() {
  awk '{ if (length($0) > m) m = length($0) } END { printf "%d columns, %d lines", m, NR }' "$1"
}

# A picture drawn as an image at the tile height (or at LINE_PX a line), or
# a grey tile saying why there is none.
tile_picture() {
  local file=$1 out=$2 high=$height
  shift 2
  if [ -n "$line_px" ]; then
    high=$(( $("$pictor" render "$file" "$@" 2>/dev/null | wc -l) * line_px ))
    [ "$high" -gt 0 ] || high=$height
  fi
  if "$pictor" render "$file" --format svg "$@" >"$work/p.svg" 2>"$work/err" &&
     rsvg-convert -h "$high" "$work/p.svg" -o "$work/p.png" 2>>"$work/err"; then
    "$convert" "$work/p.png" "${stable[@]}" "$out"
  else
    "$convert" -size "${height}x$height" xc:'#c8c8c8' -font "$font" \
      -pointsize 16 -gravity center -annotate 0 'render failed' \
      "${stable[@]}" "$out"
  fi
}

size_of() { "$convert" "${1}[0]" -format '%wx%h px' info:; }

tiles=()
tile_image "$first" "$work/1.png"
tiles+=(-label "first: $(basename "$first") ($(size_of "$first"))" "$work/1.png")
tile_image "$second" "$work/2.png"
tiles+=(-label "second: $(basename "$second") ($(size_of "$second"))" "$work/2.png")
if [ "$picture" = - ]; then
  "$convert" -size "${height}x$height" xc:'#c8c8c8' -font "$font" \
    -pointsize 16 -gravity center -annotate 0 'no picture' "${stable[@]}" \
    "$work/none.png"
  tiles+=(-label "picture (digit 0)" "$work/none.png")
  tiles+=(-label "partner (digit 9)" "$work/none.png")
else
  tile_picture "$picture" "$work/3.png"
  tiles+=(-label "picture (digit 0): $(measure "$picture")" "$work/3.png")
  "$pictor" render "$picture" --digit 9 >"$work/partner.txt" 2>/dev/null || true
  tile_picture "$picture" "$work/4.png" --digit 9
  tiles+=(-label "partner (digit 9): $(measure "$work/partner.txt")" "$work/4.png")
fi
mkdir -p "$(dirname "$sheet")"
"$montage" -font "$font" -pointsize 13 -background white -fill black \
  "${tiles[@]}" -tile 4x1 -geometry +8+8 -title "$title" "${stable[@]}" \
  "$work/sheet.png"
mv "$work/sheet.png" "$sheet"
