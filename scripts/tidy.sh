#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the project's sources, using the
# compile commands of the dev build.
#   scripts/tidy.sh               every project source file
#   scripts/tidy.sh REGEX...      only files whose path matches one of the regexes, e.g. scripts/tidy.sh game/
#   scripts/tidy.sh --fix ...     apply suggested fixes as well
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

fix=()
if [[ "${1:-}" == "--fix" ]]; then
  fix=(-fix -format)
  shift
fi

if ! command -v run-clang-tidy >/dev/null 2>&1; then
  echo "tidy: run-clang-tidy not found; run scripts/setup.sh" >&2
  exit 1
fi

if [[ ! -f build/dev/compile_commands.json ]]; then
  cmake --preset dev
fi

# Only the project's own folders; generated files in build/ are left alone.
if [[ $# -eq 0 ]]; then
  root_regex="$(printf '%s' "$root" | sed 's/[][\\.*^$+?(){}|]/\\&/g')"
  set -- "^$root_regex/(platform|game|utilities|widgets|marketing|app|tests|bench|tools)/"
fi

run-clang-tidy -p build/dev -quiet -j "$(nproc)" "${fix[@]}" "$@"
