#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (-DDEVA_FUZZ=ON) and runs
# each from its seed folder for a while.
# Usage: scripts/fuzz.sh [seconds each] [target...]   (default 60 s, every target)
# The corpus a run grows, its log and any finding stay in the build folder;
# the seeds in the tree are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
out="${FUZZ_DIR:-build-fuzz}"
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEVA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null

# fuzzers.txt: one "name=seed folder" a line.
declare -A seeds=()
names=()
while IFS='=' read -r name folder; do
  [ -n "$name" ] || continue
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    names+=("$name")
    seeds[$name]="$folder"
  fi
done < "$out/fuzzers.txt"
[ ${#names[@]} -gt 0 ] || { echo "no such fuzz target: $*" >&2; exit 1; }
cmake --build "$out" --target "${names[@]}"

for name in "${names[@]}"; do
  corpus="$out/corpus/$name"
  findings="$out/findings/$name"
  mkdir -p "$corpus" "$findings"
  program="$(find "$out" -type f -name "$name" -perm -u+x | head -n 1)"
  echo "fuzzing $name for $seconds s"
  status=0
  TZ=Asia/Shanghai "$program" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$findings/" \
    "$corpus" "${seeds[$name]}" > "$out/$name.log" 2>&1 || status=$?
  tail -n 1 "$out/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "$name found a fault (log $out/$name.log, input in $findings)" >&2
    exit 1
  fi
done
