#!/usr/bin/env bash
# Sets up the machine, builds the development configuration (Debug, ASan + UBSan),
# checks formatting and runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

# CI builds treat warnings as errors; local builds only report them.
werror=OFF
if [[ -n "${CI:-}" && "${CI}" != "false" && "${CI}" != "0" ]]; then
  werror=ON
fi

# Formatting is the cheapest check, so it runs before the build.
scripts/format.sh --check

cmake --preset dev -DVOWLINE_WERROR="$werror"
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
