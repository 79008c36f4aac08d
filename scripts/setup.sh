#!/usr/bin/env bash
# Installs the Debian packages the project needs, then configures and builds
# the given targets (everything when none is given).
# Safe to run again: apt skips what is there, cmake reuses the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache pkg-config git lld
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev libx11-dev
  qt6-webengine-dev qt6-webchannel-dev qt6-translations-l10n
  libjsoncpp-dev libcurl4-openssl-dev libcurlpp-dev libspdlog-dev libfmt-dev
  rapidjson-dev librapidxml-dev
  fonts-wqy-zenhei fonts-liberation2 opencc tzdata python3
  xvfb xauth x11-apps imagemagick xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Clones in other folders share one compiler cache.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
build_dir="${BUILD_DIR:-build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${CMAKE_EXTRA:-}
cmake --build "$build_dir" ${1:+--target "$@"}
