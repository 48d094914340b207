#!/usr/bin/env bash
# Both real panels through a private cupsd: the user name typed over the
# login name and the secure print key reach the QX210 file: queue's stream
# as credential and hold lines, a refused Print submits nothing, and a
# queue named alone gives its own PPD with the defaults its administrator
# set.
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
# The queue's own PPD, from the scheduler, with the queue's defaults: the
# dialog shows Hold and the job is held.
e2e_add_queue held "$e2e_dir/out/held.prn"
e2e_bounded 10 lpadmin -p held -o OVPrintMode=Hold || e2e_fail "lpadmin -o failed"
queue_dialog() { e2e_bounded 20 "$QX_PRINTDIALOG" --plugins "$QX_PLUGIN_DIR" "$@"; }
reply=$(queue_dialog --queue held --show --print "$QX_SAMPLE" --title "Held Job") ||
  e2e_fail "printdialog --queue alone failed: $reply"
grep -qxF '  OVPrintMode: pop-up Hold "Hold"' <<<"$reply" || e2e_fail "the queue's default is not shown: $reply"
[[ $reply =~ request\ id\ is\ held-([0-9]+) ]] || e2e_fail "printdialog said: $reply"
state=$(e2e_wait_job "${BASH_REMATCH[1]}" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "held job ended $state"
e2e_expect_line "$e2e_dir/out/held.prn" '@PJL SET HOLD = ON'
e2e_expect_line "$e2e_dir/out/held.prn" '@PJL SET HOLDTYPE = PUBLIC'
# The user's own defaults for the queue (lpoptions, in a scratch home)
# count as the destination's too.
mkdir -m 0700 "$e2e_dir/home"
HOME=$e2e_dir/home e2e_bounded 10 lpoptions -p held -o OVDuplicateJob=True >/dev/null || e2e_fail "lpoptions failed"
shown=$(HOME=$e2e_dir/home queue_dialog --queue held --show) || e2e_fail "printdialog with lpoptions failed"
grep -qF '  OVDuplicateJob: check box "Keep duplicate held jobs" on' <<<"$shown" ||
  e2e_fail "the user's default is not shown: $shown"
# --ppd names the PPD also with --queue: the file's own default.
shown=$(queue_dialog --ppd "$QX_PPD" --queue held --show) || e2e_fail "printdialog --ppd --queue failed"
grep -qxF '  OVPrintMode: pop-up Print "Print"' <<<"$shown" || e2e_fail "--ppd was not used: $shown"

# A queue the scheduler lacks, and a scheduler that does not answer: exit 5
# with the queue named, and nothing shown.
for case in "nosuch|$CUPS_SERVER|the queue nosuch: the scheduler $CUPS_SERVER has no such queue" \
  "held|$e2e_dir/nothing.sock|the queue held: cannot reach the scheduler $e2e_dir/nothing.sock"; do
  IFS='|' read -r queue server message <<<"$case"
  status=0
  out=$(CUPS_SERVER=$server queue_dialog --queue "$queue" --show 2>"$e2e_dir/err") || status=$?
  [ "$status" -eq 5 ] || e2e_fail "--queue $queue on $server: exit $status: $(cat "$e2e_dir/err")"
  grep -qF "printdialog: $message" "$e2e_dir/err" || e2e_fail "--queue $queue: $(cat "$e2e_dir/err")"
  [ -z "$out" ] || e2e_fail "--queue $queue showed: $out"
done
echo "PASS: printdialog --queue through both panels"
