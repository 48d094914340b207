#!/usr/bin/env bash
# Twenty jobs that the filter refuses, sent at once through a private
# cupsd: each ends stopped with the filter's reason as its state message
# (lpstat -l, job-printer-state-message), never "Filter failed", which
# cupsd shows when it handles the filter's exit before its ERROR line. The
# filter ends only once cupsd has read the line, so the order holds however
# busy cupsd is. The queue's own state message, which every user sees, does
# not keep one user's reason. A job in Japanese gets its reason in
# Japanese. A key set as the queue's default is refused with the command
# that removes it, and once removed the queue prints. A queue whose PPD is
# gone stops its job the same way, instead of calling the lost job printed.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
e2e_add_queue q "$e2e_dir/out/q.prn"
readonly jobs=20
not_key="job-password must be four digits (0-9) to serve as the Secure Print Key. Job not printed."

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

# printer_message QUEUE: the queue's printer-state-message.
printer_message() {
  cat >"$e2e_dir/printer-message.test" <<'EOF_TEST'
{
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes printer-state-message
  STATUS successful-ok
  DISPLAY printer-state-message
}
EOF_TEST
  e2e_ipptool "$1" "$e2e_dir/printer-message.test" | sed -n 's/^ *printer-state-message ([a-zA-Z]*) = //p'
}
message=$(printer_message q)
[ -z "$message" ] || e2e_fail "the queue shows a refused job's reason to everyone: '$message'"

# --- The job's language: a Japanese client's job ---------------------------
cat >"$e2e_dir/japanese.test" <<EOF_TEST
{
  OPERATION Print-Job
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language ja-jp
  ATTR uri printer-uri \$uri
  ATTR name requesting-user-name $(id -un)
  ATTR mimeMediaType document-format application/postscript
  GROUP job-attributes-tag
  ATTR octetString job-password 12
  FILE $QX_SAMPLE
  STATUS successful-ok
  DISPLAY job-id
}
EOF_TEST
id=$(e2e_ipptool q "$e2e_dir/japanese.test" | sed -n 's/^ *job-id (integer) = //p')
[ -n "$id" ] || e2e_fail "ipptool did not print the Japanese job"
e2e_expect_refused q "$id" "the Japanese job" \
  "job-password を暗証番号として使うには、4桁の数字（0-9）でなければなりません。ジョブは印刷されていません。"

# --- A key set as the queue's default is no secret -------------------------
e2e_add_queue k "$e2e_dir/out/k.prn"
e2e_bounded 10 lpadmin -p k -o OVSecureKey=Custom.1234 || e2e_fail "lpadmin -o OVSecureKey=Custom.1234 failed"
public="The Secure Print Key is the queue's default, which anyone who can reach the print server can read, so it \
keeps the job from no one. Type a key of your own; an administrator removes the default with: lpadmin -p k -o \
OVSecureKey=None. Job not printed."
id=$(e2e_submit -d k "$QX_SAMPLE")
e2e_expect_refused k "$id" "the job that takes the default key" "$public"
# GTK sends the default it shows back as the job's own key.
id=$(e2e_submit -d k -o OVPrintMode=Print -o OVSecureKey=Custom.1234 "$QX_SAMPLE")
e2e_expect_refused k "$id" "the job that sends the default key back" "$public"
id=$(e2e_submit -d k -o OVSecureKey=Custom.5678 "$QX_SAMPLE")
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "the job with a key of its own ended $state"
e2e_expect_line "$e2e_dir/out/k.prn" '@PJL SET HOLDKEY = "5678"' "the job with a key of its own"
# The reason's own remedy.
e2e_bounded 10 lpadmin -p k -o OVSecureKey=None || e2e_fail "lpadmin -o OVSecureKey=None failed"
id=$(e2e_submit -d k "$QX_SAMPLE")
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "the job after the default key was removed ended $state"

e2e_add_queue gone "$e2e_dir/out/gone.prn"
rm "$e2e_dir/ppd/gone.ppd"
id=$(e2e_submit -d gone "$QX_SAMPLE")
e2e_expect_refused gone "$id" "the job of a queue without its PPD" "ppeOpenFile($e2e_dir/ppd/gone.ppd)"
[ ! -s "$e2e_dir/out/gone.prn" ] || e2e_fail "the job without a PPD wrote to the printer"

echo "PASS: cupsd refused reasons"
