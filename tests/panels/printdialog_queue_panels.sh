#!/usr/bin/env bash
# Both real panels through a private cupsd: the user name typed over the
# login name and the secure print key reach the QX210 file: queue's stream
# as credential and hold lines, and a refused Print submits nothing.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue qx "$e2e_dir/out/qx.prn"
dialog() { e2e_bounded 20 "$QX_PRINTDIALOG" --plugins "$QX_PLUGIN_DIR" --ppd "$QX_PPD" --printer qx "$@"; }

if refused=$(dialog --click OVJobAccount --clear UserName --print "$QX_SAMPLE" --queue qx 2>&1); then
  e2e_fail "a Print without a user name was taken: $refused"
fi

reply=$(dialog --click OVJobAccount --clear UserName --type UserName=abc --type SectionName=Lab \
  --choose OVPrintMode=Secure --type SecurePass=1234 --print "$QX_SAMPLE" --title "Panels Job" --queue qx) ||
  e2e_fail "printdialog failed: $reply"
[[ $reply =~ request\ id\ is\ qx-([0-9]+) ]] || e2e_fail "printdialog said: $reply"
state=$(e2e_wait_job "${BASH_REMATCH[1]}" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "job ended $state"

for line in '@PJL JOB NAME = "Panels Job"' '@PJL SET LJOBCREDUSERNAME = "abc"' '@PJL SET OVPUSERNAME = "abc"' \
  '@PJL SET HOLD = ON' '@PJL SET HOLDTYPE = PRIVATE' '@PJL SET HOLDKEY = "1234"'; do
  e2e_expect_line "$e2e_dir/out/qx.prn" "$line"
done
# The refused Print left no job behind: the queue has this one alone.
jobs=$(e2e_bounded 10 lpstat -W all -o qx) || e2e_fail "lpstat failed"
[ "$(wc -l <<<"$jobs")" -eq 1 ] || e2e_fail "jobs on the queue: $jobs"
echo "PASS: printdialog --queue through both panels"
