#!/usr/bin/env bash
# Sets up, builds and starts the terminal against the local demo provider.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
build_dir="${BUILD_DIR:-build}"
if [ ! -x "$build_dir/app/deva" ]; then
  echo "The terminal program is not built yet: the libraries and their tests are (see ./scripts/test.sh)."
  exit 0
fi
exec ./scripts/start-terminal.sh "$build_dir"
