#!/usr/bin/env bash
# Starts the local demo provider and the terminal in the run folder. Without a
# display it starts a virtual one, saves a screenshot once the terminal has
# settled, says where, and stops what it started.
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
run_dir="$build_dir/run"
settle_seconds="${SETTLE_SECONDS:-15}"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

rm -f "$run_dir/demo_provider.ready"
if [ -x "$build_dir/testing/demo_provider" ]; then
  "$build_dir/testing/demo_provider" --install "$run_dir" > "$run_dir/demo_provider.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    [ -f "$run_dir/demo_provider.ready" ] && break
    sleep 0.2
  done
fi

cd "$run_dir"
if [ -n "${DISPLAY:-}" ]; then
  "$build_dir/app/deva"
  exit $?
fi

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp > "$run_dir/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
DISPLAY="$display" "$build_dir/app/deva" > "$run_dir/deva.log" 2>&1 &
deva_pid=$!
pids+=($deva_pid)
sleep "$settle_seconds"
shot="$run_dir/screenshot.png"
DISPLAY="$display" import -window root "$shot"
echo "Screenshot of the running terminal: $shot"
if ! kill -0 "$deva_pid" 2>/dev/null; then
  echo "The terminal ended before the screenshot; see $run_dir/deva.log"
  exit 1
fi
