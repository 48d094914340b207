#!/usr/bin/env bash
# The error log of a private cupsd that runs CUPS's stock cupsd.conf
# (LogLevel warn): a job the filter refuses makes the scheduler write the
# job's buffered debug lines, its options among them, into error_log. So
# the key and the names are there without `privacy on` (the guard) and
# nowhere in the log with it.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups
e2e_add_queue q "$e2e_dir/out/q.prn"

# A five-digit key cannot be the secure print key: the filter refuses the job.
secrets=(98765 alicename alicedept alicebilling)
# refused_job_log: the lines of error_log that a refused job of Alice's adds.
refused_job_log() {
  local before=0 id
  [ -f "$e2e_dir/log/error_log" ] && before=$(wc -l <"$e2e_dir/log/error_log")
  id=$(e2e_submit -d q -U alice -o OVSecureKey=Custom.98765 -o OVUserName=Custom.alicename \
    -o OVSectionName=Custom.alicedept -o job-billing=alicebilling "$QX_SAMPLE")
  e2e_expect_refused q "$id" "Alice's job" \
    "The Secure Print Key must be four digits (0-9). Job not printed."
  tail -n +"$((before + 1))" "$e2e_dir/log/error_log"
}

refused_job_log >"$e2e_dir/without.log"
for secret in "${secrets[@]}"; do
  grep -F -- "$secret" "$e2e_dir/without.log" >/dev/null ||
    { cat "$e2e_dir/without.log" >&2; e2e_fail "the guard: '$secret' is not in the error_log without privacy on"; }
done

admin_run privacy on >"$e2e_dir/on.out" 2>&1 || { cat "$e2e_dir/on.out" >&2; e2e_fail "privacy on failed"; }
refused_job_log >"$e2e_dir/with.log"
grep -F "[Job " "$e2e_dir/with.log" >/dev/null || e2e_fail "the refused job left no line in error_log"
for secret in "${secrets[@]}"; do
  ! grep -F -- "$secret" "$e2e_dir/with.log" || e2e_fail "'$secret' is in the error_log with privacy on"
done

echo "PASS: qx210-admin privacy keeps the key out of the error log"
