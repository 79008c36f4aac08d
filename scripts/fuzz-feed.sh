#!/usr/bin/env bash
# Builds the feed's libFuzzer target with clang and runs it for a while.
# Usage: scripts/fuzz-feed.sh [seconds]   (default 60)
# clang keeps narrow literals UTF-8; only the log texts differ from the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out="${FUZZ_DIR:-build-fuzz}"
mkdir -p "$out/corpus"
feed_sources=(AgentControlFrame AgentEnvelope ConverterUtilities DataThread FeedPacketDecoder FeedPacketScheme
              FeedRecordLayouts FeedRecordParse FrameStuffing LoginAgentRep Parse ShareBuf)
sources=(feed/fuzz/FeedBytesFuzzer.cpp common/LogWriters.cpp platform/Clock.cpp platform/Files.cpp
         platform/Paths.cpp platform/Threads.cpp platform/Text.cpp)
for name in "${feed_sources[@]}"; do sources+=("feed/$name.cpp"); done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined \
  -I. "${sources[@]}" -o "$out/feed_fuzzer" -lpthread
"$out/feed_fuzzer" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
