#!/usr/bin/env bash
# A private cupsd prints to a file: queue with the QX210 PPD: jobs sent with
# lp reach tarnfilter after pstops, and the file holds the printer stream.
# lp sends "True" and "False" as IPP booleans, which reach the filter as a
# bare option name or the name after "no"; the header must read them so.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
# The spooler's user argument: who sends the jobs.
owner=$(id -un)

# expect_stream NAME PRELUDE: the stream is PRELUDE, the PostScript from
# pstops, and the closing UEL right after %%EOF.
expect_stream() {
  local stream="$e2e_dir/$1.prn" prelude=$2
  e2e_expect_starts_with "$stream" "$prelude%!PS-Adobe-3.0
" "job $1: PJL prelude"
  e2e_expect_line "$stream" "(QX210 sample job) 72 700 qxline"
  e2e_expect_line "$stream" "%%Page: 2 2"
  e2e_expect_ends_with "$stream" "%%EOF
$E2E_UEL" "job $1: %%EOF then the closing UEL"
}

# Secure print with job accounting: 616263 is "abc", 31323334 is "1234".
e2e_print_to q secure \
  -o OVJobAccount=True \
  -o orvanta.printers.QX210.userName=616263 \
  -o OVPrintMode=Secure \
  -o orvanta.printers.QX210.secureKey=31323334 \
  -o OVDuplicateJob=True \
  -o OVEconoMode=True \
  -o "com.apple.print.JobInfo.PMJobName='My Job'" \
  -t "My Job"
expect_stream secure "$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"My Job\"
@PJL SET USERNAME = \"$owner\"
@PJL SET LJOBCREDUSERNAME = \"abc\"
@PJL SET OVPUSERNAME = \"abc\"
@PJL SET HOLD = ON
@PJL SET HOLDTYPE = PRIVATE
@PJL SET HOLDKEY = \"1234\"
@PJL SET LDUPLICATEHELDJOBS = SAVE
@PJL SET LCOLORCORRECTION = AUTO
@PJL SET LIMAGEBRIGHTNESS = 0
@PJL SET LIMAGECONTRAST = 0
@PJL SET ECONOMODE = ON
@PJL SET DENSITY = 1
$E2E_PJL_ENTER_PS
"

# The same names switched off: no credentials although a user name is
# there, duplicates deleted, printed at once, toner saving off. The job
# name and owner come from the spooler's title and user.
e2e_print_to q plain \
  -o OVJobAccount=False \
  -o orvanta.printers.QX210.userName=616263 \
  -o OVPrintMode=Print \
  -o OVDuplicateJob=False \
  -o OVEconoMode=False \
  -t "Plain Job"
expect_stream plain "$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"Plain Job\"
@PJL SET USERNAME = \"$owner\"
@PJL SET LDUPLICATEHELDJOBS = DELETE
@PJL SET LCOLORCORRECTION = AUTO
@PJL SET LIMAGEBRIGHTNESS = 0
@PJL SET LIMAGECONTRAST = 0
@PJL SET ECONOMODE = OFF
$E2E_PJL_ENTER_PS
"

e2e_wait_printer q 10 idle >/dev/null
echo "PASS: cupsd jobs"
