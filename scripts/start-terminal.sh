#!/usr/bin/env bash
# Starts the local demo provider and the terminal in the run folder. Without a
# display it starts a virtual one, takes the terminal through a guest login
# and saves screenshots (the login dialog, the main frame twice a few seconds
# apart, and the frame after the provider was restarted), says where, and
# stops what it started.
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
run_dir="$build_dir/run"
settle_seconds="${SETTLE_SECONDS:-10}"
agent_port="${DEMO_AGENT_PORT:-18888}"
pids=()
provider_pid=""
cleanup() { for p in "${pids[@]}" $provider_pid; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

start_provider() {
  [ -x "$build_dir/testing/demo_provider" ] || return 0
  # A provider that just ended may still hold its port for a moment.
  for _ in 1 2 3 4 5; do
    rm -f "$run_dir/demo_provider.ready"
    "$build_dir/testing/demo_provider" --install "$run_dir" --agent-port "$agent_port" \
      >> "$run_dir/demo_provider.log" 2>&1 &
    provider_pid=$!
    for _ in $(seq 1 100); do
      [ -f "$run_dir/demo_provider.ready" ] && return 0
      kill -0 "$provider_pid" 2>/dev/null || break
      sleep 0.2
    done
    sleep 1
  done
  echo "The demo provider did not start; see $run_dir/demo_provider.log"
  exit 1
}

start_provider
cd "$run_dir"
if [ -n "${DISPLAY:-}" ]; then
  "$build_dir/app/deva"
  exit $?
fi

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp > "$run_dir/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display"
"$build_dir/app/deva" > "$run_dir/deva.log" 2>&1 &
deva_pid=$!
pids+=($deva_pid)

alive() {
  if ! kill -0 "$deva_pid" 2>/dev/null; then
    echo "The terminal ended early; see $run_dir/deva.log and $run_dir/Log"
    exit 1
  fi
}
shoot() { import -window root "$run_dir/$1"; echo "Screenshot: $run_dir/$1"; }

# The login dialog is the program's first window.
dialog=""
for _ in $(seq 1 100); do
  dialog="$(xdotool search --onlyvisible --class deva 2>/dev/null | tail -1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.2
done
alive
sleep 2
shoot login.png
# "游客登录" (guest login) sits at 543,487 of the dialog's 800 x 532 pixels.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $(( X + WIDTH * 543 / 800 )) $(( Y + HEIGHT * 487 / 532 )) click 1
sleep "$settle_seconds"
alive
shoot screenshot.png
sleep 5
shoot screenshot-later.png

# The provider goes away and comes back: the terminal reconnects by itself.
kill "$provider_pid"; wait "$provider_pid" 2>/dev/null || true
sleep 3
start_provider
# A peer that closed counts as gone once the idle time-out (120 s) has passed.
sleep "${RECONNECT_SECONDS:-140}"
alive
shoot screenshot-reconnected.png
if cat "$run_dir"/Log/*.txt | iconv -f GB18030 -t UTF-8 -c | grep -q "重新连接成功"; then
  echo "The terminal reconnected to the restarted provider."
fi
