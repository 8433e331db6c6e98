#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format 14 makes of it with the repo's
# .clang-format, and lists those files. Fix them with: clang-format-14 -i <files>
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatter" ]; then
  echo "check-format: clang-format 14 is not installed (package clang-format-14)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc')
else
  mapfile -d '' files < <(find src tools bench tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

report="$(printf '%s\0' "${files[@]}" | xargs -0 -r "$formatter" --dry-run -Werror 2>&1 || true)"
bad="$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
  echo "==> These files are not formatted (clang-format-14 -i <file> formats them):" >&2
  printf '%s\n' "$bad" | sed 's/^/  /' >&2
  exit 1
fi
if printf '%s\n' "$report" | grep -q .; then
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "==> ${#files[@]} C++ files formatted as .clang-format says."
