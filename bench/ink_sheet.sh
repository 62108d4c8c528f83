#!/usr/bin/env bash
# An ink sheet for one image: the picture that each ink gives it (with and
# without its edges kept, filled or not where the ink fills), made with
# --fit and drawn beside the image, for judging by eye what the ink choice
# could have taken.
#
# usage: bench/ink_sheet.sh PICTOR IMAGE OUT.png
#   PICTOR   the pictor binary
#   IMAGE    the image (paired with itself, so that both pictures are its)
#   OUT.png  where the sheet goes
# Environment: HEIGHT (pixels of every tile, default 230), INKS (the inks
# tried, default every ink that reads an image but tone), OPTIONS (more
# options for every make, e.g. "--width 160"), CONVERT and MONTAGE (default
# ImageMagick's), FONT (a TTF for the labels, default DejaVu Sans).
# A tile says the options and the picture's columns; an ink that gives no
# picture has no tile. The sheet is the same on every run.
set -eu

if [ $# -ne 3 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: bench/ink_sheet.sh PICTOR IMAGE OUT.png" >&2
  exit 2
fi
pictor=$1 image=$2 sheet=$3
height=${HEIGHT:-230}
inks=${INKS:-alpha dark light colour dark-local light-local dither}
extra=${OPTIONS:-}
name=ink_sheet
# shellcheck source=bench/sheet_tools.sh
. "$(dirname "$0")/sheet_tools.sh"
if [ ! -r "$image" ]; then
  echo "ink_sheet: cannot read $image" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tile_image "$image" "$work/0.png"
tiles=("$work/0.png")

declare -A seen
n=0
for ink in $inks; do
  for variant in "" "--edges" "--fill" "--fill --edges"; do
    n=$((n + 1))
    # shellcheck disable=SC2086  # the options are words
    if ! "$pictor" make --fit --ink "$ink" $variant $extra "$image" "$image" \
      -o "$work/$n.cpp" >/dev/null 2>&1; then
      continue
    fi
    text=$("$pictor" render "$work/$n.cpp")
    # A fill or edges that change nothing give the same picture again.
    sum=$(printf '%s\n' "$text" | md5sum | cut -d' ' -f1)
    [ -n "${seen[$sum]+x}" ] && continue
    seen[$sum]=1
    columns=$(printf '%s\n' "$text" | awk '{ if (length($0) > m) m = length($0) } END { print m }')
    "$pictor" render --format svg "$work/$n.cpp" >"$work/$n.svg"
    rsvg-convert -h "$height" -b white "$work/$n.svg" -o "$work/$n.raw.png"
    "$convert" "$work/$n.raw.png" -gravity south -splice 0x16 -font "$font" \
      -pointsize 12 -annotate +0+1 "$ink${variant:+ $variant} ($columns)" \
      "${stable[@]}" "$work/$n.png"
    tiles+=("$work/$n.png")
  done
done
"$montage" "${tiles[@]}" -tile 5x -geometry +4+4 -background white \
  "${stable[@]}" "$sheet"
