#!/usr/bin/env bash
# Builds the benchmark programs (Release, in their own build folder), runs
# every one that states goals pinned to one core, and prints the machine and
# one GOAL line per goal; each program's whole output is kept beside them.
#
#   scripts/bench.sh                       all goals, 15 interleaved runs of at least 0.2 s each
#   BENCH_CPU=3 scripts/bench.sh           pin to core 3 (default: chosen per program, see below)
#   BENCH_CPU=6,7 scripts/bench.sh         pin to cores 6 and 7
#   BENCH_REPETITIONS=9 BENCH_MIN_TIME=0.5 BENCH_FILTER=Boll scripts/bench.sh
#   BENCH_ALL=1 scripts/bench.sh           also the programs without goals
#   BENCH_RETRIES=2 scripts/bench.sh       run a program again (twice at most) after its core's slow phase
#
# Only ratios decide: each goal line gives the median of the ratios of the
# paired runs and their spread, and says "noisy" instead of a verdict where
# the spread is over 10 %.
#
# NOTE: on the shared virtual machine the benches run on, any core now and
# then issues loads and stores at about half its rate for seconds to minutes,
# which slows light loops that load and store each step (the indicators') by
# 20 % to 45 %, while latency-bound loops (most references) keep their speed,
# so a goal's ratio moves with the core's phase; nothing inside the machine
# shows it (no steal time, no other task, no interrupts on the core). So each
# program runs on the core, among those idle at least half of half a second,
# where bench/core_probe's store loop is fastest, and the probe is taken
# again after the program. Each program also takes that figure between its
# groups of benchmarks and leaves out the pairs a slow phase touched
# (bench/BenchGoals.h), so a run whose core was slow before or after is only
# named; with BENCH_RETRIES it is run again on a core chosen anew, its goal
# lines shown but not counted.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BENCH_BUILD_DIR:-build-bench}"
jobs="${BENCH_JOBS:-4}"
repetitions="${BENCH_REPETITIONS:-15}"
min_time="${BENCH_MIN_TIME:-0.2}"
log_dir="$build_dir/bench-logs"
retries="${BENCH_RETRIES:-0}"

# Each core with its idle share over half a second, from two samples of /proc/stat.
idle_shares() {
  local first second
  first=$(grep '^cpu[0-9]' /proc/stat)
  sleep 0.5
  second=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$first") <(echo "$second") | awk '{
    n = (NF - 2) / 2; idle = $(n + 6) - $5; total = 0
    for (i = 2; i <= n + 1; i++) total += $(n + i + 1) - $i
    if (total > 0) print substr($1, 4), idle / total
  }'
}

# A program's goal lines from its output, without the colours its reporter gives them.
goal_lines() { sed 's/\x1b\[[0-9;]*m//g' "$1" | grep -E '^GOAL |^goal .* skipped' || true; }

probe="$build_dir/bench/core_probe"
# The store loop's time a step on core $1, in a division's latencies.
probe_core() { taskset -c "$1" "$probe" | cut -d' ' -f1; }

# The core to run the next program on: of the cores idle at least half the
# time (else the idlest), the one whose store loop is fastest. Sets cpu and
# probed (its probe figure); keeps the lowest figure seen in fastest.
choose_cpu() {
  local shares candidates core figure
  shares=$(idle_shares)
  candidates=$(echo "$shares" | awk '$2 >= 0.5 { print $1 }')
  [ -z "$candidates" ] && candidates=$(echo "$shares" | sort -k2 -g -r | head -1 | cut -d' ' -f1)
  cpu=""
  for core in $candidates; do
    figure=$(probe_core "$core")
    if [ -z "$cpu" ] || awk -v a="$figure" -v b="$probed" 'BEGIN { exit !(a < b) }'; then
      cpu=$core
      probed=$figure
    fi
  done
  fastest=$(awk -v a="$probed" -v b="${fastest:-$probed}" 'BEGIN { print (a < b ? a : b) }')
}

export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
targets=()
for source in bench/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}" > "$build_dir/bench-build.log" 2>&1 ||
  { tail -40 "$build_dir/bench-build.log"; exit 1; }

mkdir -p "$log_dir"
# The widest vectors the processor offers, which the formulas' lanes and the references' loops follow.
vectors="SSE2, 128 bits"
grep -qw avx2 /proc/cpuinfo && vectors="AVX2, 256 bits"
grep -qw avx512f /proc/cpuinfo && vectors="AVX-512, 512 bits"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), widest vectors $vectors, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "run: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown), cores ${BENCH_CPU:-chosen per program}, $repetitions interleaved runs of at least $min_time s"

met=0
unmet=0
noisy=0
for name in "${targets[@]}"; do
  program="$build_dir/bench/$name"
  [ -x "$program" ] || continue
  # A program states goals when it carries the goal line's format.
  if [ -z "${BENCH_ALL:-}" ] && ! grep -qa 'GOAL %s: project' "$program"; then continue; fi
  [ "$name" = core_probe ] && continue
  args=(--benchmark_color=false --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time"
        --benchmark_enable_random_interleaving=true)
  [ -n "${BENCH_FILTER:-}" ] && args+=(--benchmark_filter="$BENCH_FILTER")
  # A run that a slow phase of its chosen core touched is run again on the
  # core chosen anew, up to BENCH_RETRIES times; its goal lines are shown, not counted.
  tries=0
  failed=0
  rm -f "$log_dir/$name".slow-*.txt
  while :; do
    if [ -n "${BENCH_CPU:-}" ]; then
      cpu=$BENCH_CPU
      probed=$(probe_core "$cpu")
      fastest=$(awk -v a="$probed" -v b="${fastest:-$probed}" 'BEGIN { print (a < b ? a : b) }')
    else
      choose_cpu
    fi
    if ! taskset -c "$cpu" "$program" "${args[@]}" > "$log_dir/$name.txt" 2>&1; then
      failed=1
      break
    fi
    after=$(probe_core "$cpu")
    # Over a tenth above the fastest figure of the run: the core was in its slow phase.
    slowed=$(awk -v a="$after" -v b="$probed" -v f="$fastest" 'BEGIN { print (a > 1.1 * f || b > 1.1 * f) ? 1 : 0 }')
    echo "$name: core $cpu, store loop $probed before and $after after (fastest $fastest)$([ "$slowed" = 1 ] && echo ": the core ran slow")"
    if [ "$slowed" = 0 ] || [ -n "${BENCH_CPU:-}" ] || [ "$tries" -ge "$retries" ]; then
      [ "$slowed" = 1 ] && echo "$name: its core was slow before or after; its goal lines leave out the pairs it found slow"
      break
    fi
    tries=$((tries + 1))
    mv "$log_dir/$name.txt" "$log_dir/$name.slow-$tries.txt"
    goal_lines "$log_dir/$name.slow-$tries.txt" | sed "s/^/$name (slow phase, not counted): /"
  done
  if [ "$failed" = 1 ]; then
    echo "$name: failed, see $log_dir/$name.txt"
    unmet=$((unmet + 1))
    continue
  fi
  while IFS= read -r line; do
    echo "$name: $line"
    case "$line" in
      *", met") met=$((met + 1)) ;;
      *", NOT met") unmet=$((unmet + 1)) ;;
      *) noisy=$((noisy + 1)) ;;
    esac
  done < <(goal_lines "$log_dir/$name.txt")
done
echo "goals met: $met, not met: $unmet, undecided (noisy, too few runs or skipped): $noisy (whole outputs in $log_dir/)"
