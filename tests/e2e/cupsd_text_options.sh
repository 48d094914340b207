#!/usr/bin/env bash
# Jobs as desktop dialogs that show the PPD's options send them, through a
# private cupsd: the text options as Custom.TEXT beside the defaults of
# every other option (GTK sends OVJobAccount=False and OVPrintMode=Print
# with every job), queue defaults of the text options set with lpadmin -o,
# the spooler's user standing in for a missing accounting user, and
# job-billing as the department. The values reach the printer in their PJL
# lines and nowhere else: pstops writes no code of these JCL options into
# the PostScript.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
e2e_add_queue sales "$e2e_dir/out/sales.prn"
e2e_bounded 10 lpadmin -p sales -o OVSectionName=Custom.Sales || e2e_fail "lpadmin -o OVSectionName=Custom.Sales failed"
grep -Fx '*DefaultOVSectionName: Custom.Sales' "$e2e_dir/ppd/sales.ppd" >/dev/null ||
  e2e_fail "lpadmin did not write the queue default department into the queue's PPD"
owner=$(id -un)

# header QUEUE NAME LINES LP-ARGS...: job NAME on QUEUE, titled NAME, has
# the header with LINES (see e2e_print_expecting_header).
header() {
  local queue=$1 name=$2
  shift 2
  e2e_print_expecting_header "$queue" "$name" "$name" "$@"
}

# only_in_lines NAME TEXT LINE...: TEXT appears in the stream of job NAME on
# exactly the lines given, each once, and nowhere else. The Universal Exit
# Language sequences are left out: their "12345" is no value of the job.
only_in_lines() {
  local name=$1 text=$2 found expected
  shift 2
  found=$(sed "s/$E2E_UEL//g" "$e2e_dir/$name.prn" | grep -aF -- "$text" || true)
  expected=$(printf '%s\n' "$@")
  [ "$found" = "$expected" ] || {
    echo "lines with '$text': $found" >&2
    e2e_fail "job $name: '$text' reaches the printer outside its PJL lines"
  }
}

user_lines() { echo "LJOBCREDUSERNAME = \"$1\"|OVPUSERNAME = \"$1\""; }
section_lines() { echo "LJOBCREDDEPTID = \"$1\"|OVPSECTIONNAME = \"$1\""; }
secure='HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "1234"'

# GTK's Secure Print with its masked key, and its job accounting texts.
header q gtk-secure "$secure" -o OVPrintMode=Print -o OVJobAccount=False -o OVSecureKey=Custom.1234 \
  -o OVUserName=None -o OVSectionName=None
only_in_lines gtk-secure 1234 '@PJL SET HOLDKEY = "1234"'
header q gtk-accounting "$(user_lines carol)|$(section_lines Development)" -o OVPrintMode=Print \
  -o OVJobAccount=False -o OVUserName=Custom.carol -o OVSectionName=Custom.Development -o OVSecureKey=None
only_in_lines gtk-accounting carol '@PJL SET LJOBCREDUSERNAME = "carol"' '@PJL SET OVPUSERNAME = "carol"'
only_in_lines gtk-accounting Development '@PJL SET LJOBCREDDEPTID = "Development"' \
  '@PJL SET OVPSECTIONNAME = "Development"'

# The queue's default department; the spooler's user for the user name.
header sales queue-department "$(user_lines "$owner")|$(section_lines Sales)"
header sales ipp-department "$(user_lines "$owner")|$(section_lines Operations)" -o job-account-id=Operations
# The spooler's user beside an IPP department, and job-billing (the billing
# field of GTK and Qt) as the department.
header q spooler-user "$(user_lines "$owner")|$(section_lines Operations)" -o job-account-id=Operations
header q billing "$(user_lines "$owner")|$(section_lines Billing)" -o job-billing=Billing
only_in_lines billing Billing '@PJL SET LJOBCREDDEPTID = "Billing"' '@PJL SET OVPSECTIONNAME = "Billing"'

# --- A secure job without a key: stopped with its reason, nothing printed -
no_key="Secure print needs a Secure Print Key of four digits (0-9), and the job has none. Job not printed."
# refused QUEUE NAME LP-ARGS...
refused() {
  local queue=$1 name=$2 id
  shift 2
  rm -f "$e2e_dir/out/$queue.prn"
  id=$(e2e_submit -d "$queue" -t "$name" "$@" "$QX_SAMPLE")
  e2e_expect_refused "$queue" "$id" "secure job $name without a key" "$no_key"
  ! grep -aF "%!PS" "$e2e_dir/out/$queue.prn" 2>/dev/null || e2e_fail "page content of job $name reached the printer"
  e2e_bounded 10 cancel "$queue-$id" || e2e_fail "cannot cancel the stopped job $name"
}
refused q gtk-secure-no-key -o OVPrintMode=Secure -o OVJobAccount=False -o OVSecureKey=None
e2e_bounded 10 lpadmin -p sales -o OVPrintMode=Secure || e2e_fail "lpadmin -o OVPrintMode=Secure failed"
refused sales queue-secure-no-key

echo "PASS: cupsd text options"
