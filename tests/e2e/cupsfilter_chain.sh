#!/usr/bin/env bash
# cupsfilter runs the QX210 queue's filter chain without a daemon: pstops,
# then tarnfilter from the PPD's cupsFilter2 line (-e), with the built
# filter in a private ServerBin. Checks the printer stream: the PJL prelude
# from the job options, the PostScript that pstops made, passed on
# unchanged but for the rewrites, and the closing UEL.
source "$(dirname "$0")/../support/lib.sh"

e2e_init
e2e_stage_serverbin
e2e_write_config

# run_chain OUT MIME-TYPE CUPSFILTER-ARGS...: the sample job through the
# chain up to MIME-TYPE ("printer/foo" for the printer stream).
run_chain() {
  local out=$1 mime=$2
  shift 2
  e2e_bounded 20 cupsfilter -e -c "$e2e_dir/cups-files.conf" -p "$QX_PPD" -m "$mime" \
    -t "Sample Job" "$@" "$QX_SAMPLE" >"$out" 2>"$out.log" ||
    { tail -n 20 "$out.log" >&2; e2e_fail "cupsfilter -m $mime $* failed"; }
}

# --- Job header from the options, PostScript unchanged ---------------------
# The job name arrives decomposed (e + combining acute) and is written
# precomposed; credentials arrive hex-encoded: 616263 is "abc", 53616C6573
# is "Sales".
decomposed_name=$'Re\xcc\x81sume\xcc\x81'
precomposed_name=$'R\xc3\xa9sum\xc3\xa9'
header_options=(
  -o "com.apple.print.JobInfo.PMJobName='$decomposed_name'"
  -o com.apple.print.JobInfo.PMJobOwner=alice
  -o OVJobAccount=True
  -o orvanta.printers.QX210.userName=616263
  -o orvanta.printers.QX210.sectionName=53616C6573
  -o OVPrintMode=Store
  -o OVDuplicateJob=True
  -o OVBrightness=2
  -o OVContrast=-1
  -o OVEconoMode=True
)
run_chain "$e2e_dir/header.prn" printer/foo "${header_options[@]}"
run_chain "$e2e_dir/header.ps" application/vnd.cups-postscript "${header_options[@]}"

prelude="$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"$precomposed_name\"
@PJL SET USERNAME = \"alice\"
@PJL SET LJOBCREDUSERNAME = \"abc\"
@PJL SET OVPUSERNAME = \"abc\"
@PJL SET LJOBCREDDEPTID = \"Sales\"
@PJL SET OVPSECTIONNAME = \"Sales\"
@PJL SET HOLD = STORE
@PJL SET HOLDTYPE = PUBLIC
@PJL SET LDUPLICATEHELDJOBS = SAVE
@PJL SET LCOLORCORRECTION = AUTO
@PJL SET LIMAGEBRIGHTNESS = 2
@PJL SET LIMAGECONTRAST = -1
@PJL SET ECONOMODE = ON
@PJL SET DENSITY = 1
$E2E_PJL_ENTER_PS
"
# pstops ends its output with a lone Ctrl-D after %%EOF; the filter drops it
# and closes with the UEL instead. Everything in between is pstops' output.
[ "$(tail -c 7 "$e2e_dir/header.ps" | od -An -c | tr -s ' ')" = " % % E O F \n 004" ] ||
  e2e_fail "pstops no longer ends with %%EOF and Ctrl-D; the expectations below assume it does"
{
  printf '%s' "$prelude"
  head -c -1 "$e2e_dir/header.ps"
  printf '%s' "$E2E_UEL"
} >"$e2e_dir/header.expected"
cmp "$e2e_dir/header.expected" "$e2e_dir/header.prn" || {
  diff <(cat -v "$e2e_dir/header.expected") <(cat -v "$e2e_dir/header.prn") | head -n 40 >&2
  e2e_fail "printer stream is not prelude + pstops output + UEL"
}

# --- Collated copies for held jobs, before pstops' copies comment ----------
copies_options=(-n 3 -o com.apple.print.PrintSettings.PMCopies..n.=3)
run_chain "$e2e_dir/hold.prn" printer/foo "${copies_options[@]}" -o OVPrintMode=Hold
e2e_expect_line "$e2e_dir/hold.prn" "@PJL SET HOLD = ON"
e2e_expect_line "$e2e_dir/hold.prn" "@PJL SET HOLDTYPE = PUBLIC"
[ "$(grep -c -Fx '%RBINumCopies: 3' "$e2e_dir/hold.prn")" -eq 1 ] ||
  e2e_fail "expected pstops' one %RBINumCopies: 3 line"
collate_block='%!
%Set collate copies = copy:
<< /CollatedCopies 3 >> setuserparams
%EndUserSetup'
[ "$(grep -B 4 -Fx '%RBINumCopies: 3' "$e2e_dir/hold.prn" | head -n 4)" = "$collate_block" ] || {
  grep -B 6 -Fx '%RBINumCopies: 3' "$e2e_dir/hold.prn" >&2
  e2e_fail "no collated-copies block right before %RBINumCopies: 3"
}
# Printed at once, the same copies get no block.
run_chain "$e2e_dir/print.prn" printer/foo "${copies_options[@]}" -o OVPrintMode=Print
e2e_expect_no_line "$e2e_dir/print.prn" "%Set collate copies = copy:"

# --- N-up border rectangles moved inward ------------------------------------
# Two-up on Letter with the PPD's 12-point margins: pstops scales each page
# by 0.627 and strokes "3.6 3.6 604.8 784.8 ESPrs" around it; the filter
# moves the rectangle 1/0.627 units inward and ends the line with CR LF.
border_options=(-o number-up=2 -o page-border=single)
run_chain "$e2e_dir/border.ps" application/vnd.cups-postscript "${border_options[@]}"
pstops_rects=$(grep -c -Fx '3.6 3.6 604.8 784.8 ESPrs' "$e2e_dir/border.ps" || true)
[ "$pstops_rects" -ge 1 ] || e2e_fail "pstops' border rectangle changed; update the expected numbers"
run_chain "$e2e_dir/border.prn" printer/foo "${border_options[@]}" \
  -o com.apple.print.PrintSettings.PMBorder..b.=true
[ "$(grep -c -Fx $'5.19 5.19 601.61 781.61 ESPrs\r' "$e2e_dir/border.prn" || true)" -eq "$pstops_rects" ] ||
  e2e_fail "not every border rectangle was moved inward with a CR LF line end"
e2e_expect_no_line "$e2e_dir/border.prn" '3.6 3.6 604.8 784.8 ESPrs'
# Without the border option the rectangles pass unchanged.
run_chain "$e2e_dir/noborder.prn" printer/foo "${border_options[@]}"
[ "$(grep -c -Fx '3.6 3.6 604.8 784.8 ESPrs' "$e2e_dir/noborder.prn" || true)" -eq "$pstops_rects" ] ||
  e2e_fail "border rectangles changed although the border option is off"

echo "PASS: cupsfilter chain"
