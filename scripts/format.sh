#!/usr/bin/env bash
# Formats every C/C++ source file of the repository with clang-format.
#   scripts/format.sh           rewrite files in place
#   scripts/format.sh --check   change nothing; list unformatted files and fail if there are any
# Files are those git tracks plus new ones not yet added (ignored files such as build/ are skipped).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

clang_format="${CLANG_FORMAT:-clang-format}"

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  -h | --help)
    sed -n '2,5s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  *)
    echo "format: unknown argument '$1' (use --check or nothing)" >&2
    exit 2
    ;;
esac

if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "format: $clang_format not found; run scripts/setup.sh" >&2
  exit 1
fi

# A broken .clang-format would otherwise make every file look unformatted.
if ! "$clang_format" --style=file --dump-config >/dev/null; then
  echo "format: $clang_format cannot read .clang-format" >&2
  exit 1
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do
    # Skip files deleted from the working tree but still in the index.
    [[ -f "$file" ]] && files+=("$file")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' | sort -zu)
else
  while IFS= read -r -d '' file; do
    files+=("${file#./}")
  done < <(find . -path ./build -prune -o -path ./.git -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)
fi

if [[ ${#files[@]} -eq 0 ]]; then
  echo "format: no C/C++ files found"
  exit 0
fi

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 "$clang_format" -i --style=file
  echo "format: formatted ${#files[@]} files"
  exit 0
fi

unformatted=()
for file in "${files[@]}"; do
  if ! "$clang_format" --dry-run -Werror --style=file "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done

if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "format: ${#unformatted[@]} of ${#files[@]} files need formatting (run scripts/format.sh):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: all ${#files[@]} files are formatted"
