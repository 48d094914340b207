#!/usr/bin/env bash
# printdialog --queue through a private cupsd: the test panel's values,
# typed in the dialog, reach tarnfilter as job options and the file: queue
# holds the credential and hold lines. The key of a Secure job travels as
# job-password, never as the dialog's hex option that the scheduler would
# keep among the job's attributes; a job in another mode carries no key. A
# queue that is not there stops the run before anything is written, also
# when --ppd names the PPD.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
dialog() {
  e2e_bounded 20 "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --printer q "$@"
}
# The hex form of the key 1234, as the panel writes it.
hex_key=31323334

reply=$(dialog --click OVJobAccount --type UserName=abc --choose OVPrintMode=Secure --type SecurePass=1234 \
  --print "$QX_SAMPLE" --title "Dialog Job" --queue q --dump-options) || e2e_fail "printdialog failed: $reply"
[[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "printdialog said: $reply"
id=${BASH_REMATCH[1]}
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "job ended $state"
options=$(e2e_logged_options "$id")
echo "options as the filter got them: $options"

# What --dump-options shows is what the queue got, the key hidden.
grep -qxF 'job-password=****' <<<"$reply" || e2e_fail "--dump-options does not show the key hidden: $reply"
! grep -qiF -e secureKey -e 1234 -e "$hex_key" <<<"$reply" || e2e_fail "--dump-options shows a key: $reply"
# The job carries the key as job-password, and the hex key nowhere.
grep -qF 'job-password=1234 ' <<<"$options" || e2e_fail "the job carries no job-password: $options"
! grep -qiF -e secureKey -e "$hex_key" <<<"$options" || e2e_fail "the job carries the hex key: $options"
# The owner asks the scheduler for all of the job's attributes: the dialog's
# options are there, the hex key is not. The scheduler answers job-password
# to nobody, not even to the owner; the options it hands the filter above
# show that the job holds it.
cat >"$e2e_dir/job.test" <<EOF
{
  NAME "the owner reads the job's attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR integer job-id $id
  ATTR name requesting-user-name $(id -un)
  ATTR keyword requested-attributes all
  STATUS successful-ok
  EXPECT orvanta.printers.QX210.userName OF-TYPE name WITH-VALUE "616263"
  EXPECT OVPrintMode WITH-VALUE "Secure"
  EXPECT !orvanta.printers.QX210.secureKey
  EXPECT !job-password
}
EOF
e2e_ipptool q "$e2e_dir/job.test" >"$e2e_dir/ipptool.out" 2>&1 ||
  { cat "$e2e_dir/ipptool.out" >&2; e2e_fail "the job's attributes are not as expected"; }

stream="$e2e_dir/out/q.prn"
e2e_expect_line "$stream" '@PJL JOB NAME = "Dialog Job"'
e2e_expect_line "$stream" '@PJL SET LJOBCREDUSERNAME = "abc"'
e2e_expect_line "$stream" '@PJL SET OVPUSERNAME = "abc"'
e2e_expect_line "$stream" '@PJL SET HOLD = ON'
e2e_expect_line "$stream" '@PJL SET HOLDTYPE = PRIVATE'
e2e_expect_line "$stream" '@PJL SET HOLDKEY = "1234"'
e2e_expect_ends_with "$stream" "%%EOF
$E2E_UEL" "%%EOF then the closing UEL"

# A key typed, then another mode chosen: the key stays in the panel, and
# the job carries none.
reply=$(dialog --choose OVPrintMode=Secure --type SecurePass=1234 --choose OVPrintMode=Hold \
  --print "$QX_SAMPLE" --title "Held Job" --queue q) || e2e_fail "printdialog failed: $reply"
[[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "printdialog said: $reply"
id=${BASH_REMATCH[1]}
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "the held job ended $state"
options=$(e2e_logged_options "$id")
grep -qF 'OVPrintMode=Hold' <<<"$options" || e2e_fail "the held job is not in mode Hold: $options"
! grep -qiF -e job-password -e secureKey -e "$hex_key" <<<"$options" || e2e_fail "the held job carries a key: $options"
e2e_expect_line "$stream" '@PJL SET HOLDTYPE = PUBLIC'
e2e_expect_no_line "$stream" '@PJL SET HOLDKEY = "1234"'

# A queue the scheduler lacks, or a scheduler that does not answer, with
# --ppd naming the PPD: exit 5 with the queue named, nothing printed, no
# settings file written, and no job.
jobs_before=$(e2e_job_ids q)
settings="$e2e_dir/settings.plist"
for case in "nosuch|$CUPS_SERVER|the queue nosuch: the scheduler $CUPS_SERVER has no such queue" \
  "q|$e2e_dir/nothing.sock|the queue q: cannot reach the scheduler $e2e_dir/nothing.sock"; do
  IFS='|' read -r queue server message <<<"$case"
  status=0
  out=$(CUPS_SERVER=$server dialog --settings "$settings" --click OVJobAccount --type UserName=abc \
    --print "$QX_SAMPLE" --queue "$queue" 2>"$e2e_dir/err") || status=$?
  [ "$status" -eq 5 ] || e2e_fail "--ppd --queue $queue on $server: exit $status: $(cat "$e2e_dir/err")"
  grep -qF "printdialog: $message" "$e2e_dir/err" || e2e_fail "--queue $queue: $(cat "$e2e_dir/err")"
  [ -z "$out" ] || e2e_fail "--queue $queue printed: $out"
  [ ! -e "$settings" ] || e2e_fail "--queue $queue wrote the settings file"
done
[ "$(e2e_job_ids q)" = "$jobs_before" ] || e2e_fail "a run for a missing queue made a job"
echo "PASS: printdialog --queue"
