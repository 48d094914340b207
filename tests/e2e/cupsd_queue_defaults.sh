#!/usr/bin/env bash
# Which source a setting comes from on queues with defaults set with
# lpadmin -o, through a private cupsd: Qt's bare "Custom" for a text option
# it did not touch takes the queue's default; GTK's "None" takes none; our
# dialog's job is decided by its own options, whatever the queue's
# defaults of the key, the department and job accounting say; a print mode
# that is no choice of the PPD takes the queue's default mode. The queue's
# default key is in the PPD that anyone can read: a job that takes it, and
# our dialog's job whose own key equals it, is refused with the remedy.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
# queue NAME LPADMIN-OPTIONS...: a queue with those defaults.
queue() {
  local name=$1
  shift
  e2e_add_queue "$name" "$e2e_dir/out/$name.prn"
  e2e_bounded 10 lpadmin -p "$name" "$@" || e2e_fail "lpadmin -p $name $* failed"
}
queue names -o OVUserName=Custom.bob -o OVSectionName=Custom.Ops
queue every -o OVJobAccount=True -o OVSectionName=Custom.Ops -o OVSecureKey=Custom.4321
queue held -o OVPrintMode=Hold
owner=$(id -un)

# header QUEUE NAME LINES LP-ARGS...: job NAME on QUEUE, titled NAME, has
# the header with LINES (see e2e_print_expecting_header).
header() {
  local queue=$1 name=$2
  shift 2
  e2e_print_expecting_header "$queue" "$name" "$name" "$@"
}

user_lines() { echo "LJOBCREDUSERNAME = \"$1\"|OVPUSERNAME = \"$1\""; }
section_lines() { echo "LJOBCREDDEPTID = \"$1\"|OVPSECTIONNAME = \"$1\""; }
secure_lines() { echo "HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = \"$1\""; }
hold='HOLD = ON|HOLDTYPE = PUBLIC'

# --- Qt and GTK: a bare Custom is no value, a None is a choice -------------
header names qt-untouched "$(user_lines bob)|$(section_lines Ops)" \
  -o OVUserName=Custom -o OVSectionName=Custom -o OVSecureKey=Custom
header names gtk-none '' -o OVPrintMode=Print -o OVJobAccount=False \
  -o OVUserName=None -o OVSectionName=None -o OVSecureKey=None
# The department switches accounting on; the spooler's user, not the
# queue's bob, stands in for the None user name.
header names gtk-none-user "$(user_lines "$owner")|$(section_lines Dev)" -o OVPrintMode=Print \
  -o OVJobAccount=False -o OVUserName=None -o OVSectionName=Custom.Dev -o OVSecureKey=None
# A job of no dialog takes the queue's defaults: with a key of its own,
# accounting and the department; without one (lp-plain, below) the default
# key too, which refuses it.
header every lp-own-key "$(user_lines "$owner")|$(section_lines Ops)|$(secure_lines 2468)" -o job-password=2468
# GTK's "None" for the key takes no default key, so the job is neither held
# with 4321 nor refused for it; the department GTK shows and sends back is
# the queue's.
header every gtk-none-key "$(user_lines "$owner")|$(section_lines Ops)" -o OVPrintMode=Print \
  -o OVJobAccount=False -o OVUserName=None -o OVSectionName=Custom.Ops -o OVSecureKey=None

# --- Our dialog's jobs: every option the panels send, and nothing else -----
# dialog QUEUE NAME LINES ACCOUNT USER SECTION MODE KEY [LP-ARGS...]: the
# names and the key as hexadecimal text, empty where not typed.
dialog() {
  local queue=$1 name=$2 lines=$3
  header "$queue" "$name" "$lines" -o orvanta.printers.QX210.loginName=Alice -o "OVJobAccount=$4" \
    -o "orvanta.printers.QX210.userName=$5" -o "orvanta.printers.QX210.sectionName=$6" -o "OVPrintMode=$7" \
    -o "orvanta.printers.QX210.secureKey=$8" -o OVDuplicateJob=False "${@:9}"
}
#      queue name                lines                                  account user   section mode  key
dialog every dialog-print        ''                                     False   ''     ''      Print ''
dialog every dialog-unticked     "$hold"                                False   626F62 ''      Hold  ''
dialog every dialog-ticked       "$(user_lines abc)"                    True    616263 ''      Print ''
dialog every dialog-secure       "$(secure_lines 5678)"                 False   ''     ''      Secure 35363738
dialog every dialog-password     "$(secure_lines 1357)"                 False   ''     ''      Secure '' \
  -o job-password=1357
dialog every dialog-text-options "$(user_lines abc)"                    True    616263 ''      Print '' \
  -o OVSectionName=Custom.Dev -o OVSecureKey=Custom.1111 -o job-account-id=Sales

# --- Refused: stopped with their reason, nothing printed -------------------
no_key="Secure print needs a Secure Print Key of four digits (0-9), and the job has none. Job not printed."
public="The Secure Print Key is the queue's default, which anyone who can reach the print server can read, so it \
keeps the job from no one. Type a key of your own; an administrator removes the default with: lpadmin -p every -o \
OVSecureKey=None. Job not printed."
# refused NAME REASON WHAT LP-ARGS...: job NAME on the queue every stops
# with REASON.
refused() {
  local name=$1 wanted=$2 what=$3 id
  shift 3
  rm -f "$e2e_dir/out/every.prn"
  id=$(e2e_submit -d every -t "$name" "$@" "$QX_SAMPLE")
  e2e_expect_refused every "$id" "$what" "$wanted"
  ! grep -aF "%!PS" "$e2e_dir/out/every.prn" 2>/dev/null || e2e_fail "page content of job $name reached the printer"
  e2e_bounded 10 cancel "every-$id" || e2e_fail "cannot cancel the stopped job $name"
}
# Jobs of no dialog that take the default key: plain lp, and Qt's bare
# Custom for the key it did not touch.
refused lp-plain "$public" "the lp job that takes the default key"
refused qt-untouched-key "$public" "Qt's job that takes the default key" \
  -o OVUserName=Custom -o OVSectionName=Custom -o OVSecureKey=Custom
# GTK shows the default key in its entry and sends it back as the job's own.
refused gtk-default-key "$public" "GTK's job that sends the default key back" -o OVPrintMode=Print \
  -o OVJobAccount=False -o OVUserName=None -o OVSectionName=Custom.Ops -o OVSecureKey=Custom.4321
# Our dialog's secure job without a key of its own: the queue's 4321 never
# used, so refused for want of a key.
refused dialog-no-key "$no_key" "our dialog's secure job without a key" \
  -o orvanta.printers.QX210.loginName=Alice -o OVJobAccount=False -o OVPrintMode=Secure \
  -o orvanta.printers.QX210.secureKey=
# Our dialog's secure job whose own key is 4321, as its hexadecimal key or
# as the job-password the print dialog host sends in its place.
refused dialog-default-key "$public" "our dialog's job with the default key typed" \
  -o orvanta.printers.QX210.loginName=Alice -o OVJobAccount=False -o OVPrintMode=Secure \
  -o orvanta.printers.QX210.secureKey=34333231
refused dialog-default-password "$public" "our dialog's job with the default key as its job-password" \
  -o orvanta.printers.QX210.loginName=Alice -o OVJobAccount=False -o OVPrintMode=Secure \
  -o orvanta.printers.QX210.secureKey= -o job-password=4321

# --- A print mode that is no choice of the PPD: the queue's default --------
header held unknown-mode "$hold" -o OVPrintMode=Later
header held dialog-unknown-mode "$hold" -o orvanta.printers.QX210.loginName=Alice -o OVPrintMode=Later

echo "PASS: cupsd queue defaults"
