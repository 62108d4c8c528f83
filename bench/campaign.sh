#!/usr/bin/env bash
# The campaign: one pictor makes pictures from real image pairs in several modes; every picture written is checked, built and run, and a summary table is printed.
#
# usage: bench/campaign.sh BINDIR [PAIRS]
#   BINDIR  the folder that holds the pictor binary (a build folder)
#   PAIRS   the image pairs, one pair a line (default bench/campaign_pairs.txt)
# Environment: OUT (folder for the pictures, builds and the log, default
# BINDIR/campaign), CXX (default g++), JOBS (pairs run at once, default
# nproc), TIMEOUT (seconds allowed to one pictor run, default 600), CONVERT
# (ImageMagick's convert, default /usr/bin/convert).
#
# Modes: fit (--fit), plain (no option), fit160 (--fit --width 160) and, when
# the tool has it, edges (--fit --edges). A refusal's advice ("--fit --fill
# --width N works") is followed as given: the pair is made again with
# exactly the options it names. A picture is
# checked with `pictor check`, built with CXX at build digit 0
# (SOURCE_DATE_EPOCH=1700000000) and 9 (1700000009) and must print itself and
# its partner (`pictor render FILE --digit 9`); the partner is built at both
# digits too and must print the picture and itself.
#
# Every pair and mode also gets a contact sheet, OUT/sheets/N.MODE.png: the
# two images beside the picture and its partner drawn as images
# (bench/contact_sheet.sh), for judging by eye whether the pictures read.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: bench/campaign.sh BINDIR [PAIRS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bindir=$(cd "$1" && pwd)
pairs=${2:-$root/bench/campaign_pairs.txt}
pictor=$bindir/pictor
out=${OUT:-$bindir/campaign}
cxx=${CXX:-g++}
jobs=${JOBS:-$(nproc)}
limit=${TIMEOUT:-600}
convert=${CONVERT:-/usr/bin/convert}
if [ ! -x "$pictor" ]; then
  echo "campaign: no pictor in $bindir (build it first)" >&2
  exit 2
fi
if [ ! -r "$pairs" ]; then
  echo "campaign: cannot read $pairs" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
if ! "$convert" -version 2>/dev/null | grep -q ImageMagick; then
  echo "campaign: $convert is not ImageMagick (apt-get install imagemagick, or set CONVERT)" >&2
  exit 2
fi
rm -rf "$out/runs" "$out/images" "$out/records" "$out/sheets"
mkdir -p "$out/runs" "$out/images" "$out/records" "$out/sheets"

modes=("fit|--fit" "plain|" "fit160|--fit --width 160")
if "$pictor" help make 2>&1 | grep -q -- '--edges'; then
  modes+=("edges|--fit --edges")
fi

# The image a pairs-file entry names: the path itself, or for PATH:gif and
# PATH:jpg a copy converted with ImageMagick (JPEG on white, as it has no
# transparency), for PATH.svg:png the SVG drawn 96 px high with rsvg-convert.
image_of() {
  local entry=$1 path format copy
  case "$entry" in
    *.png:gif | *.png:jpg)
      path=${entry%:*}
      format=${entry##*:}
      copy=$out/images/$(basename "${path%.*}").$format
      if [ ! -f "$copy" ]; then
        if [ "$format" = jpg ]; then
          "$convert" "$path" -background white -flatten "$copy.tmp.$format"
        else
          "$convert" "$path" "$copy.tmp.$format"
        fi
        mv "$copy.tmp.$format" "$copy"
      fi
      echo "$copy"
      ;;
    *.svg:png)
      path=${entry%:png}
      copy=$out/images/$(basename "${path%.*}").png
      if [ ! -f "$copy" ]; then
        rsvg-convert -h 96 "$path" -o "$copy.tmp.png"
        mv "$copy.tmp.png" "$copy"
      fi
      echo "$copy"
      ;;
    *) echo "$entry" ;;
  esac
}

# Checks, builds and runs one picture; prints "CHECK ITSELF PARTNER WARNED",
# each ok, bad or, for WARNED, yes or no.
verify() {
  local file=$1 dir=$2 check=ok itself=ok partner=ok warned=no digit
  "$pictor" check "$file" >"$dir/check.out" 2>&1 || check=bad
  "$pictor" render "$file" --digit 9 >"$dir/partner.cpp" 2>"$dir/render.err" ||
    { itself=bad; partner=bad; }
  for digit in 0 9; do
    if SOURCE_DATE_EPOCH=170000000$digit "$cxx" -std=c++17 -Wall -Wextra \
         -Wpedantic -o "$dir/picture$digit" "$file" 2>"$dir/build$digit.err"; then
      [ -s "$dir/build$digit.err" ] && warned=yes
      "$dir/picture$digit" >"$dir/printed$digit" 2>/dev/null || itself=bad
    else
      itself=bad
      continue
    fi
    if [ "$digit" = 0 ]; then
      cmp -s "$dir/printed0" "$file" || itself=bad
    else
      cmp -s "$dir/printed9" "$dir/partner.cpp" || itself=bad
    fi
    if [ "$partner" = ok ] &&
       SOURCE_DATE_EPOCH=170000000$digit "$cxx" -std=c++17 -o \
         "$dir/partner$digit" "$dir/partner.cpp" 2>"$dir/partner$digit.err"; then
      "$dir/partner$digit" >"$dir/partner_printed$digit" 2>/dev/null || partner=bad
      if [ "$digit" = 0 ]; then
        cmp -s "$dir/partner_printed0" "$file" || partner=bad
      else
        cmp -s "$dir/partner_printed9" "$dir/partner.cpp" || partner=bad
      fi
    else
      partner=bad
    fi
  done
  rm -f "$dir"/picture? "$dir"/partner?
  echo "$check $itself $partner $warned"
}

# One pictor make: prints made, refused, error or timeout; the picture goes
# to $dir/picture.cpp, pictor's standard error to $dir/make.err.
make_picture() {
  local dir=$1 first=$2 second=$3
  shift 3
  local status=0
  mkdir -p "$dir"
  timeout "$limit" "$pictor" make "$first" "$second" "$@" \
    -o "$dir/picture.cpp" >/dev/null 2>"$dir/make.err" || status=$?
  if [ "$status" = 0 ] && [ -f "$dir/picture.cpp" ]; then
    echo made
  elif [ "$status" = 124 ]; then
    echo timeout
  elif [ "$status" = 1 ]; then
    echo refused
  else
    echo error
  fi
}

# Every mode on one pair; writes one record a mode to records/N.
run_pair() {
  local n=$1 first=$2 second=$3 label mode name flags dir outcome
  local suggested followed failed verified stats message widths made_err differ
  local ends alike
  label="$(basename "$first") $(basename "$second")"
  for mode in "${modes[@]}"; do
    name=${mode%%|*}
    flags=${mode#*|}
    dir=$out/runs/$n.$name
    # shellcheck disable=SC2086  # the flags are words
    outcome=$(make_picture "$dir" "$first" "$second" $flags)
    suggested=- followed=- failed=no verified=$dir/picture.cpp
    grep -q 'fails the check' "$dir/make.err" && failed=yes
    if [ "$outcome" = refused ]; then
      # The advice as given: every option it names, "--fit --fill --width
      # 54 works" run as --fit --fill --width 54.
      local advice
      advice=$(grep -o -- '\(--[a-z-]* \([^- ][^ ]* \)\?\)*--width [0-9]* works' \
                 "$dir/make.err" | head -n 1 | sed 's/ works$//' || true)
      suggested=$(echo "$advice" | sed -n 's/.*--width \([0-9]*\)$/\1/p')
      if [ -n "$suggested" ]; then
        # shellcheck disable=SC2086  # the advice's words
        followed=$(make_picture "$dir/followed" "$first" "$second" $advice)
        grep -q 'fails the check' "$dir/followed/make.err" && failed=yes
        verified=$dir/followed/picture.cpp
      else
        suggested=-
      fi
    fi
    if [ -f "$verified" ]; then
      stats=$(verify "$verified" "$(dirname "$verified")")
    else
      stats="- - - -"
    fi
    local title="$n $label: $name${flags:+ ($flags)}: $outcome"
    [ "$followed" != - ] && title="$title; --width $suggested: $followed"
    local shown=-
    [ -f "$verified" ] && shown=$verified
    "$root/bench/contact_sheet.sh" "$pictor" "$first" "$second" "$shown" \
      "$title" "$out/sheets/$n.$name.png" 2>"$dir/sheet.err" ||
      echo "campaign: no contact sheet for $n.$name (see $dir/sheet.err)" >&2
    # Of the run that wrote the picture: the fitted widths, and how much of
    # each picture differs from its mask.
    made_err=$(dirname "$verified")/make.err
    widths=$(sed -n 's/^fitted to \([0-9]*\) and \([0-9]*\) columns$/\1,\2/p' \
               "$made_err" 2>/dev/null | head -n 1)
    differ=$(sed -n 's/^[a-z]* picture: .*(\([0-9.]*%\) of its ink).*$/\1/p' \
               "$made_err" 2>/dev/null | paste -sd, -)
    # Each picture against its mask's last row ("N lines of its mask's M"),
    # and whether the two pictures are one.
    ends=$(sed -n "s/^[a-z]* picture: \([0-9]*\) lines of its mask's \([0-9]*\),.*/\1 \2/p" \
             "$made_err" 2>/dev/null |
           awk 'NF == 2 { n++; if ($1 != $2) early++ }
                END { if (!n) print "-"; else if (early) print "early"; else print "ok" }')
    alike=-
    if [ -f "$verified" ] && [ -f "$(dirname "$verified")/partner.cpp" ]; then
      alike=apart
      cmp -s "$verified" "$(dirname "$verified")/partner.cpp" && alike=same
      grep -q 'nearly the same' "$made_err" && alike=nearly
    fi
    message=$(grep -v '^fitted to\|^first picture\|^second picture' \
                "$dir/make.err" | head -n 1 | tr '\t' ' ')
    # shellcheck disable=SC2086  # the four words of stats are four fields
    printf '%s\t' "$n" "$label" "$name" "$outcome" "$suggested" "$followed" \
      "$failed" $stats "${widths:--}" "${differ:--}" "${ends:--}" "$alike" \
      >>"$out/records/$n"
    printf '%s\n' "${message:--}" >>"$out/records/$n"
  done
}

n=0
running=0
while read -r a b rest; do
  case "$a" in '' | '#'*) continue ;; esac
  if [ -z "${b:-}" ] || [ -n "${rest:-}" ]; then
    echo "campaign: $pairs: a line needs two images: $a ${b:-}" >&2
    exit 2
  fi
  for entry in "$a" "$b"; do
    if [ ! -r "${entry%:gif}" ] && [ ! -r "${entry%:jpg}" ] &&
       [ ! -r "${entry%:png}" ]; then
      echo "campaign: missing image $entry (see the packages in $pairs)" >&2
      exit 2
    fi
  done
  n=$((n + 1))
  first=$(image_of "$a")
  second=$(image_of "$b")
  run_pair "$(printf '%02d' "$n")" "$first" "$second" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done <"$pairs"
wait

log=$out/campaign.log
{
  echo "# pictor: $pictor"
  echo "# pairs: $pairs ($n pairs)"
  printf '# pair\timages\tmode\toutcome\tsuggested width\tfollowed\tfails the check'
  printf '\tcheck\tprints itself\tpartner\twarnings\tfitted widths\tcells differing from the masks\tto the masks last rows\tpictures alike\tfirst message\n'
  cat "$out"/records/*
} >"$log"
# Fields of a record, tab-separated: pair, images, mode, outcome, suggested
# width, outcome of following it, fails the check, check, prints itself,
# partner, warnings, fitted widths, cells differing (a share of the ink),
# ends (ok: every picture runs to its mask's last row; early), alike (same:
# the two pictures are one; nearly: make warned they are alike; apart),
# first message.
summary=$(cat "$out"/records/* | awk -F'\t' '
  function row(name, k) {
    printf "| %s | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d |\n",
      name, runs[k], made[k], refused[k], other[k], suggested[k],
      followed[k], failed[k], written[k], checked[k], itself[k], partner[k],
      warned[k], early[k], same[k]
  }
  {
    for (i = 0; i < 2; ++i) {
      k = i ? "all" : $3
      if (!i && !(k in runs)) order[++modes] = k
      runs[k]++
      if ($4 == "made") made[k]++
      else if ($4 == "refused") refused[k]++
      else other[k]++
      if ($5 != "-") suggested[k]++
      if ($6 == "made") followed[k]++
      if ($7 == "yes") failed[k]++
      if ($8 != "-") written[k]++
      if ($8 == "ok") checked[k]++
      if ($9 == "ok") itself[k]++
      if ($10 == "ok") partner[k]++
      if ($11 == "yes") warned[k]++
      if ($14 == "early") early[k]++
      if ($15 == "same" || $15 == "nearly") same[k]++
    }
  }
  END {
    print "| mode | runs | made | refused | error or timeout | refusals naming a --width | followed and made | fails the check | pictures written | pass pictor check | print themselves (0) and partner (9) | partner rebuilds | built with warnings | a picture ends above the last row of its mask | pictures the same or nearly |"
    print "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    for (m = 1; m <= modes; ++m) row(order[m], order[m])
    row("all", "all")
  }')
{
  echo "Campaign of $pictor on $n pairs from $pairs"
  echo
  echo "$summary"
  echo
  echo "Per-run details: $log; pictures under $out/runs/; contact sheets under $out/sheets/"
} | tee "$out/summary.md"
