#!/usr/bin/env bash
# Times the terminal's start against its floor, whole processes on a virtual
# display of their own: process start to the login dialog painted, and the
# guest login's release to the start page's chart painted, against
# bench/startup_floor (a minimal Qt Widgets program that opens a 1600 x 900
# window and paints one image), alternately, with each side's resident
# memory there. Prints each run and the medians.
#
#   bench/startup.sh [BUILD_DIR]         default build-bench (a Release build of run_set and bench/)
#   STARTUP_RUNS=15 STARTUP_CPU=15 bench/startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(cd "${1:-build-bench}" && pwd)"
runs="${STARTUP_RUNS:-9}"
cpu="${STARTUP_CPU:-0}"
run_dir="$build_dir/run"
watch="$build_dir/bench/startup_watch"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# A black root, so that a window not yet painted shows one colour.
display_file="$(mktemp)"
Xvfb -displayfd 3 -br -screen 0 1600x900x24 -nolisten tcp 3> "$display_file" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$display_file")"
rm -f "$display_file"
export XDG_RUNTIME_DIR="$run_dir/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

rm -f "$run_dir/demo_provider.ready"
"$build_dir/testing/demo_provider" --install "$run_dir" --agent-port 0 >> "$run_dir/demo_provider.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -f "$run_dir/demo_provider.ready" ] && break; sleep 0.1; done

# The login dialog's 游客登录 button, in its 800 x 532 pixels; the price pane left of the provider's notice.
terminal=(taskset -c "$cpu" "$watch" --size 300x200 --click 543,486 --next-size 1000x700 --region 130,150,400,300
          -- "$build_dir/app/deva")
floor=(taskset -c "$cpu" "$watch" --size 300x200 -- "$build_dir/bench/startup_floor")
results="$(mktemp)"
cd "$run_dir"
# One run of each first, not counted: the files come into the page cache.
"${terminal[@]}" > /dev/null || true
"${floor[@]}" > /dev/null || true
for run in $(seq 1 "$runs"); do
  t="$("${terminal[@]}")"
  f="$("${floor[@]}")"
  dialog=$(echo "$t" | sed -n 's/^first window painted: \([0-9.]*\) ms, resident \([0-9]*\) KiB$/\1 \2/p')
  chart=$(echo "$t" | sed -n 's/^after the press: \([0-9.]*\) ms, resident \([0-9]*\) KiB$/\1 \2/p')
  base=$(echo "$f" | sed -n 's/^first window painted: \([0-9.]*\) ms, resident \([0-9]*\) KiB$/\1 \2/p')
  echo "run $run: login dialog ${dialog% *} ms (${dialog#* } KiB), chart ${chart% *} ms after the release (${chart#* } KiB); floor ${base% *} ms (${base#* } KiB)"
  echo "$dialog $chart $base" >> "$results"
done
awk '
  function median(values, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  { n++; d[n] = $1; dm[n] = $2; c[n] = $3; cm[n] = $4; f[n] = $5; fm[n] = $6; r[n] = $1 / $5 }
  END {
    printf "median of %d: login dialog %.1f ms (%.0f MB resident), floor %.1f ms (%.0f MB), ratio %.2fx (paired); chart %.1f ms after the release (%.0f MB)\n",
      n, median(d, n), median(dm, n) / 1024, median(f, n), median(fm, n) / 1024, median(r, n), median(c, n), median(cm, n) / 1024
  }' "$results"
rm -f "$results"
