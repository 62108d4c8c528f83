#!/usr/bin/env bash
# The benchmarks: builds what they need in the build folder BUILD (default
# build), runs the library benchmarks and the whole-process timings, and
# prints the tables as Markdown. `make bench` calls it.
#
# usage: bench/run.sh [BUILD]
# Environment: RUNS (runs of each short process, default 200), MIN_TIME
# (Google Benchmark's --benchmark_min_time, default 0.2), CXX_LIST (the
# compilers for the program against its floor, default "g++ clang++").
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ "$build" = /* ]] || build="$root/$build"
runs=${RUNS:-200}
min_time=${MIN_TIME:-0.2}
compilers=${CXX_LIST:-"g++ clang++"}
cd "$root"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! cmake --build "$build" -j"$(nproc)" \
       --target pictor pictor_bench process_timer large_png \
       >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log" >&2
  echo "bench: the build failed; pictor_bench needs Google Benchmark" \
       "(libbenchmark-dev) when $build is configured" >&2
  exit 1
fi

pictor="$build/pictor"
timer="$build/bench/process_timer"
work="$build/bench-work"
rm -rf "$work"
mkdir -p "$work"

# --- the machine ----------------------------------------------------------
echo "## Machine"
echo
echo "| what | value |"
echo "|---|---|"
echo "| cores (nproc) | $(nproc) |"
echo "| CPU | $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//') |"
echo "| memory | $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) |"
echo "| kernel | $(uname -sr) |"
echo "| load average at the start | $(cut -d' ' -f1-3 /proc/loadavg) |"
for cxx in $compilers; do
  if command -v "$cxx" >/dev/null; then
    echo "| $cxx | $("$cxx" --version | head -1) |"
  fi
done
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "| build type of $(basename "$build") | ${build_type:-RelWithDebInfo (the default)} |"
echo

# --- the library ----------------------------------------------------------
"$build/bench/pictor_bench" --benchmark_min_time="$min_time" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/library.csv" --benchmark_out_format=csv \
    >"$work/library.txt" 2>&1 || { cat "$work/library.txt" >&2; exit 1; }

# Columns by name; the rows of one family differ only in their arguments.
library_tables() {
  awk -F, '
    /^name,/ { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i }; next }
    /^"BM_[^"]*_median"/ {
      name = $col["name"]; gsub(/"/, "", name); sub(/_median$/, "", name)
      if ($col["error_occurred"] == "true") { print "| " name " | failed |"; next }
      # The family: the name without its first argument (scale or length).
      n = split(name, part, "/")
      family = part[1] "/*"; for (i = 3; i <= n; ++i) family = family "/" part[i]
      t = $col["real_time"]; unit = $col["time_unit"]
      us = unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t
      if (family ~ /^BM_MakeAttempt/) {
        size = $col["cells"]; what = "width " $col["length"] ", " size " cells"
      } else if (family ~ /^BM_LargePng/) {
        size = $col["pixels"]; what = sprintf("%d pixels, decoded %d px wide", size, $col["decoded"])
      } else if (family ~ /^BM_(Prepare|LocallyDark)/) {
        size = $col["pixels"]; what = sprintf("%d pixels", size)
      } else if (family ~ /^BM_MakeLength/) {
        size = $col["program"]; what = "program " size " (free text or comment " $col["length"] ")"
      } else {
        size = $col["cells"]; what = "scale " $col["scale"] ", " size " cells"
      }
      rows[family] = rows[family] sprintf("| %s | %s | %.1f us | %.2f ns |\n", name, what, us, us * 1000 / size)
      k = ++count[family]; xs[family, k] = log(size); ys[family, k] = log(us)
      if (!(family in seen)) { seen[family] = 1; order[++families] = family }
    }
    END {
      print "| benchmark | size | time | time per cell, character or pixel |"
      print "|---|---|---|---|"
      for (f = 1; f <= families; ++f) printf "%s", rows[order[f]]
      print ""
      print "Growth: the exponent b of time ~ size^b, fitted over the sizes of each"
      print "family (least squares on the logarithms), and over its last doubling."
      print ""
      print "| family | sizes | exponent, all sizes | exponent, last step |"
      print "|---|---|---|---|"
      for (f = 1; f <= families; ++f) {
        fam = order[f]; m = count[fam]
        if (m < 2) continue
        sx = sy = sxy = sxx = 0
        for (k = 1; k <= m; ++k) {
          x = xs[fam, k]; y = ys[fam, k]
          sx += x; sy += y; sxy += x * y; sxx += x * x
        }
        b = (m * sxy - sx * sy) / (m * sxx - sx * sx)
        last = (ys[fam, m] - ys[fam, m - 1]) / (xs[fam, m] - xs[fam, m - 1])
        printf "| %s | %d | %.2f | %.2f |\n", fam, m, b, last
      }
    }' "$work/library.csv"
}

echo "## Library (Google Benchmark, in one process)"
echo
echo "Median of 3 repetitions, each of at least ${min_time} s of runs."
echo "Scale s: both masks of the pair repeated s times in each direction"
echo "(Mask::Scaled); cells: width x height of the two masks together. At"
echo "scale 1 the sources are the committed portrait.cpp; at 2, 4 and 8 the"
echo "pictures made from the scaled masks. BM_MakeLength: make on the pair"
echo "scaled by 4 with a longer free text (/0) or comment (/1); size: the"
echo "program's characters (directive, body and that text). BM_MakeAttempt:"
echo "one attempt of the fit, a PictureMaker kept from one Make to the next,"
echo "on the pair resampled to the width shown. BM_LargePng: a PNG of the"
echo "side shown (bench/large_png) decoded as make decodes it and made into a"
echo "mask of 80 columns."
echo
library_tables
echo

# --- whole processes -------------------------------------------------------
portrait="$root/portrait.cpp"
first="$root/shapes/first.txt"
second="$root/shapes/second.txt"

# 50 MB inputs: the portrait with its leading comment padded to 50 MB, and
# the portrait repeated (whole copies) to 50 MB.
big=$((50 * 1024 * 1024))
{
  head -n 1 "$portrait" | tr -d '\n'
  head -c "$big" /dev/zero | tr '\0' '*'
  echo
  tail -n +2 "$portrait"
} >"$work/padded-comment.cpp"
copies=$((big / $(wc -c <"$portrait") + 1))
{ yes "$(cat "$portrait")" || true; } | head -n $(($(wc -l <"$portrait") * copies)) \
    >"$work/repeated.cpp"

# Arithmetic and comparisons of decimals, without bc.
calc() { awk "BEGIN { print $* }"; }
holds() { awk "BEGIN { exit !($*) }"; }

declare -A median
time_process() {  # NAME RUNS COMMAND...
  local name=$1 count=$2
  shift 2
  local line
  line=$("$timer" "$count" "$@")
  read -r _ med q1 q3 low <<<"$line"
  median[$name]=$med
  printf "| %s | %d | %.2f ms | %.2f - %.2f ms | %.2f ms |\n" "$name" "$count" \
      "$(calc "$med / 1000")" "$(calc "$q1 / 1000")" "$(calc "$q3 / 1000")" \
      "$(calc "$low / 1000")"
}

"$pictor" make "$first" "$second" 2>/dev/null | cmp -s - "$portrait" \
    || { echo "bench: pictor make does not give portrait.cpp back" >&2; exit 1; }

echo "## Whole processes"
echo
echo "Wall time from spawn to exit, output to /dev/null (bench/process_timer)."
echo
echo "| command | runs | median | interquartile range | fastest |"
echo "|---|---|---|---|---|"
time_process "pictor help (start-up)" "$runs" "$pictor" help
time_process "pictor make first.txt second.txt" 20 "$pictor" make "$first" "$second"
time_process "pictor make --fit --width 320 first.txt second.txt" 5 \
    "$pictor" make --fit --width 320 "$first" "$second"
long_comment=$(head -c 256 /dev/zero | tr '\0' 'c')
time_process "pictor make --comment (256 characters, the most)" 20 \
    "$pictor" make --comment "$long_comment" "$first" "$second"
time_process "pictor make --fit --width 1024 --comment (256 characters)" 5 \
    "$pictor" make --fit --width 1024 --comment "$long_comment" "$first" "$second"
time_process "pictor check portrait.cpp" "$runs" "$pictor" check "$portrait"
time_process "pictor check padded-comment.cpp (50 MB)" 5 \
    "$pictor" check "$work/padded-comment.cpp"
time_process "pictor check repeated.cpp (50 MB)" 5 "$pictor" check "$work/repeated.cpp"
echo
echo "Peak memory (GNU time's maximum resident set size):"
echo
echo "| command | peak memory |"
echo "|---|---|"
peak() {  # NAME COMMAND...
  local name=$1
  shift
  /usr/bin/time -o "$work/peak.txt" -f %M "$@" >/dev/null 2>&1 || true
  printf "| %s | %s KB |\n" "$name" "$(tail -1 "$work/peak.txt")"
}
peak "pictor make first.txt second.txt" "$pictor" make "$first" "$second"
peak "pictor make --comment (256 characters)" \
    "$pictor" make --comment "$long_comment" "$first" "$second"
peak "pictor make --fit --width 1024 --comment (256 characters)" \
    "$pictor" make --fit --width 1024 --comment "$long_comment" "$first" "$second"
echo

# --- large images ----------------------------------------------------------
# Two GNOME wallpapers (gnome-backgrounds, 4096 px WebP) as 4000 px JPEG and
# WebP copies, made here and never committed, against the same scaled to
# 400 px: make --fit --width 160 on each pair.
wallpapers=/usr/share/backgrounds/gnome
large_pair=(wood-l adwaita-l)
declare -A large_peak
if [ -f "$wallpapers/${large_pair[0]}.webp" ] && [ -f "$wallpapers/${large_pair[1]}.webp" ] &&
    [ -x /usr/bin/convert ]; then
  for name in "${large_pair[@]}"; do
    for size in 4000 400; do
      /usr/bin/convert "$wallpapers/$name.webp" -resize "${size}x${size}" -quality 90 \
          "$work/$name-$size.jpg"
      /usr/bin/convert "$wallpapers/$name.webp" -resize "${size}x${size}" -quality 90 \
          "$work/$name-$size.webp"
    done
  done
  echo "## Large images"
  echo
  echo "pictor make --fit --width 160 on two GNOME wallpapers (${large_pair[*]}),"
  echo "made 4000 px and 400 px square by ImageMagick (quality 90), as JPEG and"
  echo "as WebP. Wall time as above; peak memory by GNU time."
  echo
  echo "| pair | runs | median | interquartile range | fastest |"
  echo "|---|---|---|---|---|"
  for format in jpg webp; do
    for size in 4000 400; do
      time_process "$format $size px" 5 "$pictor" make --fit --width 160 \
          "$work/${large_pair[0]}-$size.$format" "$work/${large_pair[1]}-$size.$format"
      /usr/bin/time -o "$work/peak.txt" -f %M "$pictor" make --fit --width 160 \
          "$work/${large_pair[0]}-$size.$format" "$work/${large_pair[1]}-$size.$format" \
          >/dev/null 2>&1 || true
      large_peak["$format $size px"]=$(tail -1 "$work/peak.txt")
    done
  done
  echo
  echo "| pair | peak memory |"
  echo "|---|---|"
  for format in jpg webp; do
    for size in 4000 400; do
      echo "| $format $size px | ${large_peak["$format $size px"]} KB |"
    done
  done
  echo
else
  echo "bench: no large images (install gnome-backgrounds and imagemagick)" >&2
fi

# --- a large PNG -----------------------------------------------------------
# The face of BM_LargePng, 7000 px a side, made here and never committed:
# pictor mask of it, decoded a row at a time into the size its masks need.
"$build/bench/large_png" 7000 "$work/face-7000.png"
echo "## A large PNG"
echo
echo "pictor mask of a 7000 x 7000 RGBA PNG (bench/large_png), wall time as"
echo "above; peak memory by GNU time."
echo
echo "| command | runs | median | interquartile range | fastest |"
echo "|---|---|---|---|---|"
time_process "pictor mask face-7000.png" 5 "$pictor" mask "$work/face-7000.png"
echo
echo "| command | peak memory |"
echo "|---|---|"
peak "pictor mask face-7000.png" "$pictor" mask "$work/face-7000.png"
echo

# --- the program against its floor ---------------------------------------
# The floor prints the same picture from one string literal with one puts.
floor_source() {  # PICTURE_FILE (the program's output) > floor.cpp
  echo 'extern "C" int puts(const char*);'
  echo 'int main() {'
  echo '  return puts('
  sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' "$1" |
      awk '{ line[NR] = $0 } END {
             for (i = 1; i <= NR; ++i)
               printf "      \"%s%s\"\n", line[i], i < NR ? "\\n" : "" }'
  echo '  ) < 0;'
  echo '}'
}

instructions() {  # PROGRAM [--toggle-collect=main]
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "${@:2}" "$1" \
      2>&1 >/dev/null | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

echo "## The program against its floor"
echo
echo "portrait.cpp built with SOURCE_DATE_EPOCH=1700000000 (the first"
echo "picture), and the floor: the same picture as one string literal printed"
echo "by one puts, its source made from the program's output, built with the"
echo "same compiler and flags (-std=c++17 and the level shown). Wall time:"
echo "$runs runs of each, interleaved; ratio = program / floor, pair by pair."
echo "Instructions: valgrind --tool=callgrind, the whole process and main()"
echo "alone."
echo
echo "| compiler, flags | program median | floor median | ratio median (IQR) | program instructions (main) | floor instructions (main) |"
echo "|---|---|---|---|---|---|"
worst_ratio=0
for cxx in $compilers; do
  command -v "$cxx" >/dev/null || continue
  for level in -O0 -O2; do
    tag="$(basename "$cxx")$level"
    SOURCE_DATE_EPOCH=1700000000 "$cxx" -std=c++17 "$level" \
        -o "$work/portrait$tag" "$portrait"
    "$work/portrait$tag" >"$work/picture$tag.txt"
    floor_source "$work/picture$tag.txt" >"$work/floor$tag.cpp"
    "$cxx" -std=c++17 "$level" -o "$work/floor$tag" "$work/floor$tag.cpp"
    "$work/floor$tag" | cmp -s - "$work/picture$tag.txt" \
        || { echo "bench: the floor prints another picture ($tag)" >&2; exit 1; }
    result=$("$timer" "$runs" "$work/portrait$tag" --vs "$work/floor$tag")
    read -r _ a _ <<<"$(sed -n 1p <<<"$result")"
    read -r _ b _ <<<"$(sed -n 2p <<<"$result")"
    read -r _ r rq1 rq3 <<<"$(sed -n 3p <<<"$result")"
    pi=$(instructions "$work/portrait$tag")
    pm=$(instructions "$work/portrait$tag" --toggle-collect=main)
    fi=$(instructions "$work/floor$tag")
    fm=$(instructions "$work/floor$tag" --toggle-collect=main)
    printf "| %s %s | %.0f us | %.0f us | %.4f (%.4f - %.4f) | %s (%s) | %s (%s) |\n" \
        "$cxx" "$level" "$a" "$b" "$r" "$rq1" "$rq3" "$pi" "$pm" "$fi" "$fm"
    if holds "$r > $worst_ratio"; then worst_ratio=$r; fi
  done
done
echo

# --- targets ---------------------------------------------------------------
verdict() { if holds "$1"; then echo met; else echo MISSED; fi; }
echo "## Targets"
echo
echo "| target | measured | |"
echo "|---|---|---|"
m=${median["pictor make first.txt second.txt"]}
printf "| pictor make on our pair < 50 ms | %.1f ms | %s |\n" \
    "$(calc "$m / 1000")" "$(verdict "$m < 50000")"
m=${median["pictor check portrait.cpp"]}
printf "| pictor check portrait.cpp < 5 ms | %.2f ms | %s |\n" \
    "$(calc "$m / 1000")" "$(verdict "$m < 5000")"
for f in padded-comment repeated; do
  m=${median["pictor check $f.cpp (50 MB)"]}
  printf "| pictor check %s.cpp (50 MB) < 2 s | %.2f s | %s |\n" "$f" \
      "$(calc "$m / 1000000")" "$(verdict "$m < 2000000")"
done
for format in jpg webp; do
  [ -n "${median["$format 4000 px"]:-}" ] || continue
  r=$(calc "${median["$format 4000 px"]} / ${median["$format 400 px"]}")
  printf "| make --fit --width 160, 4000 px %s pair <= 2x the 400 px pair | %.2fx | %s |\n" \
      "$format" "$r" "$(verdict "$r <= 2")"
done
printf "| program within 2%% of its floor (worst median ratio) | %.4f | %s |\n" \
    "$worst_ratio" "$(verdict "$worst_ratio <= 1.02")"
