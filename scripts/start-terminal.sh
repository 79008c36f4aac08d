#!/usr/bin/env bash
# Starts the local demo provider and the terminal in the run folder. Without a
# display it starts a virtual one, takes the terminal through a guest login
# and saves screenshots (the login dialog, the main frame, the frame again
# once the chart's last bar has moved, the 1-minute chart before and after
# its last bar moved, and the frame after the provider was restarted), says
# where, and stops what it started.
#
# Settings (environment):
#   DEMO_AGENT_PORT    the demo agent server's port (default: a free one the system picks)
#   SETTLE_SECONDS     how long the frame may take to show its chart after the login (default 10)
#   MOVE_SECONDS       how long to wait for the chart's last bar to move (default 60)
#   RECONNECT_SECONDS  how long to wait for the reconnection after the restart (default 150)
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
run_dir="$build_dir/run"
settle_seconds="${SETTLE_SECONDS:-10}"
move_seconds="${MOVE_SECONDS:-60}"
reconnect_seconds="${RECONNECT_SECONDS:-150}"
agent_port="${DEMO_AGENT_PORT:-0}"
pids=()
provider_pid=""
cleanup() { for p in "${pids[@]}" $provider_pid; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

say() { echo "[run] $*"; }

start_provider() {
  [ -x "$build_dir/testing/demo_provider" ] || return 0
  say "Waiting for the demo provider to start (agent port ${agent_port/#0/a free one})..."
  # A provider that just ended may still hold its port for a moment.
  for _ in 1 2 3 4 5; do
    rm -f "$run_dir/demo_provider.ready"
    "$build_dir/testing/demo_provider" --install "$run_dir" --agent-port "$agent_port" \
      >> "$run_dir/demo_provider.log" 2>&1 &
    provider_pid=$!
    for _ in $(seq 1 100); do
      if [ -f "$run_dir/demo_provider.ready" ]; then
        # A restart keeps the port the terminal was given in server.ini.
        agent_port="$(sed -n 's/^.*:\([0-9]*\)$/\1/p' "$run_dir/demo_provider.ready")"
        say "The demo provider serves the agent on 127.0.0.1:$agent_port."
        return 0
      fi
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

# The virtual display: Xvfb picks a free display number and writes it.
say "Starting a virtual display..."
display_file="$run_dir/xvfb.display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3> "$display_file" > "$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
pids+=($xvfb_pid)
for _ in $(seq 1 50); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.2
done
if [ ! -s "$display_file" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "The virtual display did not start; see $run_dir/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -1 "$display_file")"
# The virtual display has no graphics card: the web pages render in software.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
if ! xdotool getdisplaygeometry > /dev/null 2>&1; then
  echo "The virtual display $DISPLAY does not answer; see $run_dir/xvfb.log"
  exit 1
fi
say "Virtual display $DISPLAY is up."

"$build_dir/app/deva" > "$run_dir/deva.log" 2>&1 &
deva_pid=$!
pids+=($deva_pid)

alive() {
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "The virtual display $DISPLAY went away (ended by something else?); see $run_dir/xvfb.log"
    exit 1
  fi
  if ! kill -0 "$deva_pid" 2>/dev/null; then
    echo "The terminal ended early; see $run_dir/deva.log and $run_dir/Log"
    exit 1
  fi
}
shoot() { import -window root "$run_dir/$1"; }
saved() { say "Screenshot: $run_dir/$1"; }

# The login dialog is the program's first window.
say "Waiting for the login dialog (up to 20 s)..."
dialog=""
for _ in $(seq 1 100); do
  dialog="$(xdotool search --onlyvisible --class deva 2>/dev/null | tail -1 || true)"
  [ -n "$dialog" ] && break
  alive
  sleep 0.2
done
alive
if [ -z "$dialog" ]; then
  echo "The login dialog did not show; see $run_dir/deva.log and $run_dir/Log"
  exit 1
fi
sleep 2
shoot login.png && saved login.png
# "游客登录" (guest login) sits at 543,487 of the dialog's 800 x 532 pixels.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $(( X + WIDTH * 543 / 800 )) $(( Y + HEIGHT * 487 / 532 )) click 1
say "Logged in as the guest; waiting $settle_seconds s for the frame and its chart..."
sleep "$settle_seconds"
alive
shoot screenshot.png && saved screenshot.png

# Where the start chart's last bar stands on the 1600 x 900 screen: just
# inside the right edge of its price pane, whose frame is drawn in the
# active pane's blue (the values in the panes' titles and the status bar
# change with every trade, so they do not count).
pane_right="$(convert "$run_dir/screenshot.png" -crop 1600x1+0+300 txt:- |
  awk '/#0085FF/ { split($1, at, ","); x = at[1] } END { print x + 0 }')"
if [ "$pane_right" -gt 100 ]; then
  chart_area="48x420+$(( pane_right - 50 ))+125"
else
  chart_area="1600x600+0+120"
fi
changed_pixels() {
  convert "$run_dir/$1" -crop "$chart_area" +repage "$run_dir/.chart-before.png"
  convert "$run_dir/$2" -crop "$chart_area" +repage "$run_dir/.chart-after.png"
  compare -metric AE -fuzz 2% "$run_dir/.chart-before.png" "$run_dir/.chart-after.png" null: 2>&1 |
    awk '{ printf "%d", $1 }' || true
  rm -f "$run_dir/.chart-before.png" "$run_dir/.chart-after.png"
}
say "Waiting for the chart's last bar to move (up to $move_seconds s)..."
moved=""
for second in $(seq 1 "$move_seconds"); do
  sleep 1
  alive
  shoot screenshot-later.png
  pixels="$(changed_pixels screenshot.png screenshot-later.png)"
  if [ "${pixels:-0}" -gt 60 ]; then
    moved=yes
    say "The chart moved after $second s ($pixels pixels changed)."
    break
  fi
  [ $(( second % 10 )) -eq 0 ] && say "...still waiting for the chart to move ($second s)"
done
[ -n "$moved" ] || say "The chart did not move within $move_seconds s; the later screenshot shows it as it stands."
saved screenshot-later.png

# The 1-minute cycle (its button on the chart bar of the 1600 x 900 screen):
# the chart opens on the minutes the terminal downloaded, then its last bar
# follows the feed.
xdotool mousemove 740 91 click 1
sleep 5
alive
shoot screenshot-minute.png && saved screenshot-minute.png
say "Waiting for the 1-minute chart's last bar to move (up to $move_seconds s)..."
for second in $(seq 1 "$move_seconds"); do
  sleep 1
  alive
  shoot screenshot-minute-later.png
  pixels="$(changed_pixels screenshot-minute.png screenshot-minute-later.png)"
  if [ "${pixels:-0}" -gt 60 ]; then
    say "The 1-minute chart moved after $second s ($pixels pixels changed)."
    break
  fi
done
saved screenshot-minute-later.png

# The provider goes away and comes back: the terminal reconnects by itself.
log_lines() { cat "$run_dir"/Log/*.txt 2>/dev/null | iconv -f GB18030 -t UTF-8 -c | grep -c "重新连接成功" || true; }
before="$(log_lines)"
say "Stopping the demo provider to show the reconnection..."
kill "$provider_pid"; wait "$provider_pid" 2>/dev/null || true
sleep 3
start_provider
say "Waiting for the terminal to reconnect (up to $reconnect_seconds s)..."
reconnected=""
for second in $(seq 1 "$reconnect_seconds"); do
  sleep 1
  alive
  if [ "$(log_lines)" -gt "$before" ]; then
    reconnected=yes
    break
  fi
  [ $(( second % 15 )) -eq 0 ] && say "...still waiting for the reconnection ($second s)"
done
# The frame repaints its chart with the restarted provider's trades.
sleep 5
alive
shoot screenshot-reconnected.png && saved screenshot-reconnected.png
if [ -n "$reconnected" ]; then
  say "The terminal reconnected to the restarted provider."
else
  say "The terminal did not reconnect within $reconnect_seconds s; see $run_dir/Log."
fi
