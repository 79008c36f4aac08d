#!/usr/bin/env bash
# A soak of the terminal: the demo provider sends bursts of trades, the
# terminal runs on a virtual display, logged in with the demo account, and
# pages are cycled as a person does (the page tabs, Ctrl+O's shipped pages),
# a few seconds each. Every minute a line goes to a CSV in the run folder:
# minutes since the login, resident MB (VmRSS), its peak (VmHWM), open
# descriptors and threads of the terminal. Stops what it started at the end.
#
# Usage: scripts/soak.sh [build folder]     (the build folder as for start-terminal.sh)
# Settings (environment):
#   SOAK_MINUTES         how long the soak runs after the login (default 120)
#   SOAK_BURST_TRADES    trades a second in a burst (default 3000)
#   SOAK_BURST_SECONDS   how long a burst lasts (default 10)
#   SOAK_BURST_EVERY     a burst starts every so many seconds (default 60)
#   SOAK_PAGE_SECONDS    how long each page is shown (default 5)
#   SOAK_CSV             the CSV's path (default: soak-<UTC time>.csv in the run folder)
#   DEMO_AGENT_PORT, LOGIN_SECONDS, SETTLE_SECONDS as for start-terminal.sh
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
soak_minutes="${SOAK_MINUTES:-120}"
page_seconds="${SOAK_PAGE_SECONDS:-5}"
provider_args=(--burst-trades "${SOAK_BURST_TRADES:-3000}" --burst-seconds "${SOAK_BURST_SECONDS:-10}"
  --burst-every "${SOAK_BURST_EVERY:-60}")
. "$(dirname "$0")/terminal-steps.sh"
csv="${SOAK_CSV:-$run_dir/soak-$(date -u +%Y%m%dT%H%MZ).csv}"

if [ -n "${DISPLAY:-}" ]; then
  # A soak of its own: the person's display is not cycled.
  unset DISPLAY
fi
start_provider
cd "$run_dir"
start_display
start_terminal
log_in
notice="$(notice_window)"
if [ -n "$notice" ]; then
  xdotool windowfocus "$notice" key Escape
  sleep 1
fi

# One line a minute, from the terminal's /proc entry.
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$deva_pid/status"; }
sample() {
  [ -r "/proc/$deva_pid/status" ] || return 1
  local rss hwm fds threads
  rss="$(status_kb VmRSS)"; hwm="$(status_kb VmHWM)"; threads="$(status_kb Threads)"
  fds="$(ls "/proc/$deva_pid/fd" 2>/dev/null | wc -l)"
  awk -v m="$1" -v rss="$rss" -v hwm="$hwm" -v fds="$fds" -v threads="$threads" \
    'BEGIN { printf "%d,%.1f,%.1f,%d,%d\n", m, rss / 1024, hwm / 1024, fds, threads }' >> "$csv"
}
[ -s "$csv" ] || echo "minutes,rss_mb,hwm_mb,descriptors,threads" > "$csv"
say "Soaking for $soak_minutes minutes (provider: ${provider_args[*]}); one line a minute in $csv"
(
  for minute in $(seq 0 "$soak_minutes"); do
    sample "$minute" || exit 0
    [ "$minute" -lt "$soak_minutes" ] && sleep 60
  done
) &
sampler_pid=$!
pids+=($sampler_pid)

# The windows the frame shows by itself: more means a dialog was left open.
sleep 2
frame_windows="$(windows)"
dismiss_dialogs() {
  local tries=0
  while [ "$(windows)" -gt "$frame_windows" ] && [ "$tries" -lt 3 ]; do
    say "A dialog stayed open; Escape."
    xdotool key Escape
    sleep 1
    tries=$(( tries + 1 ))
  done
}
show() { sleep "$page_seconds"; alive; dismiss_dialogs; }
# The shipped pages by their rows under "默认页面": FPAGE, HK, HKFORM, INFO, LIVE, TQ.
shipped_rows=(1 2 3 4 5 10)
cycles=0
while kill -0 "$sampler_pid" 2>/dev/null; do
  for tab in "$tab_main" "$tab_charts" "$tab_ticks"; do
    click $tab
    show
  done
  for row in "${shipped_rows[@]}"; do
    kill -0 "$sampler_pid" 2>/dev/null || break
    open_shipped_page "$row"
    show
  done
  cycles=$(( cycles + 1 ))
  [ $(( cycles % 10 )) -eq 0 ] && say "$cycles page cycles; last line: $(tail -1 "$csv")"
done
alive
shoot soak-end.png
say "The soak ended after $cycles page cycles: $csv"
cat "$csv"
