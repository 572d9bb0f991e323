#!/usr/bin/env bash
# Sets up the machine, builds the optimised game and runs it.
# Every argument is passed on to the game, e.g. ./scripts/play.sh --headless --frames 600
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/setup.sh"

(
  cd "$root"
  cmake --preset release
  cmake --build --preset release -j"$(nproc)"
)

# The game runs from the caller's directory so relative paths such as --report out.json land there.
export VOWLINE_CONTENT="${VOWLINE_CONTENT:-$root/content}"
exec "$root/build/release/app/vowline" "$@"
