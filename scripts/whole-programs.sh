#!/usr/bin/env bash
# Runs every test program of the build whole, each in one process with its
# tests shuffled, in the folder CTest runs it in (its source folder): state
# one test leaves behind for the next fails here, where CTest's process per
# test hides it.
# Usage: scripts/whole-programs.sh [build folder]   (default build)
# A program that fails runs once more with the same order; a test that fails
# both times fails the run, one that failed once is named.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$(cd "${1:-${BUILD_DIR:-build}}" && pwd)"
logs="$build/whole-programs"
rm -rf "$logs"
mkdir -p "$logs"

mapfile -t programs < <(find "$build" -path "$build/run" -prune -o -type f -executable -name '*_tests' -print | sort)
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build" >&2; exit 1; }

run_one() {
  local program="$1" logs="$2" build="$3" root="$4"
  local name folder seed
  name="$(basename "$program")"
  folder="${program#"$build"/}"
  folder="$root/$(dirname "$folder")"
  seed=$(( (RANDOM % 99999) + 1 ))
  if (cd "$folder" && "$program" --gtest_shuffle --gtest_random_seed="$seed" > "$logs/$name.log" 2>&1); then
    echo "$name: passed whole (seed $seed)"
    return 0
  fi
  grep -a '^\[  FAILED  \] [A-Za-z0-9_/.]* (' "$logs/$name.log" | awk '{print $4}' | sort -u > "$logs/$name.first" || true
  if (cd "$folder" && "$program" --gtest_shuffle --gtest_random_seed="$seed" > "$logs/$name.again.log" 2>&1); then
    echo "$name: passed whole on its second run (seed $seed); failed on the first: $(tr '\n' ' ' < "$logs/$name.first")"
    return 0
  fi
  grep -a '^\[  FAILED  \] [A-Za-z0-9_/.]* (' "$logs/$name.again.log" | awk '{print $4}' | sort -u > "$logs/$name.again" || true
  echo "$name: FAILED whole (seed $seed), twice: $(comm -12 "$logs/$name.first" "$logs/$name.again" | tr '\n' ' ')"
  echo "  (log: $logs/$name.again.log; again with: cd $folder && $program --gtest_shuffle --gtest_random_seed=$seed)"
  return 1
}
export -f run_one

status=0
printf '%s\n' "${programs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$build" "$root" || status=1
exit $status
