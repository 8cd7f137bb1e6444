#!/usr/bin/env bash
# Checks the archives written by arj.exe, rar.exe and ace32.exe with Debian's own tools, and
# lists archives made by those tools with the stand-ins. A tool that is not installed fails the
# test, named (scripts/setup installs them all); the other tools' checks still run.
set -uo pipefail
bin=${1:?folder of the built programs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0
check() { # what, command...
  local what=$1; shift
  if "$@" >"$work/out" 2>&1; then checked=$((checked + 1)); else
    echo "FAIL: $what"; cat "$work/out"; failed=1; fi
}
have() { command -v "$1" >/dev/null 2>&1 || { echo "FAIL: $1 is not installed (scripts/setup installs it)"; failed=1; return 1; }; }

mkdir -p "$work/src/sub/deep" "$work/src/empty"
printf 'hello\n' >"$work/src/a.txt"
head -c 70000 /dev/urandom >"$work/src/sub/b.bin"
printf 'deep\n' >"$work/src/sub/deep/c.txt"
for tool in arj:arj rar:rar ace32:ace; do
  # The ARJ program warns (exit code 1) about a folder named on its command line that holds
  # nothing to add, so it is given the folders with files only.
  names="a.txt sub empty"
  [ "${tool%%:*}" = arj ] && names="a.txt sub"
  (cd "$work/src" && wine "$bin/${tool%%:*}.exe" a -y -r "../t.${tool#*:}" $names >/dev/null) ||
    { echo "FAIL: ${tool%%:*}.exe a"; failed=1; }
done
# rar.exe in volumes of 20,000 bytes: sub/b.bin (70,000 bytes) goes on over several of them.
(cd "$work/src" && wine "$bin/rar.exe" a -y -r -v20 ../v.rar a.txt sub empty >/dev/null) ||
  { echo "FAIL: rar.exe a -v20"; failed=1; }
expected="a.txt sub/b.bin sub/deep/c.txt"
same_files() { # folder
  for f in $expected; do cmp -s "$work/src/$f" "$1/$f" || { echo "differs: $f"; return 1; }; done
}
# ACE: "size path" of each member ace32.exe should have stored (folders 0), compared with the
# listings; a one-member archive (probe.txt, stored) written from the published layout.
ace_members=$(cd "$work/src" && { find a.txt sub empty -type f -printf '%s %p\n'
  find sub empty -type d -printf '0 %p\n'; } | sort)
ace_probe='\xb1\x48\x1b\x00\x00\x00\x00**ACE**\x0a\x0a\x02\x00\x43\x92\x8c\x5d\x00\x00\x00\x00\x00'
ace_probe+='\x00\x00\x00\x00\x80\x0a\x2c\x00\x01\x01\x00\x06\x00\x00\x00\x06\x00\x00\x00\x43\x92\x8c'
ace_probe+='\x5d\x20\x00\x00\x00\xd5\x6e\x44\x16\x00\x00\x00\x00\x00\x00\x09\x00probe.txt\x00\x00\x00'
ace_probe+='\x00probe\x0a'
same_members() { # listing as "size path" lines
  local listed; listed=$(sort)
  [ "$listed" = "$ace_members" ] && return 0
  printf 'listed:\n%s\nexpected:\n%s\n' "$listed" "$ace_members"; return 1
}
lsar_reads_ace() {
  lsar "$work/t.ace" >"$work/lsar.out" 2>&1 && cat "$work/lsar.out" &&
    grep -q ': Ace$' "$work/lsar.out" && ! grep -qi 'fail' "$work/lsar.out"
}
lsar_lists_ace() {
  lsar -l "$work/t.ace" | awk '/^ *[0-9]+\. /{ sub(/\/$/, "", $NF); print $3, $NF }' | same_members
}
unace_lists_ace() { # rows: date|time|packed|size|ratio|path
  unace v "$work/t.ace" | awk -F'|' 'NF == 6 && $1 != "Date    " {
    sub(/^ /, "", $6); print $4 + 0, $6 }' | same_members
}
unace_tests_ace() { # unace ends with 0 on a broken header, saying so
  unace t "$work/t.ace" >"$work/unace.out" && cat "$work/unace.out" &&
    ! grep -qi 'error\|broken' "$work/unace.out"
}
unace_extracts_ace() {
  mkdir -p "$work/xu" && (cd "$work/xu" && unace x -y ../t.ace) && same_files "$work/xu" &&
    [ -d "$work/xu/empty" ]
}
printf '%b' "$ace_probe" >"$work/probe.ace"
if have arj; then
  check "arj t on arj.exe's archive" arj t "$work/t.arj"
  check "arj x on arj.exe's archive" bash -c "cd '$work' && mkdir -p xa && cd xa && arj x -y ../t.arj >/dev/null && $(declare -f same_files); expected='$expected'; work='$work'; same_files '$work/xa'"
  # An archive of arj's own, stored: listed and extracted by arj.exe.
  check "arj.exe x on arj's archive" bash -c "cd '$work/src' && arj a -m0 -r ../own.arj a.txt sub >/dev/null && mkdir -p ../xo && wine '$bin/arj.exe' x -y ../own.arj '$(winepath -w "$work")\\xo\\' >/dev/null && cmp a.txt ../xo/a.txt && cmp sub/b.bin ../xo/sub/b.bin"
  # Every compression method both ways, on text that compresses: Debian's arj packs and
  # arj.exe unpacks, arj.exe packs and Debian's arj tests and unpacks.
  mkdir -p "$work/msrc/sub"
  for i in $(seq 1 3000); do echo "line $((i % 97)) of some text $((i % 13))"; done >"$work/msrc/text.txt"
  cp "$work/src/sub/b.bin" "$work/msrc/sub/b.bin"
  seq 1 20000 >"$work/msrc/sub/numbers.txt"
  msame="cmp text.txt \"\$1/text.txt\" && cmp sub/b.bin \"\$1/sub/b.bin\" && cmp sub/numbers.txt \"\$1/sub/numbers.txt\""
  for m in 1 2 3 4; do
    check "arj.exe x on arj's -m$m archive" bash -c "cd '$work/msrc' && arj a -m$m ../own$m.arj text.txt sub/b.bin sub/numbers.txt >/dev/null && arj v ../own$m.arj | grep -Eq '[ +]$m +\$' && mkdir -p ../xo$m && wine '$bin/arj.exe' x -y ../own$m.arj '$(winepath -w "$work")\\xo$m\\' >/dev/null && set -- ../xo$m && $msame"
    check "arj x on arj.exe's -m$m archive" bash -c "cd '$work/msrc' && wine '$bin/arj.exe' a -y -m$m ../w$m.arj text.txt sub/b.bin sub/numbers.txt >/dev/null && arj v ../w$m.arj | grep -Eq '[ +]$m +\$' && arj t ../w$m.arj >/dev/null && mkdir -p ../xw$m && (cd ../xw$m && arj x -y ../w$m.arj >/dev/null) && set -- ../xw$m && $msame"
  done
fi
if have lsar; then
  check "lsar -t on rar.exe's archive" lsar -t "$work/t.rar"
  check "lsar -t on rar.exe's volumes" bash -c "lsar -t '$work/v.part1.rar' | grep -q 'RAR (4 volumes)'"
  check "unar on rar.exe's volumes" bash -c "mkdir -p '$work/xv' && cd '$work/xv' && unar -q -D ../v.part1.rar >/dev/null && $(declare -f same_files); expected='$expected'; work='$work'; same_files '$work/xv'"
  check "lsar reads the headers of ace32.exe's archive" lsar_reads_ace
  # lsar checks the CRCs of the ACE headers up to the first member, but some versions hand no
  # member to their listing at all: the probe archive tells which kind is installed.
  if lsar "$work/probe.ace" | grep -q 'probe\.txt'; then
    check "lsar lists ace32.exe's archive" lsar_lists_ace
  else
    echo "skipped: this lsar lists no members of any ACE archive"
  fi
fi
if have unace; then
  check "unace v on the probe archive" bash -c "unace v '$work/probe.ace' | grep -q '| probe\.txt$'"
  check "unace v on ace32.exe's archive" unace_lists_ace
  check "unace t on ace32.exe's archive" unace_tests_ace
  check "unace x on ace32.exe's archive" unace_extracts_ace
fi
if have 7z; then
  check "7z t on rar.exe's archive" 7z t "$work/t.rar"
  check "7z t on rar.exe's volumes" 7z t "$work/v.part1.rar"
  check "7z t on arj.exe's archive" 7z t "$work/t.arj"
fi
if have bsdtar; then
  check "bsdtar lists rar.exe's archive" bash -c "bsdtar -tf '$work/t.rar' | grep -q 'sub/deep/c.txt'"
  # bsdtar reads one file: the volumes one after the other, as the library reads a set.
  check "bsdtar extracts rar.exe's volumes" bash -c "mkdir -p '$work/xbv' && cat '$work'/v.part[1-9].rar | bsdtar -xf - -C '$work/xbv' && $(declare -f same_files); expected='$expected'; work='$work'; same_files '$work/xbv'"
fi
[ $failed -eq 0 ] || exit 1
[ $checked -gt 0 ] || { echo "FAIL: nothing was checked"; exit 1; }
echo "$checked checks passed"
