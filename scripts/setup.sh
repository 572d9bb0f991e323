#!/usr/bin/env bash
# Installs every Debian package Vowline needs to build, test and run.
# Safe to run repeatedly: when everything is already installed it does nothing.
set -euo pipefail

PACKAGES=(
  # Toolchain and build system
  build-essential
  cmake
  ninja-build
  pkg-config
  git
  clang
  libclang-rt-14-dev
  # Formatting and static analysis
  clang-format
  clang-tidy
  # Libraries the engine and services link against
  libsqlite3-dev
  nlohmann-json3-dev
  libglm-dev
  libboost1.81-dev  # 1.74 (the default) lacks Boost.Describe
  libstb-dev
  libssl-dev
  libcurl4-openssl-dev
  # Window, input and OpenGL
  libsdl2-dev
  libgl-dev
  libimgui-dev  # the debug overlay and options panel; ships no backends, we write our own
  libfreetype-dev  # rasterises the debug overlay's font atlas
  # Fonts used by the text renderer
  fonts-dejavu-core
  # Testing and benchmarking
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  # Virtual display for running the windowed build without a screen
  xvfb
  xauth
)

is_installed() {
  local status
  status="$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]]
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! is_installed "$pkg"; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

if [[ "$(id -u)" -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this script as root or install sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
