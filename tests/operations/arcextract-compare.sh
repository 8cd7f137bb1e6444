#!/usr/bin/env bash
# Extracts archives through scripts/arcextract (the program's own extraction routine) and compares
# the files with what Debian's tools extract from the same archives: unzip for ZIP, arj for ARJ,
# bsdtar for RAR, and the md5 manifests of the real archivers' fixtures in tests/standins/data.
# Every member reported "ok" must be byte for byte the tool's; every member reported "error" must
# have left nothing under its name; archives the routine must extract whole (stored members,
# deflate, every ARJ method through the ARJ program beside the tool, the RAR fixtures) must report
# no error and exit 0, and a damaged member must give exit 1 with its name and reason. A missing
# tool fails the test, named (scripts/setup installs them all); the other tools' checks still run.
set -uo pipefail
bin=$(cd "${1:?folder of the built programs}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export ARCEXTRACT_EXE="$bin/arcextract.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0
have() { command -v "$1" >/dev/null 2>&1 || { echo "FAIL: $1 is not installed (scripts/setup installs it)"; failed=1; return 1; }; }
fail() { echo "FAIL: $*"; failed=1; }

# check WHAT ARCHIVE REFERENCE-FOLDER WHOLE: runs arcextract into a fresh folder and compares.
# WHOLE=1: every member must be ok and the status 0.
check() {
  local what=$1 archive=$2 ref=$3 whole=$4 out="$work/out.$RANDOM" rc
  rm -rf "$out"
  "$root/scripts/arcextract" "$archive" "$out" >"$work/lines"; rc=$?
  local bad=0
  # Tabs become a separator read does not merge, so that an empty path stays a field.
  while IFS=$'\037' read -r state path reason; do
    path=${path//\\//}
    case $state in
      ok) cmp -s "$out/$path" "$ref/$path" || { fail "$what: $path differs from the tool's"; bad=1; } ;;
      error)
        [ -n "$path" ] && [ -f "$out/$path" ] && { fail "$what: failed member $path left on disk"; bad=1; }
        [ -n "$reason" ] || { fail "$what: no reason for $path"; bad=1; }
        [ "$whole" = 1 ] && { fail "$what: $path: $reason"; bad=1; } ;;
      *) fail "$what: unexpected line: $state $path $reason"; bad=1 ;;
    esac
  done < <(tr '\t' '\037' <"$work/lines")
  if [ "$whole" = 1 ]; then
    [ $rc -eq 0 ] || { fail "$what: status $rc"; bad=1; }
    # Nothing the tool extracted is missing.
    (cd "$ref" && find . -type f | sort) >"$work/want"
    (cd "$out" 2>/dev/null && find . -type f | sort) >"$work/got"
    diff "$work/want" "$work/got" >/dev/null || { fail "$what: other files than the tool's"; diff "$work/want" "$work/got"; bad=1; }
  fi
  grep -q . "$work/lines" || { fail "$what: no line"; bad=1; }
  [ $bad -eq 0 ] && checked=$((checked + 1))
  return 0
}

mkdir -p "$work/src/one/two" "$work/src/stored"
printf 'hello\n' >"$work/src/a.txt"
head -c 20000 /dev/zero >"$work/src/one/zeros.bin"
printf 'deep\n' >"$work/src/one/two/c.txt"
head -c 3000 /dev/urandom >"$work/src/stored/r.bin"

if have zip && have unzip; then
  (cd "$work/src" && zip -qr ../z.zip . && zip -qr -0 ../z0.zip .)
  for a in z z0; do
    mkdir -p "$work/ref-$a" && unzip -qq "$work/$a.zip" -d "$work/ref-$a"
    check "zip archive $a" "$work/$a.zip" "$work/ref-$a" 1
  done
  # A stored member whose data was damaged after the CRC was written.
  mkdir -p "$work/crc" && printf 'good member\n' >"$work/crc/good.txt" && printf 'XXXXXXXXXXXXXXXX bad member\n' >"$work/crc/bad.txt"
  (cd "$work/crc" && zip -q -0 ../crc.zip good.txt bad.txt)
  at=$(grep -obUa 'XXXXXXXXXXXXXXXX' "$work/crc.zip" | head -1 | cut -d: -f1)
  printf 'Y' | dd of="$work/crc.zip" bs=1 seek="$at" conv=notrunc 2>/dev/null
  mkdir -p "$work/ref-crc" && unzip -qq "$work/crc.zip" good.txt -d "$work/ref-crc"
  out="$work/out-crc"
  lines=$("$root/scripts/arcextract" "$work/crc.zip" "$out"); rc=$?
  if [ $rc -eq 1 ] && printf '%s\n' "$lines" | grep -q $'^error\tbad.txt\tbad CRC' &&
     printf '%s\n' "$lines" | grep -q $'^ok\tgood.txt$' && cmp -s "$out/good.txt" "$work/ref-crc/good.txt" &&
     [ ! -e "$out/bad.txt" ] && [ "$(ls -A "$out")" = good.txt ]; then checked=$((checked + 1)); else
    fail "zip with a bad CRC gave status $rc: $lines"; ls -A "$out"; fi
fi
if have arj; then
  (cd "$work/src" && arj a -m0 -r ../h0.arj a.txt one stored >/dev/null)
  mkdir -p "$work/ref-h0" && (cd "$work/ref-h0" && arj x -y "$work/h0.arj" >/dev/null)
  check "arj archive h0 (stored)" "$work/h0.arj" "$work/ref-h0" 1
  for m in 1 2 3 4; do
    (cd "$work/src" && arj a -m$m -r ../h$m.arj a.txt one stored >/dev/null)
    mkdir -p "$work/ref-h$m" && (cd "$work/ref-h$m" && arj x -y "$work/h$m.arj" >/dev/null)
    check "arj archive h$m (method $m)" "$work/h$m.arj" "$work/ref-h$m" 1
  done
fi
# The RAR stand-in program writes stored members: everything extracts.
(cd "$work/src" && wine "$bin/rar.exe" a -y -r "../own.rar" a.txt one stored >/dev/null 2>&1) || fail "rar.exe a"
if [ -f "$work/own.rar" ] && have bsdtar; then
  mkdir -p "$work/ref-own" && bsdtar -xf "$work/own.rar" -C "$work/ref-own"
  check "rar.exe archive" "$work/own.rar" "$work/ref-own" 1
fi
# Fixtures of real archivers with their md5 manifests ("md5  path", as Debian's bsdtar and unar both
# extract them). Each must extract whole, byte for byte as its manifest says, with status 0 and no
# other file; the only failures allowed are the fixture's own: encrypted members, and names that the
# ANSI code page (1252) cannot hold, which are refused by name and leave nothing behind.
# fixture ARCHIVE ALLOWED-REASON [MANIFEST] (a grep pattern; empty: no member may fail; the
# manifest is ARCHIVE.md5 unless named)
fixture() {
  local archive=$1 allowed=$2 manifest=${3:-$1.md5} name out rc bad=0 sum path reason state
  name=$(basename "$archive")
  out="$work/out-fix-$name"
  "$root/scripts/arcextract" "$archive" "$out" >"$work/lines"; rc=$?
  : >"$work/want"
  while read -r sum path; do
    if printf '%s' "$path" | iconv -f UTF-8 -t CP1252 >/dev/null 2>&1; then
      echo "$path" >>"$work/want"
      sed 's|\\|/|g' "$work/lines" | grep -qxF "ok	$path" ||
        { fail "$name: $path is not reported ok"; bad=1; }
      [ "$(md5sum <"$out/$path" 2>/dev/null | cut -d' ' -f1)" = "$sum" ] ||
        { fail "$name: $path differs from its manifest"; bad=1; }
    elif [ -e "$out/$path" ]; then fail "$name: $path cannot be named in the ANSI code page, yet is on disk"; bad=1
    fi
  done <"$manifest"
  local failures=0
  while IFS=$'\037' read -r state path reason; do
    case $state in
      ok) ;;
      error)
        failures=1
        if [ -z "$allowed" ] || ! printf '%s\n' "$reason" | grep -q -- "$allowed"; then
          fail "$name: ${path:-(archive)}: $reason"; bad=1
        fi ;;
      *) fail "$name: unexpected line: $state $path $reason"; bad=1 ;;
    esac
  done < <(tr '\t' '\037' <"$work/lines")
  [ $rc -eq $failures ] || { fail "$name: status $rc"; bad=1; }
  sort -o "$work/want" "$work/want"
  (cd "$out" 2>/dev/null && find . -type f | sed 's|^\./||' | sort) >"$work/got"
  diff "$work/want" "$work/got" >/dev/null || { fail "$name: other files than its manifest's"; diff "$work/want" "$work/got"; bad=1; }
  [ $bad -eq 0 ] && checked=$((checked + 1))
  return 0
}
data="$root/tests/standins/data"
encrypted='^encrypted RAR members cannot be extracted here$'
unfit_name='characters the code page lacks'
for archive in "$data"/rar/*.rar; do
  [ -f "$archive.md5" ] || continue  # the damaged ones, below
  case $(basename "$archive") in
    *encrypted*) fixture "$archive" "$encrypted" ;;
    rar_unicode.rar) fixture "$archive" "$unfit_name" ;;
    *) fixture "$archive" "" ;;
  esac
done
# Volume sets, extracted from their first volume with every volume beside it.
for manifest in "$data"/rar-volumes/*.md5; do
  set_name=$(basename "$manifest" .md5)
  first=$(ls "$data/rar-volumes/$set_name".part*.rar | head -1)
  fixture "$first" "" "$manifest"
done
# Archives damaged beyond reading: each is one failure, an error line and status 1.
for archive in "$data"/rar/*.rar; do
  [ -f "$archive.md5" ] && continue
  name=$(basename "$archive")
  lines=$("$root/scripts/arcextract" "$archive" "$work/out-damaged-$name" 2>/dev/null); rc=$?
  if [ $rc -eq 1 ] && printf '%s\n' "$lines" | grep -q $'^error\t' &&
     ! printf '%s\n' "$lines" | grep -qv $'^error\t'; then checked=$((checked + 1)); else
    fail "$name gave status $rc: $lines"; fi
done
# Encrypted RAR members are named as such and nothing of them is written.
for archive in "$data"/rar/*encrypted*.rar; do
  out="$work/out-enc-$RANDOM"
  lines=$("$root/scripts/arcextract" "$archive" "$out"); rc=$?
  if [ $rc -eq 1 ] && printf '%s\n' "$lines" | grep -q $'^error\t.*\tencrypted RAR members cannot be extracted here$'; then
    checked=$((checked + 1)); else fail "$(basename "$archive") gave status $rc: $lines"; fi
done
# The ACE 2.0 archive of a real archiver: its stored member extracts.
lines=$("$root/scripts/arcextract" "$data/ace/t.ace" "$work/out-ace"); rc=$?
if [ $rc -eq 0 ] && [ "$lines" = $'ok\tt\\t.txt' ] && [ -f "$work/out-ace/t/t.txt" ]; then checked=$((checked + 1)); else
  fail "t.ace gave status $rc: $lines"; fi
# The same archive with its member's header saying ACE compression (the data left as it was): the
# member is named with the reason and nothing of it is written.
lines=$("$root/scripts/arcextract" "$data/ace/t_compressed_member.ace" "$work/out-ace-c"); rc=$?
if [ $rc -eq 1 ] && [ "$lines" = $'error\tt\\t.txt\tcompressed ACE members cannot be extracted here' ] &&
   [ ! -e "$work/out-ace-c/t/t.txt" ]; then checked=$((checked + 1)); else
  fail "t_compressed_member.ace gave status $rc: $lines"; fi
# A file that is no archive at all: one error line and status 1.
head -c 5000 /dev/urandom >"$work/garbage.zip"
lines=$("$root/scripts/arcextract" "$work/garbage.zip" "$work/out-garbage"); rc=$?
if [ $rc -eq 1 ] && [[ $lines == error* ]]; then checked=$((checked + 1)); else fail "garbage.zip gave status $rc: $lines"; fi

[ $failed -eq 0 ] || exit 1
[ $checked -gt 0 ] || { echo "FAIL: nothing was checked"; exit 1; }
echo "$checked checks passed"
