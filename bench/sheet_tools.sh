# The tools that the sheet scripts draw with, checked, and their image tile; sourced once `name` (for messages) and `height` (of a tile) are set.
# shellcheck shell=bash disable=SC2154  # name and height: the sourcing script's
# Environment: CONVERT and MONTAGE (default ImageMagick's /usr/bin/convert
# and /usr/bin/montage), FONT (a TTF for the labels, default DejaVu Sans).
convert=${CONVERT:-/usr/bin/convert}
montage=${MONTAGE:-/usr/bin/montage}
font=${FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
for tool in "$convert" "$montage"; do
  if ! "$tool" -version 2>/dev/null | grep -q ImageMagick; then
    echo "$name: $tool is not ImageMagick (apt-get install imagemagick)" >&2
    exit 2
  fi
done
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "$name: no rsvg-convert (apt-get install librsvg2-bin)" >&2
  exit 2
fi
if [ ! -r "$font" ]; then
  echo "$name: no font $font (apt-get install fonts-dejavu-core, or set FONT)" >&2
  exit 2
fi

# No date or time chunks, so that the same tiles give the same bytes.
# shellcheck disable=SC2034,SC2054  # used by the scripts; ImageMagick's commas
stable=(-define png:exclude-chunks=date,time,tIME +set date:create +set date:modify)

# An image scaled to the tile height; small images by whole pixels (so that
# pixel art stays sharp), transparency shown on grey.
tile_image() {
  local image=$1 out=$2 filter=Lanczos size
  size=$("$convert" "${image}[0]" -format '%h' info:)
  [ "$size" -lt "$height" ] && filter=Point
  "$convert" "${image}[0]" -background '#c8c8c8' -alpha remove -alpha off \
    -filter "$filter" -resize "x$height" "${stable[@]}" "$out"
}
