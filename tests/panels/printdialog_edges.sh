#!/usr/bin/env bash
# Both panel bundles through printdialog at the edges: label colours in the
# dark and the light appearance, a PPD without print modes, a destination
# without a PPD, and bad input that leaves the settings file as it was.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
dir=$e2e_dir
dialog() { "$QX_PRINTDIALOG" --plugins "$QX_PLUGIN_DIR" "$@"; }
label() { grep -F -- "-: label \"$1\"" <<<"$2" | sed 's/.*" //'; }

# appearance, the colours of "User name:" and "Print mode:", then actions.
while read -r appearance user mode actions; do
  # shellcheck disable=SC2086
  shown=$(dialog --ppd "$QX_PPD" --appearance "$appearance" $actions --show)
  for pair in "User name:=$user" "Print mode:=$mode"; do
    [ "$(label "${pair%=*}" "$shown")" = "${pair#*=}" ] || e2e_fail "$appearance $actions: $(label "${pair%=*}" "$shown")"
  done
done <<'CASES'
dark gray white
dark white white --click OVJobAccount
light gray black
light black black --click OVJobAccount
CASES

# Without "OVPrintMode" the pop-up is hidden, offers nothing, and nothing is
# held; the job accounting panel works as ever.
grep -v OVPrintMode "$QX_PPD" >"$dir/nomode.ppd"
shown=$(dialog --ppd "$dir/nomode.ppd" --show)
grep -qxF '  OVPrintMode: pop-up, nothing chosen, hidden' <<<"$shown" || e2e_fail "print modes shown: $shown"
set +e
dialog --ppd "$dir/nomode.ppd" --choose OVPrintMode=Secure 2>/dev/null
status=$?
set -e
[ "$status" -eq 4 ] || e2e_fail "a print mode the PPD lacks was chosen (exit $status)"
stream=$(dialog --ppd "$dir/nomode.ppd" --click OVJobAccount --clear UserName --type UserName=abc \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER")
grep -aqxF '@PJL SET LJOBCREDUSERNAME = "abc"' <<<"$stream" || e2e_fail "no credential line without print modes"
if grep -aq '^@PJL SET HOLD' <<<"$stream"; then e2e_fail "a hold line without print modes"; fi

# A destination without a PPD: neither plug-in gives a panel, and Print
# hands on the printing system's own entries alone.
options=$(dialog --printer Elsewhere --print "$QX_SAMPLE" --dump-options 2>"$dir/err")
grep -qF 'jobaccount-panel.plugin has no panel' "$dir/err" || e2e_fail "no word of the missing panel: $(cat "$dir/err")"
if grep -q '^OV\|^orvanta' <<<"$options"; then e2e_fail "panel values without a PPD: $options"; fi

# Bad input: a distinct exit status, and the settings file unchanged.
settings="$dir/settings.plist"
dialog --ppd "$QX_PPD" --settings "$settings" --click OVJobAccount --clear UserName --type UserName=abc \
  --choose OVPrintMode=Secure --type SecurePass=1234 --save
before=$(sha256sum <"$settings")
while read -r expected arguments; do
  set +e
  # shellcheck disable=SC2086
  dialog --ppd "$QX_PPD" --settings "$settings" --clear UserName $arguments >/dev/null 2>"$dir/err"
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || e2e_fail "$arguments: exit $status, not $expected: $(cat "$dir/err")"
  [ -s "$dir/err" ] || e2e_fail "$arguments: no message"
  [ "$(sha256sum <"$settings")" = "$before" ] || e2e_fail "$arguments: the settings file changed"
done <<CASES
3 --frobnicate
4 --click NoSuchKey
4 --choose OVPrintMode=Nope
4 --type OVPrintMode=1
5 --print $dir/no-such-job.ps
CASES
cp "$settings" "$dir/kept.plist"
printf 'not a property list' >"$settings"
set +e
dialog --ppd "$QX_PPD" --settings "$settings" --click OVJobAccount 2>/dev/null
status=$?
set -e
[ "$status" -eq 6 ] || e2e_fail "unreadable settings: exit $status"
[ "$(cat "$settings")" = 'not a property list' ] || e2e_fail "an unreadable settings file was rewritten"
echo "1 passed, 0 failed"
