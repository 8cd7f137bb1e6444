#!/usr/bin/env bash
# Remakes the ARJ archives beside this script with Debian's arj, one per compression method
# (m1.arj to m4.arj), and garbled.arj, whose notes.txt and sub/data.bin are garbled with the
# password "two words" while sub/notes.txt, added afterwards, is not, from the files under src/.
# The tests compare what comes out of them with those files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/src"
for m in 1 2 3 4; do
  rm -f "../m$m.arj"
  TZ=UTC0 arj a -m$m "../m$m.arj" notes.txt sub/notes.txt sub/data.bin >/dev/null
done
rm -f ../garbled.arj
TZ=UTC0 arj a -m1 "-gtwo words" ../garbled.arj notes.txt sub/data.bin >/dev/null
TZ=UTC0 arj a -m1 ../garbled.arj sub/notes.txt </dev/null >/dev/null
