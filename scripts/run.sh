#!/usr/bin/env bash
# Sets up, builds and starts the terminal against the local demo provider.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the run starts is built; ./scripts/test.sh builds the rest.
./scripts/setup.sh run_set
build_dir="${BUILD_DIR:-build}"
exec ./scripts/start-terminal.sh "$build_dir"
