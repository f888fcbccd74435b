#!/usr/bin/env bash
# Fails when a tracked C++ source is off the repository's .clang-format; `make format` rewrites them in it.
set -u
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 || {
  echo "check-format: clang-format is not installed" >&2
  exit 1
}
off=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u)
if [ -n "$off" ]; then
  echo "check-format: these files are off the .clang-format (run make format):" >&2
  echo "$off" >&2
  exit 1
fi
echo "check-format: every C++ source keeps the .clang-format"
