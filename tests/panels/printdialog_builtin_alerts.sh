#!/usr/bin/env bash
# Both panel bundles with strings tables that lack the empty-entry formats:
# the checks still refuse, with each panel's built-in text in the panel's
# language, at Print and at save time.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
dir=$e2e_dir

cp -r "$QX_PLUGIN_DIR/jobaccount-panel.plugin" "$QX_PLUGIN_DIR/security-panel.plugin" "$dir/"
for table in "$dir"/*.plugin/Resources/*.lproj/Localizable.strings; do
  sed -i '/<key>EmptyStringAlert\(OnChange\)\?<\/key>/{N;d}' "$table"
  if grep -q EmptyStringAlert "$table"; then e2e_fail "format left in $table"; fi
done
run() { "$QX_PRINTDIALOG" --ppd "$QX_PPD" --plugins "$dir" "$@"; }
jobaccount='alert: Job accounting needs a user name, and none was entered.'
security='alert: Secure print needs a key of exactly four digits.'

set +e
run --click OVJobAccount --clear UserName --choose OVPrintMode=Secure \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/out" 2>"$dir/err" >/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || e2e_fail "Print exited $status: $(cat "$dir/err")"
[ "$(grep '^alert: ' "$dir/err")" = "$jobaccount"$'\n'"$security" ] || e2e_fail "alerts at Print: $(cat "$dir/err")"
[ ! -s "$dir/out" ] || e2e_fail "a refused job was printed"

run --click OVJobAccount --clear UserName --save --show >"$dir/shown" 2>"$dir/err"
[ "$(grep '^alert: ' "$dir/err")" = "$jobaccount" ] || e2e_fail "alert at save: $(cat "$dir/err")"
grep -qF 'OVJobAccount: check box "Job accounting" off' "$dir/shown" || e2e_fail "not repaired: $(cat "$dir/shown")"

# In Japanese, the panels' own texts are Japanese too.
set +e
run --language ja --click OVJobAccount --clear UserName --choose OVPrintMode=Secure \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/out" 2>"$dir/err" >/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || e2e_fail "Print in Japanese exited $status: $(cat "$dir/err")"
[ "$(grep '^alert: ' "$dir/err")" = 'alert: 部門管理にはユーザー名が必要ですが、入力されていません。'$'\n''alert: セキュリティ印刷には、数字4桁の暗証番号が必要です。' ] ||
  e2e_fail "alerts at Print in Japanese: $(cat "$dir/err")"
echo "1 passed, 0 failed"
