#!/usr/bin/env bash
# Builds the converter's libFuzzer target with clang and runs it for a while.
# Usage: scripts/fuzz-converter.sh [seconds]   (default 60)
# clang keeps narrow literals UTF-8; only texts differ from the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out="${FUZZ_DIR:-build-fuzz}"
mkdir -p "$out/converter-corpus"
sources=(feed/fuzz/FeedRecordFuzzer.cpp testing/ConverterWorld.cpp feed/*.cpp market/*.cpp common/*.cpp platform/*.cpp)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined \
  -I. "${sources[@]}" -o "$out/converter_fuzzer" -lpthread
TZ=Asia/Shanghai "$out/converter_fuzzer" -max_total_time="$seconds" -max_len=128 "$out/converter-corpus"
