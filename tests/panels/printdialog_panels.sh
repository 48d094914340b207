#!/usr/bin/env bash
# Both panel bundles loaded into one printdialog: the job accounting and
# secure print roads into the real filter, a refused Print with its one
# alert, and values that survive --settings into the next run.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
dir=$e2e_dir
run() { "$QX_PRINTDIALOG" --ppd "$QX_PPD" --plugins "$QX_PLUGIN_DIR" --settings "$dir/settings.plist" "$@"; }

run --click OVJobAccount --clear UserName --type UserName=abc --choose OVPrintMode=Secure --type SecurePass=1234 \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/out" >/dev/null
for line in '@PJL SET LJOBCREDUSERNAME = "abc"' '@PJL SET OVPUSERNAME = "abc"' '@PJL SET HOLD = ON' \
  '@PJL SET HOLDTYPE = PRIVATE' '@PJL SET HOLDKEY = "1234"'; do
  grep -aqxF "$line" "$dir/out" || e2e_fail "missing line: $line"
done

# The next run on the same settings finds the values; the key shows masked.
shown=$(run --show)
grep -qF 'UserName: text field "abc"' <<<"$shown" || e2e_fail "user name not kept: $shown"
grep -qF 'SecurePass: secure field "****"' <<<"$shown" || e2e_fail "key not kept masked: $shown"
if grep -qF 1234 <<<"$shown"; then e2e_fail "key shown in the clear"; fi

# An empty user name refuses Print: one alert, exit status 2, no output.
set +e
run --clear UserName --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/refused" 2>"$dir/err" >/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || e2e_fail "refused Print exited $status"
[ "$(grep -c '^alert: ' "$dir/err")" -eq 1 ] || e2e_fail "expected one alert: $(cat "$dir/err")"
[ ! -s "$dir/refused" ] || e2e_fail "a refused job was printed"
echo "1 passed, 0 failed"
