# The steps the terminal's scripts share (sourced by start-terminal.sh and
# soak.sh): the demo provider, the virtual display, the terminal, its login
# and the places a person clicks on the 1600 x 900 screen. The sourcing
# script sets build_dir and, for the provider's own options, provider_args;
# DEMO_AGENT_PORT, LOGIN_SECONDS and SETTLE_SECONDS are read here.
run_dir="$build_dir/run"
login_seconds="${LOGIN_SECONDS:-20}"
settle_seconds="${SETTLE_SECONDS:-10}"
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
    "$build_dir/testing/demo_provider" --install "$run_dir" --agent-port "$agent_port" "${provider_args[@]}" \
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


# Starts the virtual display (a runtime folder of its own, below) and exports DISPLAY.
start_display() {
  # The walk's terminal has a runtime folder of its own, so a terminal running
  # elsewhere in the session does not count as this one already running; a
  # second walk in this run folder does.
  export XDG_RUNTIME_DIR="$run_dir/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"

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
}

start_terminal() {
  "$build_dir/app/deva" > "$run_dir/deva.log" 2>&1 &
  deva_pid=$!
  pids+=($deva_pid)
}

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

# Waits for the login dialog, logs in with the demo account and waits for the frame.
log_in() {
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
  # The demo account ("demo" / "demo"): the trading panel needs an account.
  # The fields and the confirm button, in the dialog's 800 x 532 pixels.
  at_dialog() { xdotool mousemove $(( X + WIDTH * $1 / 800 )) $(( Y + HEIGHT * $2 / 532 )) click 1; sleep 0.3; }
  dialog_shown() { xdotool search --onlyvisible --class deva 2>/dev/null | grep -qx "$dialog"; }
  # The provider writes a line for each terminal that logs in to it.
  provider_logins() { grep -c "the terminal logged in" "$run_dir/demo_provider.log" 2>/dev/null || true; }
  logins_before="$(provider_logins)"
  logged_in=""
  # NOTE: on a loaded machine the first clicks can reach a dialog that does not
  # take them yet; the provider then sees no login, and the walk tries again.
  for try in 1 2 3; do
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    # A remembered account stands in the field: the typing replaces it.
    at_dialog 611 178 && xdotool key ctrl+a && xdotool type demo
    at_dialog 611 244 && xdotool key ctrl+a && xdotool type demo
    at_dialog 619 375
    say "Logging in with the demo account (try $try); waiting up to $login_seconds s for the provider to see it..."
    for _ in $(seq 1 $(( login_seconds * 5 ))); do
      [ "$(provider_logins)" -gt "$logins_before" ] && logged_in=yes && break
      alive
      sleep 0.2
    done
    [ -n "$logged_in" ] && break
    dialog_shown || break
    say "The provider saw no login."
  done
  say "Waiting up to $settle_seconds s for the frame and its chart..."
  for _ in $(seq 1 $(( settle_seconds * 5 ))); do
    dialog_shown || break
    alive
    sleep 0.2
  done
  sleep 3
  alive
  if dialog_shown; then
    shoot login-refused.png
    echo "The login dialog is still there; see $run_dir/login-refused.png and $run_dir/Log"
    exit 1
  fi
}

# Places on the 1600 x 900 screen: the start section's tabs at the bottom,
# the chart bar's 1-minute button, the bar's trading-panel button, the
# chart's pane, the menu "页面" with its item "支持位阻力位画面", and the
# page dialog (Ctrl+O) with its tree of shipped pages.
tab_main="24 865"; tab_charts="85 865"; tab_ticks="147 865"
minute_button="740 91"
chart_area="500 400"
page_menu="198 9"; levels_item="258 322"
trading_button="1569 46"
click() { xdotool mousemove $1 $2 click 1; }
# A shipped page by its row under "默认页面" (CHARTS, FPAGE, HK, HKFORM, INFO, LIVE, MAIN, METAL, OIL, TICKS,
# TQ, WEB).
windows() { xdotool search --onlyvisible --class deva 2>/dev/null | wc -l; }
open_shipped_page() {
  local shown
  shown="$(windows)"
  for _ in 1 2 3; do
    xdotool key ctrl+o
    for _ in $(seq 1 20); do
      [ "$(windows)" -gt "$shown" ] && break 2
      sleep 0.25
    done
  done
  sleep 1
  click 675 258
  sleep 0.5
  click 722 $(( 274 + 16 * $1 ))
  sleep 0.5
  click 800 651
}
# The provider's login notice over the frame, if one shows.
notice_window() {
  local window
  for window in $(xdotool search --onlyvisible --class deva 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -lt 1000 ] && echo "$window" && return 0
  done
  return 0
}
