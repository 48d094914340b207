#!/usr/bin/env bash
# Twenty jobs that the filter refuses, sent at once through a private
# cupsd: each ends stopped with the filter's reason as its state message
# (lpstat -l, job-printer-state-message), never "Filter failed", which
# cupsd shows when it handles the filter's exit before its ERROR line. The
# filter ends only once cupsd has read the line, so the order holds however
# busy cupsd is. A queue whose PPD is gone stops its job the same way,
# instead of calling the lost job printed.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
readonly jobs=20
not_key="job-password must be four digits (0-9) to serve as the secure print key. Job not printed."

submitters=()
for i in $(seq "$jobs"); do
  e2e_submit -d q -o job-password=12 "$QX_SAMPLE" >"$e2e_dir/id.$i" &
  submitters+=("$!")
done
for pid in "${submitters[@]}"; do
  wait "$pid" || e2e_fail "a submitter failed"
done

wrong=0
for i in $(seq "$jobs"); do
  id=$(cat "$e2e_dir/id.$i")
  state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
  [ "$state" = processing-stopped ] || e2e_fail "refused job $id ended $state"
  reason=$(e2e_job_reason q "$id")
  if [ "$reason" != "$not_key" ]; then
    echo "job $id shows: $reason" >&2
    wrong=$((wrong + 1))
  fi
done
[ "$wrong" -eq 0 ] || e2e_fail "$wrong of $jobs refused jobs do not show their reason"
! grep -aF "%!PS" "$e2e_dir/out/q.prn" 2>/dev/null || e2e_fail "page content of a refused job reached the printer"

e2e_add_queue gone "$e2e_dir/out/gone.prn"
rm "$e2e_dir/ppd/gone.ppd"
id=$(e2e_submit -d gone "$QX_SAMPLE")
e2e_expect_refused gone "$id" "the job of a queue without its PPD" "ppeOpenFile($e2e_dir/ppd/gone.ppd)"
[ ! -s "$e2e_dir/out/gone.prn" ] || e2e_fail "the job without a PPD wrote to the printer"

echo "PASS: cupsd refused reasons"
