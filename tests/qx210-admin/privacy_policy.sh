#!/usr/bin/env bash
# `qx210-admin privacy on|off` through a private cupsd that runs CUPS's
# stock cupsd.conf (its default policy: JobPrivateAccess default,
# JobPrivateValues default). Alice prints a held secure job and one that
# completes and stays in the job history, with the key and the credentials
# in every spelling a client sends. First Bob, another user, reads them:
# the probe works. After `privacy on` Bob reads none of them, through the
# domain socket and as a remote client over loopback TCP, of either job,
# asked for one job or for all;
# Alice and the administrator still read hers, and the job still prints
# with its key. `on` again changes nothing, `off` gives the administrator's
# file back byte for byte, and an upload the scheduler refuses leaves the
# old file in force and the scheduler running.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
cp "$e2e_dir/cupsd.conf" "$e2e_dir/administrators.conf"

# Every spelling of Alice's key and credentials: the PPD's text options as
# GTK sends them, our dialog's hexadecimal options (4321, alice, Sales,
# alice1), the IPP accounting attributes.
alice_options=(-U alice -o OVPrintMode=Secure -o OVSecureKey=Custom.4321 -o OVUserName=Custom.alicename
  -o OVSectionName=Custom.alicedept -o orvanta.printers.QX210.secureKey=34333231
  -o orvanta.printers.QX210.SecureKey=34333231 -o orvanta.printers.QX210.userName=616C696365
  -o orvanta.printers.QX210.sectionName=53616C6573 -o orvanta.printers.QX210.loginName=616C69636531
  -o job-accounting-user-id=aliceid -o job-account-id=aliceaccount -o job-billing=alicebilling)
secrets=(Custom.4321 Custom.alicename Custom.alicedept 34333231 616C696365 53616C6573 616C69636531
  aliceid aliceaccount alicebilling)

held=$(e2e_submit -d q -H indefinite "${alice_options[@]}" "$QX_SAMPLE")
e2e_wait_job "$held" 10 pending-held >/dev/null
done_job=$(e2e_submit -d q "${alice_options[@]}" "$QX_SAMPLE")
[ "$(e2e_wait_job "$done_job" 30 completed aborted canceled processing-stopped)" = completed ] ||
  e2e_fail "Alice's job did not complete"
e2e_expect_line "$e2e_dir/out/q.prn" '@PJL SET HOLDKEY = "4321"'

# The probe: under the stock policy Bob reads all of it.
for way in socket tcp; do
  for job in "$held" "$done_job" all; do
    admin_expect_reads "$(admin_uri "$way" q)" "$job" bob all "${secrets[@]}"
  done
done

admin_run privacy on >"$e2e_dir/on.out" 2>&1 || { cat "$e2e_dir/on.out" >&2; e2e_fail "privacy on failed"; }
grep -F "restarted with the new cupsd.conf" "$e2e_dir/on.out" >/dev/null || e2e_fail "privacy on did not confirm the restart"
saved=$(sed -n 's/.* is kept in //p' "$e2e_dir/on.out")
cmp -s "$saved" "$e2e_dir/administrators.conf" || e2e_fail "the kept copy is not the file as it was"
[ "$(stat -c %a "$saved")" = 600 ] || e2e_fail "the kept copy has mode $(stat -c %a "$saved")"
# Only added lines.
diff "$e2e_dir/administrators.conf" "$e2e_dir/cupsd.conf" | grep -vE '^[0-9,]+a[0-9,]+$' | grep -v '^> ' &&
  e2e_fail "privacy on changed a line of the administrator's file"

for way in socket tcp; do
  for job in "$held" "$done_job" all; do
    uri=$(admin_uri "$way" q)
    admin_expect_reads "$uri" "$job" bob none "${secrets[@]}" alice
    admin_expect_reads "$uri" "$job" alice all "${secrets[@]}"
    admin_expect_reads "$uri" "$job" root all "${secrets[@]}"
  done
done

# The key still reaches the printer.
e2e_bounded 10 lp -i "$held" -H resume >/dev/null || e2e_fail "cannot release the held job"
[ "$(e2e_wait_job "$held" 30 completed aborted canceled processing-stopped)" = completed ] ||
  e2e_fail "the held job did not complete"
e2e_expect_line "$e2e_dir/out/q.prn" '@PJL SET HOLDKEY = "4321"'

cp "$e2e_dir/cupsd.conf" "$e2e_dir/on.conf"
admin_run privacy on >"$e2e_dir/again.out" 2>&1 || { cat "$e2e_dir/again.out" >&2; e2e_fail "privacy on again failed"; }
cmp -s "$e2e_dir/on.conf" "$e2e_dir/cupsd.conf" || e2e_fail "privacy on again changed the file"
grep -F "nothing to change" "$e2e_dir/again.out" >/dev/null || e2e_fail "privacy on again did not say it changed nothing"

admin_run privacy off >"$e2e_dir/off.out" 2>&1 || { cat "$e2e_dir/off.out" >&2; e2e_fail "privacy off failed"; }
cmp "$e2e_dir/administrators.conf" "$e2e_dir/cupsd.conf" || e2e_fail "privacy off did not give the file back"
admin_expect_reads "$(admin_uri socket q)" "$done_job" bob all "${secrets[@]}"

# An upload the scheduler refuses: it takes no request body larger than
# its MaxRequestSize, which the file with the additions outgrows.
echo "MaxRequestSize $(($(stat -c %s "$e2e_dir/cupsd.conf") + 100))" >>"$e2e_dir/cupsd.conf"
cp "$e2e_dir/cupsd.conf" "$e2e_dir/limited.conf"
e2e_stop_cupsd
e2e_start_cupsd
status=0
admin_run privacy on >"$e2e_dir/refused.out" 2>&1 || status=$?
cat "$e2e_dir/refused.out"
[ "$status" -eq 4 ] || e2e_fail "a refused upload ended with status $status, not 4"
grep -F "the scheduler refused the new cupsd.conf" "$e2e_dir/refused.out" >/dev/null || e2e_fail "no word of the refusal"
grep -F "the old cupsd.conf is in force" "$e2e_dir/refused.out" >/dev/null || e2e_fail "no word of the old file"
cmp "$e2e_dir/limited.conf" "$e2e_dir/cupsd.conf" || e2e_fail "a refused upload changed the file"
e2e_bounded 5 lpstat -r | grep -Fx "scheduler is running" >/dev/null || e2e_fail "the scheduler is not running"
admin_expect_reads "$(admin_uri socket q)" "$done_job" bob all Custom.4321

echo "PASS: qx210-admin privacy through the stock policy"
