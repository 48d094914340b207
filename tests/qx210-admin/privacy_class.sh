#!/usr/bin/env bash
# A class of QX210 queues with a policy of its own, through a private cupsd
# that runs CUPS's stock cupsd.conf: a job sent to the class is read under
# the class's policy, not its member's. Bob reads Alice's key and names
# there; `check` names the class; after `privacy on` he reads none of them
# while Alice still reads hers, check no longer finds them, and `privacy
# off` gives the file back.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
cat >>"$e2e_dir/cupsd.conf" <<'EOF_POLICY'
<Policy office>
  JobPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF_POLICY
e2e_stop_cupsd
e2e_start_cupsd
cp "$e2e_dir/cupsd.conf" "$e2e_dir/administrators.conf"
for step in "lpadmin -p q -c team" "lpadmin -p team -o printer-op-policy=office -o printer-is-shared=false" \
  "cupsenable team" "cupsaccept team"; do
  read -r -a command <<<"$step"
  e2e_bounded 10 "${command[@]}" 2>"$e2e_dir/log/class.err" ||
    { cat "$e2e_dir/log/class.err" >&2; e2e_fail "$step failed"; }
done
e2e_bounded 10 lpadmin -p q -o printer-is-shared=false

secrets=(Custom.4321 Custom.alicename 34333231)
id=$(e2e_submit -d team -U alice -H indefinite -o OVPrintMode=Secure -o OVSecureKey=Custom.4321 \
  -o OVUserName=Custom.alicename -o orvanta.printers.QX210.secureKey=34333231 "$QX_SAMPLE")
e2e_wait_job "$id" 10 pending-held >/dev/null
uri=$(admin_uri socket team)
admin_expect_reads "$uri" "$id" bob all "${secrets[@]}"

status=0
admin_run check >"$e2e_dir/check.out" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -F "team: other users read these job attributes" "$e2e_dir/check.out" >/dev/null ||
  { cat "$e2e_dir/check.out" >&2; e2e_fail "check did not name the class's policy"; }

admin_run privacy on >"$e2e_dir/on.out" 2>&1 || { cat "$e2e_dir/on.out" >&2; e2e_fail "privacy on failed"; }
admin_expect_reads "$uri" "$id" bob none "${secrets[@]}" alice
admin_expect_reads "$uri" "$id" alice all "${secrets[@]}"
admin_run check >"$e2e_dir/check.out" 2>&1 || true
! grep -F "other users read" "$e2e_dir/check.out" >/dev/null ||
  { cat "$e2e_dir/check.out" >&2; e2e_fail "check still finds readable attributes after privacy on"; }

admin_run privacy off >"$e2e_dir/off.out" 2>&1 || { cat "$e2e_dir/off.out" >&2; e2e_fail "privacy off failed"; }
cmp "$e2e_dir/administrators.conf" "$e2e_dir/cupsd.conf" || e2e_fail "privacy off did not give the file back"

echo "PASS: qx210-admin privacy for a class"
