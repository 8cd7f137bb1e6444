#!/usr/bin/env bash
# What the program's folder carries of other projects' code has its licence beside it: the ARJ
# archiver (GNU GPL) and the RAR library, built with libarchive (BSD 2-clause, whose notice must
# come with every binary copy).
set -uo pipefail
bin=${1:?folder of the built programs}
failed=0
# binary | licence file | a sentence the licence holds
for c in "arj.exe|arj-COPYING.txt|GNU GENERAL PUBLIC LICENSE" \
         "UnRAR.dll|libarchive-COPYING.txt|Redistribution and use in source and binary forms"; do
  IFS='|' read -r program licence sentence <<<"$c"
  if [ ! -f "$bin/$program" ]; then
    echo "FAIL: $program is not built"; failed=1
  elif ! grep -qF "$sentence" "$bin/$licence" 2>/dev/null; then
    echo "FAIL: $licence beside $program is missing or does not hold \"$sentence\""; failed=1
  fi
done
[ $failed -eq 0 ] && echo "every licence is beside its program"
exit $failed
