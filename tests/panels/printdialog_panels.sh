#!/usr/bin/env bash
# Both panel bundles loaded into one printdialog: the job accounting and
# secure print roads into the real filter, a refused Print with its one
# alert, and values that survive --settings into the next run.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() { "$QX_PRINTDIALOG" --ppd "$QX_PPD" --plugins "$QX_PLUGIN_DIR" --settings "$dir/settings.plist" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

run --click OVJobAccount --clear UserName --type UserName=abc --choose OVPrintMode=Secure --type SecurePass=1234 \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/out" >/dev/null
for line in '@PJL SET LJOBCREDUSERNAME = "abc"' '@PJL SET OVPUSERNAME = "abc"' '@PJL SET HOLD = ON' \
  '@PJL SET HOLDTYPE = PRIVATE' '@PJL SET HOLDKEY = "1234"'; do
  grep -aqxF "$line" "$dir/out" || fail "missing line: $line"
done

# The next run on the same settings finds the values; the key shows masked.
shown=$(run --show)
grep -qF 'UserName: text field "abc"' <<<"$shown" || fail "user name not kept: $shown"
grep -qF 'SecurePass: secure field "****"' <<<"$shown" || fail "key not kept masked: $shown"
if grep -qF 1234 <<<"$shown"; then fail "key shown in the clear"; fi

# An empty user name refuses Print: one alert, exit status 2, no output.
set +e
run --clear UserName --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/refused" 2>"$dir/err" >/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || fail "refused Print exited $status"
[ "$(grep -c '^alert: ' "$dir/err")" -eq 1 ] || fail "expected one alert: $(cat "$dir/err")"
[ ! -s "$dir/refused" ] || fail "a refused job was printed"
echo "1 passed, 0 failed"
