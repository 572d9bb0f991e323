#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the save file fuzzer.
#   scripts/fuzz.sh [SECONDS]   (default 60)
# New inputs go to a scratch corpus under build/fuzz, seeded from fuzz/corpus/save_file, so the
# committed seeds stay small; copy a finding into fuzz/corpus/save_file to keep it as a regression.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake --preset dev -B build/fuzz -DVOWLINE_BUILD_FUZZ=ON -DVOWLINE_BUILD_TESTS=OFF \
  -DVOWLINE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target vowline_save_fuzz
mkdir -p build/fuzz/corpus/save_file
cp -n fuzz/corpus/save_file/* build/fuzz/corpus/save_file/
build/fuzz/fuzz/vowline_save_fuzz -max_total_time="$seconds" -artifact_prefix=build/fuzz/ \
  build/fuzz/corpus/save_file
