#!/usr/bin/env bash
# Sets up the machine, builds the development configuration (Debug, ASan + UBSan),
# checks formatting and runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

# CI builds treat warnings as errors; local builds only report them. CI also keeps only line tables
# for debug information: sanitizer reports still name every frame's function and line, and the
# build takes a fifth less time.
ci_flags=(-DVOWLINE_WERROR=OFF)
if [[ -n "${CI:-}" && "${CI}" != "false" && "${CI}" != "0" ]]; then
  ci_flags=(-DVOWLINE_WERROR=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
fi

# Formatting is the cheapest check, so it runs before the build.
scripts/format.sh --check

cmake --preset dev "${ci_flags[@]}"
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
