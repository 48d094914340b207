#!/usr/bin/env bash
# printdialog --queue through a private cupsd: the test panel's values,
# typed in the dialog, reach tarnfilter as job options and the file: queue
# holds the credential and hold lines.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"

reply=$(e2e_bounded 20 "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --printer q \
  --click OVJobAccount --type UserName=abc --choose OVPrintMode=Secure --type SecurePass=1234 \
  --print "$QX_SAMPLE" --title "Dialog Job" --queue q) || e2e_fail "printdialog failed: $reply"
[[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "printdialog said: $reply"
id=${BASH_REMATCH[1]}
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "job ended $state"
echo "options as the filter got them: $(e2e_logged_options "$id")"

stream="$e2e_dir/out/q.prn"
e2e_expect_line "$stream" '@PJL JOB NAME = "Dialog Job"'
e2e_expect_line "$stream" '@PJL SET LJOBCREDUSERNAME = "abc"'
e2e_expect_line "$stream" '@PJL SET OVPUSERNAME = "abc"'
e2e_expect_line "$stream" '@PJL SET HOLD = ON'
e2e_expect_line "$stream" '@PJL SET HOLDTYPE = PRIVATE'
e2e_expect_line "$stream" '@PJL SET HOLDKEY = "1234"'
e2e_expect_ends_with "$stream" "%%EOF
$E2E_UEL" "%%EOF then the closing UEL"
echo "PASS: printdialog --queue"
