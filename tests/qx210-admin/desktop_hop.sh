#!/usr/bin/env bash
# The desktop hop: a desktop's own cupsd (CUPS's stock cupsd.conf) with a
# raw IPP queue to the print server's QX210 queue (a private cupsd with the
# stock cupsd.conf as well). Each form of the key that a desktop client
# sends (the PPD's text option as GTK sends it, job-password, our dialog's
# hexadecimal option) arrives, and the server's job is held with it. Both
# schedulers then keep the key and the name; with `privacy on` on both (the
# desktop's queue named with --queue), Bob reads them on neither.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
admin_start_desktop
desktop=$admin_desktop
CUPS_SERVER=$desktop e2e_bounded 10 lpadmin -p fwd -E -v "ipp://127.0.0.1:${e2e_tcp_server#localhost:}/printers/q" \
  -m raw 2>"$e2e_dir/log/lpadmin.err" || { cat "$e2e_dir/log/lpadmin.err" >&2; e2e_fail "lpadmin -p fwd failed"; }

# hop NAME KEY LP-ARGS...: Alice's job on the desktop's fwd completes, and
# its job on the server's q is held with KEY; adds both job ids to
# desktop_jobs and server_jobs.
desktop_jobs=()
server_jobs=()
hop() {
  local name=$1 key=$2 before id state server_id
  shift 2
  before=$(e2e_job_ids q)
  id=$(CUPS_SERVER=$desktop e2e_submit -d fwd -U alice -o OVUserName=Custom.alicename "$@" "$QX_SAMPLE")
  state=$(CUPS_SERVER=$desktop e2e_wait_job "$id" 60 completed aborted canceled processing-stopped)
  [ "$state" = completed ] || e2e_fail "$name: the desktop's job ended $state"
  server_id=$(e2e_new_job_id q "$before" "$name")
  state=$(e2e_wait_job "$server_id" 30 completed aborted canceled processing-stopped)
  [ "$state" = completed ] || e2e_fail "$name: the server's job ended $state"
  e2e_expect_line "$e2e_dir/out/q.prn" '@PJL SET HOLDTYPE = PRIVATE'
  e2e_expect_line "$e2e_dir/out/q.prn" "@PJL SET HOLDKEY = \"$key\""
  desktop_jobs+=("$id")
  server_jobs+=("$server_id")
}

#   name           key   lp options
hop text-option    1111  -o OVSecureKey=Custom.1111
hop job-password   2222  -o job-password=2222
hop hex-option     3333  -o OVPrintMode=Secure -o orvanta.printers.QX210.secureKey=33333333

# expect_bob all|none JOB-INDEX VALUE: whether Bob reads VALUE of that job
# on the desktop and on the server.
expect_bob() {
  admin_expect_reads "$(admin_uri "$desktop" fwd)" "${desktop_jobs[$2]}" bob "$1" "$3"
  admin_expect_reads "$(admin_uri socket q)" "${server_jobs[$2]}" bob "$1" "$3"
}
# The probe: under the stock policy Bob reads them on both (job-password
# is never returned to anyone).
expect_bob all 0 Custom.1111
expect_bob all 2 33333333
expect_bob all 1 Custom.alicename

admin_run privacy on >"$e2e_dir/on.out" 2>&1 || { cat "$e2e_dir/on.out" >&2; e2e_fail "privacy on on the server failed"; }
CUPS_SERVER=$desktop admin_run --queue fwd privacy on >"$e2e_dir/on-desktop.out" 2>&1 ||
  { cat "$e2e_dir/on-desktop.out" >&2; e2e_fail "privacy on on the desktop failed"; }

for index in 0 1 2; do
  for value in Custom.1111 2222 33333333 Custom.alicename; do
    expect_bob none "$index" "$value"
  done
done
admin_expect_reads "$(admin_uri "$desktop" fwd)" "${desktop_jobs[0]}" alice all Custom.1111
admin_expect_reads "$(admin_uri socket q)" "${server_jobs[0]}" alice all Custom.1111

echo "PASS: qx210-admin privacy on both sides of the desktop hop"
