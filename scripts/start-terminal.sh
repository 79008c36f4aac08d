#!/usr/bin/env bash
# Starts the local demo provider and the terminal in the run folder. Without a
# display it starts a virtual one, logs in with the demo account and walks
# the screens a trader looks at, saving a screenshot of each (the moving
# charts twice, a few seconds apart), restarts the provider to show the
# reconnection, checks the series files the terminal downloaded, says where
# everything is, and stops what it started.
#
# Settings (environment):
#   DEMO_AGENT_PORT    the demo agent server's port (default: a free one the system picks)
#   LOGIN_SECONDS      how long a login click may take to reach the provider before it is repeated (default 20)
#   SETTLE_SECONDS     how long the frame may take to show its chart after the login (default 10)
#   MOVE_SECONDS       how long to wait for a moving chart to move (default 60)
#   RECONNECT_SECONDS  how long to wait for the reconnection after the restart (default 150)
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
move_seconds="${MOVE_SECONDS:-60}"
reconnect_seconds="${RECONNECT_SECONDS:-150}"
provider_args=()
. "$(dirname "$0")/terminal-steps.sh"

start_provider
cd "$run_dir"
if [ -n "${DISPLAY:-}" ]; then
  "$build_dir/app/deva"
  exit $?
fi

start_display
start_terminal
log_in

# The share of lit pixels in the page area of a screenshot.
lit_share() {
  convert "$run_dir/$1" -crop 1600x700+0+110 +repage -colorspace Gray -threshold 12% -format "%[fx:mean]" info: \
    2>/dev/null || echo 0
}
screen() {
  sleep "${3:-4}"
  alive
  shoot "$1"
  # A page still being built shows black: the shot is taken again once it has drawn.
  for _ in $(seq 1 30); do
    awk -v share="$(lit_share "$1")" 'BEGIN { exit !(share > 0.01) }' && break
    sleep 1
    alive
    shoot "$1"
  done
  say "Screenshot of $2: $run_dir/$1"
}
changed_pixels() {
  convert "$run_dir/$1" -crop "$3" +repage "$run_dir/.before.png"
  convert "$run_dir/$2" -crop "$3" +repage "$run_dir/.after.png"
  compare -metric AE -fuzz 2% "$run_dir/.before.png" "$run_dir/.after.png" null: 2>&1 |
    awk '{ printf "%d", $1 }' || true
  rm -f "$run_dir/.before.png" "$run_dir/.after.png"
}
# Takes `later` once the chart area of `first` has changed (the price panes
# only: the values in the titles and the status bar change with every trade).
moved_screen() {
  local first="$1" later="$2" what="$3" area="$4"
  say "Waiting for $what to move (up to $move_seconds s)..."
  # A few seconds at least, so the two shots show the feed's pace.
  sleep 2
  for second in $(seq 3 "$move_seconds"); do
    sleep 1
    alive
    shoot "$later"
    pixels="$(changed_pixels "$first" "$later" "$area")"
    if [ "${pixels:-0}" -gt 60 ]; then
      say "${what^} moved after $second s ($pixels pixels changed)."
      break
    fi
    [ "$second" -eq "$move_seconds" ] && say "${what^} did not move within $move_seconds s."
  done
  say "Screenshot of $what later: $run_dir/$later"
}

# The provider's notice opens over the frame after the login; Escape closes it.
notice="$(notice_window)"
if [ -n "$notice" ]; then
  screen notice.png "the login notice" 0
  xdotool windowfocus "$notice" key Escape
  sleep 1
else
  say "No login notice showed."
fi
screen main.png "the MAIN tab (day chart and quote list)" 0
click $tab_charts
screen charts.png "the CHARTS tab (four charts: day, day, 30 minutes, 5 minutes)"
click $tab_ticks
screen ticks.png "the TICKS tab (tick chart over the 1-minute chart)"
moved_screen ticks.png ticks-later.png "the tick chart" "1480x290+115+125"
click $tab_main
sleep 2
click $minute_button
screen minute.png "the MAIN tab's chart on 1 minute"
moved_screen minute.png minute-later.png "the 1-minute chart" "240x420+880+125"
# F5 on the chart turns its pane into the trade-detail page (the quote board
# over the tick list); Escape turns it into its quote list and also shows the
# frame's side bar, which the next Escape hides again.
click $chart_area
sleep 0.5
xdotool key F5
screen trade-detail.png "the trade-detail page of the chart's instrument (quote board and tick list)" 4
xdotool key Escape
sleep 2
# The side bar's white lists stand where MAIN shows its dark quote list.
side_bar_shown() {
  shoot .side-bar.png
  local share
  share="$(convert "$run_dir/.side-bar.png" -crop 130x300+1455+450 +repage -colorspace Gray -threshold 90% \
    -format "%[fx:mean]" info: 2>/dev/null || echo 0)"
  rm -f "$run_dir/.side-bar.png"
  awk -v share="$share" 'BEGIN { exit !(share > 0.5) }'
}
for _ in 1 2 3; do
  side_bar_shown || break
  xdotool key Escape
  sleep 2
done
side_bar_shown && say "The side bar is still shown."
# The menu "页面", item "支持位阻力位画面": MAIN's left pane becomes the levels
# table, which shows the levels the feed sends.
click $chart_area
sleep 0.5
click $page_menu
sleep 1
click $levels_item
screen levels.png "the support/resistance table in MAIN's chart pane" 4
# A double click on the quote list's first row opens its instrument's
# time-sharing screen, with the quote board and the tick list beside it.
xdotool mousemove 1240 141 click --repeat 2 --delay 100 1
screen timesharing.png "the time-sharing screen of the list's first row (chart, quote board, tick list)" 6
open_shipped_page 2
screen hk.png "the HK page (the Hong Kong stock screen on the fund)" 6
open_shipped_page 3
screen hkform.png "the HKFORM page (the Hong Kong teletext form on the fund)" 6
open_shipped_page 4
screen info.png "the INFO page (the news titles of a category beside the picked article)" 6
open_shipped_page 1
screen fullpage.png "the FPAGE page (a full-page news layout beside the quote list)" 6
open_shipped_page 10
screen tq.png "the TQ page (time-sharing and day charts, the TQ code list, the community's client page)" 8
open_shipped_page 5
screen live.png "the LIVE page (real-time chart, quote board and tick list)" 6
click $trading_button
screen trading-panel.png "the trading panel of the demo account" 6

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
# The frame repaints with the restarted provider's trades.
screen reconnected.png "the frame after the reconnection" 5
if [ -n "$reconnected" ]; then
  say "The terminal reconnected to the restarted provider."
else
  say "The terminal did not reconnect within $reconnect_seconds s; see $run_dir/Log."
fi

# The downloaded history, read by a checker that shares no code with the store.
say "Checking the series files the terminal downloaded into $run_dir..."
"$build_dir/tools/seriescheck/seriescheck" "$run_dir"
