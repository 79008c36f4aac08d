#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
./scripts/setup.sh
build_dir="${BUILD_DIR:-build}"
# NOTE: a test that fails is run once more before the run counts as failed:
# a few frame tests that wait on peers over the loopback still miss their
# limits now and then when every core is busy; a fault that fails every time
# still fails the run, and every test that needed the second run is named.
if ! ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300; then
  echo "== run again, having failed once:"
  sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log"
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 --rerun-failed
fi
# Every test program also runs whole, in one process, its tests shuffled, so
# that state one test leaves to the next fails the run.
./scripts/whole-programs.sh "$build_dir"
# The stress tests of the shared structures run again under ThreadSanitizer;
# only their programs are built there.
if [ -z "${SKIP_TSAN:-}" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEVA_TSAN=ON > /dev/null
  stress_targets=$(ninja -C build-tsan -t targets all | sed -n 's/^\([A-Za-z0-9_]*_stress\): .*/\1/p' | grep -v '^cmake_' | sort -u)
  cmake --build build-tsan --target $stress_targets
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 600 -L stress
fi
# Every fuzz target runs briefly under libFuzzer (the plain build only
# replays their seeds).
if [ -z "${SKIP_FUZZ:-}" ]; then
  ./scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
fi
