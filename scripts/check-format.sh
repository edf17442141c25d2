#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format makes of
# it with the project's .clang-format; with --fix it rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E "error:" "$report" | head -20 >&2
  echo "Unformatted C++ sources: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "Format: all ${#files[@]} C++ sources match .clang-format."
