#!/usr/bin/env bash
# A load on one private cupsd: parallel submitters send 200 jobs over three
# queues with a mix of options, some of which the filter must refuse. The
# queues' backend (job_store_backend.sh) keeps each job apart, so that a
# job lost, doubled, sent to the wrong queue or given another job's header
# shows. Every accepted job arrives exactly once with its header; every
# refused job stops, showing the reason of its ERROR line, having sent
# nothing; the scheduler and the queues go on.
source "$(dirname "$0")/../support/lib.sh"

readonly submitters=8 jobs_per_submitter=25 queues=(q1 q2 q3)

e2e_init
e2e_stage_serverbin
e2e_stage_backend qxstore "$(dirname "$0")/job_store_backend.sh"
e2e_write_config
e2e_start_cupsd
for queue in "${queues[@]}"; do
  install -d -m 0755 -o lp "$e2e_dir/store/$queue"
  e2e_bounded 10 lpadmin -p "$queue" -E -v "qxstore:$e2e_dir/store/$queue" -P "$QX_PPD" 2>/dev/null ||
    e2e_fail "lpadmin -p $queue failed"
done
owner=$(id -un)

hold_private='HOLD = ON|HOLDTYPE = PRIVATE'
# Each case: name, then the header lines of e2e_header (or "refused"), then
# the lp options.
cases=(
  "plain||"
  "password|$hold_private|HOLDKEY = \"1234\"|-o job-password=1234"
  "ids|LJOBCREDUSERNAME = \"alice\"|OVPUSERNAME = \"alice\"|LJOBCREDDEPTID = \"Sales\"|OVPSECTIONNAME = \"Sales\"|-o job-accounting-user-id=alice -o job-account-id=Sales"
  "text-options|LJOBCREDUSERNAME = \"bob\"|OVPUSERNAME = \"bob\"|$hold_private|HOLDKEY = \"4321\"|-o OVPrintMode=Secure -o OVSecureKey=Custom.4321 -o OVUserName=Custom.bob -o OVJobAccount=False"
  "own-options|LJOBCREDUSERNAME = \"car\"|OVPUSERNAME = \"car\"|HOLD = STORE|HOLDTYPE = PUBLIC|-o OVJobAccount=True -o orvanta.printers.QX210.userName=636172 -o OVPrintMode=Store"
  "hold|HOLD = ON|HOLDTYPE = PUBLIC|-o OVPrintMode=Hold"
  "short-password|refused|-o job-password=123"
  "secure-without-key|refused|-o OVPrintMode=Secure"
  "long-key|refused|-o OVSecureKey=Custom.12345"
  "hashed-password|refused|-o job-password=1234 -o job-password-encryption=md5"
)

# The case's parts: the name is the first field, the options the last, the
# header lines what lies between.
case_name() { echo "${1%%|*}"; }
case_options() { echo "${1##*|}"; }
case_lines() {
  local rest=${1#*|}
  echo "${rest%|*}"
}

# Seconds since the first job was sent, to a hundredth.
elapsed() {
  echo "$(date +%s.%N) $start" | awk '{ printf "%.2f", $1 - $2 }'
}

# submit S: submitter S sends its jobs, one after the other, each to a
# queue and with a case that the job's number picks, and lists them in
# DIR/submitted.S as "ID QUEUE CASE TITLE".
submit() {
  local s=$1 i n entry title id queue
  local -a options
  for ((i = 0; i < jobs_per_submitter; i++)); do
    n=$((s * jobs_per_submitter + i))
    entry=${cases[$(((n + s) % ${#cases[@]}))]}
    title="load-$s-$i"
    read -r -a options <<<"$(case_options "$entry")"
    queue=${queues[$((n % ${#queues[@]}))]}
    id=$(e2e_submit -d "$queue" -t "$title" "${options[@]}" "$QX_SAMPLE")
    echo "$id $queue $(case_name "$entry") $title" >>"$e2e_dir/submitted.$s"
  done
}

start=$(date +%s.%N)
pids=()
for ((s = 0; s < submitters; s++)); do
  submit "$s" &
  pids+=("$!")
done
for pid in "${pids[@]}"; do
  wait "$pid" || e2e_fail "a submitter failed"
done
cat "$e2e_dir"/submitted.* >"$e2e_dir/submitted"
total=$(wc -l <"$e2e_dir/submitted")
[ "$total" -eq $((submitters * jobs_per_submitter)) ] || e2e_fail "$total jobs submitted"
[ "$(cut -d' ' -f1 "$e2e_dir/submitted" | sort -u | wc -l)" -eq "$total" ] || e2e_fail "two jobs got the same id"
submitted_after=$(elapsed)

# case_named NAME: the case called NAME.
case_named() {
  local entry
  for entry in "${cases[@]}"; do
    [ "$(case_name "$entry")" = "$1" ] && { echo "$entry"; return; }
  done
  e2e_fail "no case $1"
}

# Every job ends: its state, by id.
declare -A states
while read -r id _; do
  states[$id]=$(e2e_wait_job "$id" 90 completed aborted canceled processing-stopped)
done <"$e2e_dir/submitted"
ended_after=$(elapsed)
# The ERROR lines of the log, with the quotes that it escapes as they came.
grep '^E ' "$e2e_dir/log/error_log" | sed 's/\\"/"/g' >"$e2e_dir/errors"

accepted=0 refused=0
while read -r id queue name title; do
  entry=$(case_named "$name")
  lines=$(case_lines "$entry")
  state=${states[$id]}
  files=("$e2e_dir"/store/*/job-"$id".*)
  [ -e "${files[0]}" ] || files=()
  if [ "$lines" = refused ]; then
    [ "$state" = processing-stopped ] || e2e_fail "job $id ($name) was not refused: $state"
    # The job shows the reason the filter gave on its ERROR line.
    reason=$(e2e_job_reason "$queue" "$id")
    [ -n "$reason" ] && grep -Fq -- "] [Job $id] $reason" "$e2e_dir/errors" ||
      e2e_fail "job $id ($name) shows '$reason', not the filter's ERROR line"
    for file in "${files[@]}"; do
      [ ! -s "$file" ] || e2e_fail "refused job $id ($name) sent something: $file"
    done
    refused=$((refused + 1))
  else
    [ "$state" = completed ] || e2e_fail "job $id ($name) ended $state"
    [ "${#files[@]}" -eq 1 ] || e2e_fail "job $id ($name) arrived ${#files[@]} times: ${files[*]}"
    [ "$(dirname "${files[0]}")" = "$e2e_dir/store/$queue" ] || e2e_fail "job $id arrived at ${files[0]}, not at $queue"
    e2e_expect_header "${files[0]}" "$title" "$owner" "$lines" "the header of job $id ($name)"
    e2e_expect_ends_with "${files[0]}" "%%EOF
$E2E_UEL" "the end of job $id ($name)"
    accepted=$((accepted + 1))
  fi
done <"$e2e_dir/submitted"

# The scheduler is up, and every queue idle, accepting and printing.
kill -0 "$e2e_cupsd_pid" 2>/dev/null || e2e_fail "cupsd is gone"
e2e_bounded 5 lpstat -r | grep -Fx "scheduler is running" >/dev/null || e2e_fail "the scheduler does not answer"
for queue in "${queues[@]}"; do
  e2e_wait_printer "$queue" 10 idle >/dev/null
  e2e_bounded 5 lpstat -a "$queue" | grep -F "$queue accepting requests" >/dev/null || e2e_fail "$queue no longer accepts jobs"
  id=$(e2e_submit -d "$queue" -t "after-$queue" "$QX_SAMPLE")
  [ "$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)" = completed ] ||
    e2e_fail "$queue does not print after the load"
done

echo "load: $total jobs from $submitters submitters over ${#queues[@]} queues, $accepted printed once each," \
  "$refused refused with their reason shown and nothing sent; all submitted after ${submitted_after}s," \
  "all ended after ${ended_after}s"
echo "PASS: cupsd load"
