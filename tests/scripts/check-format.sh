#!/usr/bin/env bash
# scripts/check-format on a small tree of its own: it passes only when clang-format ran on every
# file and found it as .clang-format has it. A missing clang-format, one that crashes or one that
# fails with an error must fail the check, as a file that differs does.
set -uo pipefail
root=${1:?the source tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/sub"
cp "$root/scripts/check-format" "$tree/scripts/"
cp "$root/.clang-format" "$tree/"
printf 'int Twice(int Value)\n{\n    return Value * 2;\n}\n' >"$tree/sub/formatted.cpp"
printf '#pragma once\n\nint Twice(int Value);\n' >"$tree/sub/formatted.h"

# Every program of the machine but clang-format.
nocf=$work/no-clang-format
mkdir -p "$nocf"
for f in /usr/bin/*; do
  case ${f##*/} in clang-format*) ;; *) ln -s "$f" "$nocf/" ;; esac
done
# Stand-ins for a clang-format that goes wrong.
mkdir -p "$work/crashing" "$work/erring"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/crashing/clang-format"
printf '#!/bin/sh\necho "error: cannot read the style" >&2\nexit 1\n' >"$work/erring/clang-format"
chmod +x "$work/crashing/clang-format" "$work/erring/clang-format"

# name | PATH | an unformatted file added | expected status | a word the output must hold
cases=(
  "as formatted|$PATH|no|0|2 files"
  "one file differs|$PATH|yes|1|unformatted.cpp"
  "clang-format missing|$nocf|no|1|clang-format is missing"
  "clang-format crashes|$work/crashing:$PATH|no|1|failed"
  "clang-format fails|$work/erring:$PATH|no|1|cannot read the style"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name path unformatted want word <<<"$c"
  rm -f "$tree/unformatted.cpp"
  [ "$unformatted" = no ] || printf 'int   Thrice( int v ) { return v*3; }\n' >"$tree/unformatted.cpp"
  out=$(cd "$tree" && PATH=$path bash scripts/check-format 2>&1)
  rc=$?
  if [ $rc -ne "$want" ] || [[ $out != *"$word"* ]]; then
    echo "FAIL: $name: status $rc (expected $want), output: $out"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "check-format: ${#cases[@]} cases as expected"
exit $failed
