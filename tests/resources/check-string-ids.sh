#!/usr/bin/env bash
# The string table's names: every id in resources/resource.h has one name and every name one
# id; the resource script lists each name exactly once and nothing by a bare number.
set -uo pipefail
dir=${1:?the resources folder}
header=$dir/resource.h
script=$dir/strings.rc
status=0
defines=$(sed -n 's/^#define \(IDS_[A-Z0-9_]*\) *\([0-9][0-9]*\).*/\1 \2/p' "$header")
others=$(grep '^#define' "$header" | grep -v '^#define IDS_[A-Z0-9_]* *[0-9][0-9]*' || true)
if [ -n "$others" ]; then
  echo "not an IDS_ name with a number:"; echo "$others"; status=1
fi
dupNames=$(echo "$defines" | awk '{print $1}' | sort | uniq -d)
dupIds=$(echo "$defines" | awk '{print $2}' | sort | uniq -d)
[ -n "$dupNames" ] && { echo "names defined twice: $dupNames"; status=1; }
[ -n "$dupIds" ] && { echo "ids with two names: $dupIds"; status=1; }
entries=$(sed -n '/^BEGIN/,/^END/s/^ *\([A-Za-z0-9_]*\) *".*/\1/p' "$script")
bare=$(echo "$entries" | grep -E '^[0-9]+$' || true)
[ -n "$bare" ] && { echo "entries by bare number: $bare"; status=1; }
dupEntries=$(echo "$entries" | sort | uniq -d)
[ -n "$dupEntries" ] && { echo "entries listed twice: $dupEntries"; status=1; }
unknown=$(comm -23 <(echo "$entries" | sort -u) <(echo "$defines" | awk '{print $1}' | sort -u))
[ -n "$unknown" ] && { echo "entries with no id in resource.h: $unknown"; status=1; }
unused=$(comm -13 <(echo "$entries" | sort -u) <(echo "$defines" | awk '{print $1}' | sort -u))
[ -n "$unused" ] && { echo "names with no text in the table: $unused"; status=1; }
[ $status -eq 0 ] && echo "$(echo "$defines" | wc -l) string ids, each named once and listed once"
exit $status
