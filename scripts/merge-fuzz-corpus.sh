#!/usr/bin/env bash
# Writes the repository's minimised corpus of every fuzzing target again: fuzz/corpus/TARGET
# becomes the smallest set of inputs of the target's working corpus (BUILD_DIR/fuzz-corpus/TARGET,
# with what fuzz/corpus/TARGET held) that reaches all their edges (libFuzzer's merge, which
# prefers the shorter of two inputs; without the hit counts as features, so that one input per
# edge stays instead of one per count: a tenth of the inputs for the same edges).
# Usage: merge-fuzz-corpus.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
for t in load_script execute_line restore_save pictures archive; do
  [ -d "$build/fuzz-corpus/$t" ] || continue
  fresh=$(mktemp -d)
  # The targets enter a copy of the game folder: every path they are given is absolute.
  "$build/fuzz/fuzz_$t" -merge=1 -use_counters=0 -close_fd_mask=3 -detect_leaks=0 -max_len=16384 "$fresh" \
    "$build/fuzz-corpus/$t" "$here/fuzz/corpus/$t" > "$build/fuzz-logs/merge-$t.log" 2>&1 ||
    { echo "merge of $t failed: $build/fuzz-logs/merge-$t.log" >&2; rm -rf "$fresh"; exit 1; }
  rm -rf "$here/fuzz/corpus/$t"
  mkdir -p "$here/fuzz/corpus"
  mv "$fresh" "$here/fuzz/corpus/$t"
  chmod 755 "$here/fuzz/corpus/$t"
  echo "$t: $(ls "$here/fuzz/corpus/$t" | wc -l) inputs, $(du -sb "$here/fuzz/corpus/$t" | cut -f1) bytes"
done
