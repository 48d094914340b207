#!/usr/bin/env bash
# Both panels and the PPD's texts in the user's language: Japanese from the
# locale variables as gettext reads them or from --language, the Japanese
# alerts of a refused Print and of a save, and English for a language the
# bundles and the PPD lack.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
dir=$e2e_dir
# printdialog in a clean environment: the variables given, then the options.
run() {
  local -a variables=()
  while [ $# -gt 0 ] && [[ $1 == *=* ]]; do variables+=("$1"); shift; done
  env -i PATH="$PATH" "${variables[@]}" "$QX_PRINTDIALOG" --ppd "$QX_PPD" --plugins "$QX_PLUGIN_DIR" "$@"
}
actions=(--click OVJobAccount --clear UserName --type UserName=yamada --choose OVPrintMode=Hold --show)

japanese=$(run LANG=ja_JP.UTF-8 "${actions[@]}")
for line in 'panel "部門管理" (jobaccount-panel)' '  OVJobAccount: check box "部門管理" on' \
  '  -: label "ユーザー名:" black' '  -: label "部門名:" black' 'panel "セキュリティ印刷" (security-panel)' \
  '  -: label "印刷モード:" black' '  OVPrintMode: pop-up Hold "保留"' '  -: label "セキュリティ印刷" gray' \
  '  -: label "暗証番号:" gray' '  OVDuplicateJob: check box "重複した保留ジョブを残す" off' \
  '    部門管理: オン' '    ユーザー名: yamada' '    印刷モード: 保留'; do
  grep -qxF "$line" <<<"$japanese" || e2e_fail "LANG=ja_JP.UTF-8 shows no line: $line"$'\n'"$japanese"
done
# Every pop-up item is the PPD's Japanese choice text.
run LANG=ja_JP.UTF-8 --choose OVPrintMode=Proof --show | grep -qxF '  OVPrintMode: pop-up Proof "試し印刷して保留"' ||
  e2e_fail "the Proof choice is not in Japanese"

# The same dialog whichever way Japanese is asked for.
for setting in "LC_ALL=ja_JP.UTF-8 LANG=en_US.UTF-8" "LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8" \
  "LANGUAGE=ja:en LANG=en_US.UTF-8" "--language ja" "LANG=en_US.UTF-8 --language ja_JP.UTF-8" \
  "LANG=fr_FR.UTF-8 --language ja"; do
  read -ra words <<<"$setting"
  shown=$(run "${words[@]}" "${actions[@]}")
  [ "$shown" = "$japanese" ] || e2e_fail "$setting differs from LANG=ja_JP.UTF-8:"$'\n'"$shown"
done

# A language neither the bundles nor the PPD have is English, as is C.
english=$(run "${actions[@]}")
for line in 'panel "Job Accounting" (jobaccount-panel)' '  -: label "User name:" black' \
  '  OVPrintMode: pop-up Hold "Hold"' '    Print mode: Hold'; do
  grep -qxF "$line" <<<"$english" || e2e_fail "no locale shows no line: $line"$'\n'"$english"
done
for setting in "LANG=fr_FR.UTF-8" "LANGUAGE=de:fr LANG=fr_FR.UTF-8" "LANG=ja_JP.UTF-8 --language fr" \
  "LANG=ja_JP.UTF-8 --language C" "LANGUAGE=ja LANG=C"; do
  read -ra words <<<"$setting"
  shown=$(run "${words[@]}" "${actions[@]}")
  [ "$shown" = "$english" ] || e2e_fail "$setting is not the English dialog:"$'\n'"$shown"
done

# A refused Print under Japanese: each panel's Japanese alert, nothing printed.
set +e
run LANG=ja_JP.UTF-8 --click OVJobAccount --clear UserName --choose OVPrintMode=Secure --type SecurePass=12 \
  --print "$QX_SAMPLE" --filter "$QX_TARNFILTER" --output "$dir/out" >/dev/null 2>"$dir/err"
status=$?
set -e
[ "$status" -eq 2 ] || e2e_fail "refused Print exited $status"
expected='alert: 「ユーザー名」が入力されていません。部門管理がオンのため、印刷する前に「ユーザー名」を入力してください。
alert: セキュリティ印刷には、数字4桁の「暗証番号」が必要です。
printdialog: printing was refused; nothing was printed'
[ "$(cat "$dir/err")" = "$expected" ] || e2e_fail "refused Print told:"$'\n'"$(cat "$dir/err")"
[ ! -s "$dir/out" ] || e2e_fail "a refused job was printed"

# At save the job accounting alert says what is missing; the panel turns
# job accounting off.
saved=$(run LANG=ja_JP.UTF-8 --click OVJobAccount --clear UserName --save --show 2>"$dir/err")
[ "$(cat "$dir/err")" = 'alert: 部門管理には「ユーザー名」が必要ですが、入力されていません。' ] ||
  e2e_fail "save told:"$'\n'"$(cat "$dir/err")"
grep -qxF '  OVJobAccount: check box "部門管理" off' <<<"$saved" || e2e_fail "job accounting stayed on after the save"

# --language takes language codes and locale names only.
set +e
run --language '../ja' --show >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 3 ] || e2e_fail "--language ../ja exited $status"
echo "1 passed, 0 failed"
