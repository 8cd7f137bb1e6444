#!/usr/bin/env bash
# Remakes the ARJ archives beside this script with Debian's arj, one per compression method
# (m1.arj to m4.arj), from the files under src/. The tests compare what comes out of them with
# those files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/src"
for m in 1 2 3 4; do
  rm -f "../m$m.arj"
  TZ=UTC0 arj a -m$m "../m$m.arj" notes.txt sub/notes.txt sub/data.bin >/dev/null
done
