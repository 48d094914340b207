#!/usr/bin/env bash
# Who the owner is, through a private cupsd that runs CUPS's stock
# cupsd.conf with `qx210-admin privacy on`: the scheduler takes the
# requesting-user-name that a request gives, so a local user (nobody) who
# names himself Alice reads her key, and `check` says so. With the reads
# authenticated as check's remedy says (a <Limit Get-Job-Attributes
# Get-Jobs> that requires a valid user), he reads none of it while root
# still reads it, and check finds nothing.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
e2e_bounded 10 lpadmin -p q -o printer-is-shared=false
admin_run privacy on >"$e2e_dir/on.out" 2>&1 || { cat "$e2e_dir/on.out" >&2; e2e_fail "privacy on failed"; }
id=$(e2e_submit -d q -U alice -H indefinite -o OVSecureKey=Custom.4321 -o OVUserName=Custom.alicename "$QX_SAMPLE")
uri=$(admin_uri socket q)
nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

admin_as=("${nobody[@]}")
admin_expect_reads "$uri" "$id" alice all Custom.4321 Custom.alicename
admin_as=()
status=0
admin_run check >"$e2e_dir/check.out" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -F "q: any user who gives a job's owner" "$e2e_dir/check.out" >/dev/null ||
  { cat "$e2e_dir/check.out" >&2; e2e_fail "check did not report the reads that are not authenticated"; }

admin_authenticate_reads

admin_as=("${nobody[@]}")
admin_expect_reads "$uri" "$id" alice none Custom.4321 Custom.alicename
admin_as=()
admin_expect_reads "$uri" "$id" alice all Custom.4321 Custom.alicename
admin_run check >"$e2e_dir/check.out" 2>&1 || { cat "$e2e_dir/check.out" >&2; e2e_fail "check still finds something"; }

echo "PASS: qx210-admin privacy and who the owner is"
