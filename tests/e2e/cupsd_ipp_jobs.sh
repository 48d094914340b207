#!/usr/bin/env bash
# Jobs as users send them without our print dialog, through a private
# cupsd: the queue advertises the standard IPP job attributes for secure
# print and job accounting, a queue default set with lpadmin -o holds plain
# `lp` jobs, the IPP attributes become the job header's lines below the
# job's own options and above the queue's defaults, the job's title and
# owner name it, and a job-password that cannot be the secure print key
# stops that one job while the queue goes on with the next.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"

# --- What the queue advertises to IPP clients -------------------------------
cat >"$e2e_dir/attributes.test" <<'EOF_TEST'
{
  NAME "Secure print and job accounting attributes"
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes job-password-supported,job-password-encryption-supported,job-account-id-supported,job-accounting-user-id-supported
  STATUS successful-ok
  EXPECT job-password-supported OF-TYPE integer WITH-VALUE 4
  EXPECT job-password-encryption-supported OF-TYPE keyword WITH-VALUE none
  EXPECT job-account-id-supported OF-TYPE boolean WITH-VALUE true
  EXPECT job-accounting-user-id-supported OF-TYPE boolean WITH-VALUE true
}
EOF_TEST
e2e_ipptool q "$e2e_dir/attributes.test" >"$e2e_dir/ipptool.out" 2>&1 ||
  { cat "$e2e_dir/ipptool.out" >&2; e2e_fail "the queue does not advertise the IPP job attributes"; }

# --- Precedence: the job's own option, the IPP attribute, the queue default -
# A job-password makes the job secure whatever its own mode says, and IPP
# accounting names switch accounting on whatever its own OVJobAccount says;
# a job of our dialog takes neither (its own options decide it).
e2e_bounded 10 lpadmin -p q -o OVPrintMode=Hold || e2e_fail "lpadmin -o OVPrintMode=Hold failed"

# row NAME JOB-NAME LINES LP-ARGS...: see e2e_print_expecting_header.
row() { e2e_print_expecting_header q "$@"; }

hold='HOLD = ON|HOLDTYPE = PUBLIC'
alice_sales='LJOBCREDUSERNAME = "alice"|OVPUSERNAME = "alice"|LJOBCREDDEPTID = "Sales"|OVPSECTIONNAME = "Sales"'

#   name               job name            lines, then lp options
row queue-default      queue-default       "$hold"
row password           password            'HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "1234"' -o job-password=1234
row password-mode      password-mode       'HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "1234"' -o OVPrintMode=Store \
  -o job-password=1234
row own-key            own-key             'HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "5678"' -o OVPrintMode=Secure \
  -o orvanta.printers.QX210.secureKey=35363738 -o job-password=1234
row own-print          own-print           '' -o OVPrintMode=Print
row accounting         accounting          "$alice_sales|$hold" -o job-accounting-user-id=alice -o job-account-id=Sales
row ipp-accounting     ipp-accounting      'LJOBCREDUSERNAME = "alice"|OVPUSERNAME = "alice"|'"$hold" \
  -o OVJobAccount=False -o job-accounting-user-id=alice
row own-credential     own-credential      'LJOBCREDUSERNAME = "bob"|OVPUSERNAME = "bob"|'"$hold" -o OVJobAccount=True \
  -o orvanta.printers.QX210.userName=626F62 -o job-accounting-user-id=alice -o job-account-id=Sales
row own-name           "My Report"         "$hold" -o "com.apple.print.JobInfo.PMJobName='My Report'"

# A held queue default reaches the copies too: collated on the printer.
e2e_print_to q copies -n 2 -o com.apple.print.PrintSettings.PMCopies..n.=2
[ "$(grep -B 1 -Fx '%RBINumCopies: 2' "$e2e_dir/copies.prn" | head -n 1)" = "%EndUserSetup" ] ||
  e2e_fail "the held job's copies are not collated"

# --- A job-password that cannot be the key: that job stops, the queue not -
# refused NAME LP-ARGS...: the job ends stopped with the filter's message,
# nothing of it reaches the printer, and the queue stays idle and accepting.
refused() {
  local name=$1 id state
  shift
  rm -f "$e2e_dir/out/q.prn"
  id=$(e2e_submit -d q "$@" "$QX_SAMPLE")
  state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
  [ "$state" = processing-stopped ] || e2e_fail "job $name with a refused password ended $state"
  grep -E "^E .*\[Job $id\] job-password" "$e2e_dir/log/error_log" >/dev/null ||
    e2e_fail "no ERROR line for job $name"
  ! grep -F "%!PS" "$e2e_dir/out/q.prn" 2>/dev/null || e2e_fail "page content of job $name reached the printer"
  e2e_wait_printer q 10 idle >/dev/null
  e2e_bounded 5 lpstat -a q | grep -F "q accepting requests" >/dev/null || e2e_fail "queue q no longer accepts jobs"
}
refused short -o job-password=12
refused hashed -o job-password=1234 -o job-password-encryption=md5
row after-refusals after-refusals "$hold"

e2e_wait_printer q 10 idle >/dev/null
echo "PASS: cupsd IPP jobs"
