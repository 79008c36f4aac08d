#!/usr/bin/env bash
# A second start of the real program while the first waits at its login:
# the second says the terminal is running and ends, the first comes forward.
#   SecondStartTest.sh <deva> <install folder> <scratch folder>
set -euo pipefail
deva="$1" install="$2" scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch/runtime"
cp -r "$install" "$scratch/run"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen
cd "$scratch/run"
"$deva" > "$scratch/first.out" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
fail() { echo "FAILED: $*"; exit 1; }
log() { cat Log/*.txt 2>/dev/null | iconv -f GB18030 -t UTF-8 -c || true; }

# The first start listens once it holds the lock.
for _ in $(seq 1 100); do
  ls "$XDG_RUNTIME_DIR"/deva-*-KEQ.sock > /dev/null 2>&1 && break
  kill -0 "$first" 2>/dev/null || fail "the first start ended: $(cat "$scratch/first.out")"
  sleep 0.2
done
ls "$XDG_RUNTIME_DIR"/deva-*-KEQ.sock > /dev/null 2>&1 || fail "the first start never listened for a second one"

status=0
said="$(timeout 60 "$deva" 2>&1 > /dev/null)" || status=$?
echo "second start (status $status): $said"
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
grep -q "deva 已经在运行: 已把正在运行的窗口调到前面" <<< "$said" || fail "the second start did not say the terminal is running"
kill -0 "$first" 2>/dev/null || fail "the first start ended with the second"

for _ in $(seq 1 100); do
  log | grep -q "再次启动: 窗口已调到前面" && break
  sleep 0.2
done
log | grep -q "再次启动: 窗口已调到前面" || fail "the running terminal did not come forward"
echo "The second start said so and the running terminal came forward."
