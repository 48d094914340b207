#!/usr/bin/env bash
# cupstestppd on the PPD, with no FAIL and no WARN allowed.
#
# cupstestppd checks that the cupsFilter2 program exists under ServerBin and
# is root-owned and not writable by others, as cupsd will; -R points it at a
# scratch root holding a root-owned copy of the built filter, so the check
# is about this build and not about whatever is installed.
#
# Usage: cupstestppd.sh PPD FILTER SERVERBIN
set -euo pipefail
ppd=$1 filter=$2 serverbin=$3
readonly skip=77

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to make a root-owned filter copy"; exit "$skip"; }
[ -x "$filter" ] || { echo "FAIL: no filter at $filter"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
install -d -m 0755 "$root$serverbin/filter"
install -m 0555 -o root -g root "$filter" "$root$serverbin/filter/tarnfilter"

status=0
report=$(cupstestppd -v -W translations -R "$root" "$ppd") || status=$?
echo "$report"
[ "$status" -eq 0 ] || { echo "FAIL: cupstestppd exited $status"; exit 1; }
! grep -E 'FAIL|WARN' <<<"$report" >/dev/null || { echo "FAIL: cupstestppd reported problems"; exit 1; }
