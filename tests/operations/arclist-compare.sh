#!/usr/bin/env bash
# Compares scripts/arclist (the program's own archive readers) with zipinfo, arj and lsar on
# archives made here by zip, 7z, arj and the stand-in archivers, and checks that truncated and
# garbage files give one "error:" line. A missing host tool fails the test, named (scripts/setup
# installs them all); the other tools' parts still run.
set -uo pipefail
bin=$(cd "${1:?folder of the built programs}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export ARCLIST_EXE="$bin/arclist.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0
have() { command -v "$1" >/dev/null 2>&1 || { echo "FAIL: $1 is not installed (scripts/setup installs it)"; failed=1; return 1; }; }
arclist() { "$root/scripts/arclist" "$1"; }
# What arclist says, as sorted lines "SIZE PATH" with '/' and no trailing slash on folders.
ours() { arclist "$1" | sed -e 's|\\|/|g' -e 's|/$||' -e 's|\t| |' | sort; }
same() { # what, expected-file
  local what=$1 archive=$2
  if diff <(ours "$archive") "$work/expected" >"$work/diff"; then checked=$((checked + 1)); else
    echo "FAIL: $what"; cat "$work/diff"; failed=1; fi
}

mkdir -p "$work/src/one/two/three" "$work/src/empty/inner" "$work/src/stored"
printf 'hello\n' >"$work/src/a.txt"
head -c 20000 /dev/zero >"$work/src/one/zeros.bin"
printf 'deep\n' >"$work/src/one/two/three/c.txt"
head -c 3000 /dev/urandom >"$work/src/stored/r.bin"
head -c 4096 /dev/urandom >"$work/stub.exe"

if have zip && have zipinfo; then
  (cd "$work/src" && zip -qr ../z.zip . && zip -q -0 ../z.zip stored/r.bin && echo "a comment" | zip -qz ../z.zip)
  cat "$work/stub.exe" "$work/z.zip" >"$work/sfx.zip"
  # zipinfo: size in column 4, name last; folders have a trailing slash and size 0 -> "-".
  for a in z.zip sfx.zip; do
    zipinfo -l "$work/$a" 2>/dev/null | awk '$1 ~ /^[-d]/ && NF >= 10 {n=$NF; if (n ~ /\/$/) print "- " substr(n,1,length(n)-1); else print $4 " " n}' | sort >"$work/expected"
    same "zip archive $a" "$work/$a"
  done
  head -c 300 "$work/z.zip" >"$work/cut.zip"
fi
if have 7z && have zipinfo; then
  (cd "$work/src" && 7z a -tzip -r ../s.zip . >/dev/null)
  unzip -Z1 "$work/s.zip" | sed 's|/$||' | sort >"$work/names"
  if diff <(ours "$work/s.zip" | cut -d' ' -f2- | sort) "$work/names" >"$work/diff"; then checked=$((checked + 1)); else
    echo "FAIL: 7z zip archive"; cat "$work/diff"; failed=1; fi
fi
if have arj; then
  (cd "$work/src" && arj a -r ../h.arj a.txt one stored >/dev/null && arj a -m0 -r ../h0.arj a.txt one >/dev/null)
  for a in h.arj h0.arj; do
    # arj v: a member's line "NNN) path" is followed by a line whose first field is the size.
    arj v "$work/$a" | awk '/^[0-9]+\) /{sub(/^[0-9]+\) /,""); name=$0; getline; print $3 " " name}' | sort >"$work/expected"
    same "arj archive $a" "$work/$a"
  done
fi
for tool in arj:arj rar:rar ace32:ace; do
  exe=${tool%%:*} ext=${tool#*:}
  (cd "$work/src" && wine "$bin/$exe.exe" a -y -r "../own.$ext" a.txt one empty stored >/dev/null 2>&1) || { echo "FAIL: $exe.exe a"; failed=1; continue; }
  if [ "$exe" = arj ]; then
    # The ARJ program's own verbose listing: after "NNN) path" comes a line with the size third
    # and a D in the type column for a folder.
    wine "$bin/arj.exe" v "Z:$work/own.arj" 2>/dev/null | tr -d '\r' |
      awk '/^[0-9]+\) /{sub(/^[0-9]+\) /,""); gsub(/\\/,"/"); name=$0; getline
                        print ($0 ~ / D[ +][0-9]/ ? "-" : $3) " " name}' | sort >"$work/expected"
  else
    wine "$bin/$exe.exe" l "Z:$work/own.$ext" 2>/dev/null | tr -d '\r' | sed -e 's|\\|/|g' -e 's|/$||' -e 's|\t| |' | sort >"$work/expected"
  fi
  same "$exe.exe archive" "$work/own.$ext"
  if [ "$ext" != ace ] && have lsar; then
    lsar "$work/own.$ext" | tail -n +2 | sed 's|/$||' | sort >"$work/names"
    if diff <(ours "$work/own.$ext" | cut -d' ' -f2- | sort) "$work/names" >"$work/diff"; then checked=$((checked + 1)); else
      echo "FAIL: lsar on $exe.exe archive"; cat "$work/diff"; failed=1; fi
  fi
  head -c 40 "$work/own.$ext" >"$work/cut.$ext"
done

# Damaged and foreign files: exactly one line starting with "error:" and status 1.
head -c 5000 /dev/urandom >"$work/garbage.zip"
cp "$work/garbage.zip" "$work/garbage.rar"; cp "$work/garbage.zip" "$work/garbage.arj"; cp "$work/garbage.zip" "$work/garbage.ace"
for f in "$work"/cut.* "$work"/garbage.*; do
  out=$(arclist "$f"); rc=$?
  if [ $rc -eq 1 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] && [[ $out == error:* ]]; then checked=$((checked + 1)); else
    echo "FAIL: $(basename "$f") gave status $rc: $out"; failed=1; fi
done
[ $failed -eq 0 ] || exit 1
[ $checked -gt 0 ] || { echo "FAIL: nothing was checked"; exit 1; }
echo "$checked checks passed"
