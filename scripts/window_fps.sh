#!/usr/bin/env bash
# Measures the window's frame rate in play and on the success panel under a virtual display.
#   scripts/window_fps.sh [BUILD_DIR]      (default build/release)
# Environment: CORES (taskset list, default 0-3), SIZE (default 720x1280), PLAY="T1 T2" and
# PANEL="T1 T2" (real seconds since start; defaults suit the first level, which ends after ~82 s).
# Each segment is two autoplay runs of the first level that quit at T1 and at T2; the frames drawn
# between them over T2-T1 give the segment's frames a second, free of start-up and loading. The
# later run's report gives frame_ms_mean and frame_ms_p99 for the whole run up to T2. The two runs
# only line up as well as the machine is steady: pin them (CORES) and repeat on a busy machine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
app="$build/app/vowline"
cores="${CORES:-0-3}"
size="${SIZE:-720x1280}"
read -r play1 play2 <<<"${PLAY:-10 40}"
read -r panel1 panel2 <<<"${PANEL:-95 125}"

for tool in xvfb-run jq taskset; do
  command -v "$tool" >/dev/null || {
    echo "window_fps: $tool not found" >&2
    exit 1
  }
done
[[ -x "$app" ]] || {
  echo "window_fps: $app not built" >&2
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run QUIT_AT -> prints the report's path
run() {
  local data="$work/data-$1" report="$work/report-$1.json"
  mkdir -p "$data"
  taskset -c "$cores" xvfb-run -a -s "-screen 0 1080x2400x24" "$app" --content "$root/content" --size "$size" \
    --autoplay --levels 1 --seed 1 --data "$data" --quit-at "$1" --report "$report" >/dev/null 2>&1
  echo "$report"
}

segment() {
  local name="$1" t1="$2" t2="$3" r1 r2
  r1="$(run "$t1")"
  r2="$(run "$t2")"
  jq -rn --arg name "$name" --argjson t1 "$t1" --argjson t2 "$t2" --slurpfile a "$r1" --slurpfile b "$r2" \
    '(($b[0].frames - $a[0].frames) / ($t2 - $t1)) as $fps
     | "\($name): \(($fps * 10 | round) / 10) frames/s between \($t1) s and \($t2) s (\((100000 / $fps | round) / 100) ms a frame);"
       + " report to \($t2) s: frame_ms_mean \(($b[0].frame_ms_mean * 100 | round) / 100),"
       + " frame_ms_p99 \($b[0].frame_ms_p99), draw_calls \($b[0].draw_calls), triangles \($b[0].triangles)"'
}

echo "window $size, cores $cores, LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
segment play "$play1" "$play2"
segment "success panel" "$panel1" "$panel2"
