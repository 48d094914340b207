#!/usr/bin/env bash
# A CPDB client: Debian's print_frontend, on a session bus of its own
# (dbus-run-session starts the CUPS backend of CPDB on demand), prints
# through a private cupsd that also listens on loopback TCP, with the IPP
# job attributes for secure print and job accounting set as the frontend's
# settings. They reach the filter unchanged and become the job header's
# lines; a job-password of three digits is refused and prints nothing.
source "$(dirname "$0")/../support/lib.sh"

e2e_require_root
command -v print_frontend >/dev/null || e2e_skip "needs print_frontend (libcpdb-libs-tools)"
command -v dbus-run-session >/dev/null || e2e_skip "needs dbus-run-session (dbus)"
[ -x /usr/lib/print-backends/cups ] || e2e_skip "needs CPDB's CUPS backend (cpdb-backend-cups)"

e2e_start_private_cups tcp
e2e_add_queue q "$e2e_dir/out/q.prn"
owner=$(id -un)

# cpdb-libs keeps the frontend's settings, the job-password among them, in
# ~/.CPD-print-settings of the user's passwd entry (not $HOME), reads them
# at the start and writes them as it prints. The test moves such a file aside
# and puts it back at the end, so that it starts without settings and
# leaves none of its own.
settings="$(getent passwd "$(id -u)" | cut -d: -f6)/.CPD-print-settings"
if [ -e "$settings" ]; then
  mv "$settings" "$e2e_dir/CPD-print-settings.saved"
  e2e_cleanup_commands+=('mv -f "$e2e_dir/CPD-print-settings.saved" "$settings"')
else
  e2e_cleanup_commands+=('rm -f "$settings"')
fi

# The frontend reads one command a line and answers on both outputs,
# without a line end after its prompt. At the end of its input it would prompt for ever: it is always told to
# stop, and the cleanup stops it with its bus otherwise. The CPDB backend
# lists the queues of the CUPS server named by CUPS_SERVER, which must be
# the host in the queue's URI: localhost.
mkdir -p "$e2e_dir/home"
# The backend is on the bus before the frontend starts: started by the
# frontend's first call instead, it can miss the frontend's request for the
# printer list, which then never comes.
readonly backend_up='dbus-send --session --print-reply --dest=org.openprinting.Backend.CUPS / org.freedesktop.DBus.Peer.Ping'
coproc frontend {
  exec env HOME="$e2e_dir/home" XDG_CONFIG_HOME="$e2e_dir/home/.config" CUPS_SERVER="$e2e_tcp_server" \
    stdbuf -oL dbus-run-session -- sh -c "$backend_up >/dev/null && exec print_frontend" 2>&1
}
# Bash forgets frontend_PID once the frontend is gone.
frontend_pid=$frontend_PID
e2e_helper_pids+=("$frontend_pid")
exec {to_frontend}>&"${frontend[1]}" {from_frontend}<&"${frontend[0]}"
transcript=$e2e_dir/frontend.out

# say COMMAND...: one command to the frontend.
say() {
  echo ">>> $*" >>"$transcript"
  printf '%s\n' "$*" >&"$to_frontend"
}

# await PATTERN SECONDS: reads the frontend's output until a line matches
# the extended regular expression PATTERN, and keeps that line in heard;
# fails after SECONDS.
heard=""
await() {
  local pattern=$1 deadline=$((SECONDS + $2)) line
  while [ "$SECONDS" -lt "$deadline" ]; do
    IFS= read -r -t "$((deadline - SECONDS))" -u "$from_frontend" line || break
    printf '%s\n' "$line" >>"$transcript"
    [[ $line =~ $pattern ]] && { heard=$line; return 0; }
  done
  return 1
}

expect() {
  await "$@" && return 0
  cat "$transcript" >&2
  e2e_fail "print_frontend did not say /$1/ within $2s"
}

# print_file NAME: the frontend prints the sample as DIR/NAME.ps on q with
# its current settings; prints the new job's id.
print_file() {
  local name=$1 before
  cp "$QX_SAMPLE" "$e2e_dir/$name.ps" || e2e_fail "no sample to print"
  before=$(e2e_job_ids q)
  say print-file "$e2e_dir/$name.ps" q CUPS
  expect 'File printed successfully|Error printing file' 30
  [[ $heard =~ successfully ]] || { cat "$transcript" >&2; e2e_fail "print_frontend could not print $name"; }
  e2e_new_job_id q "$before" "print-file $name"
}

# The job's title as the spooler passed it to the filter.
logged_title() {
  grep -F "[Job $1] argv[3]=" "$e2e_dir/log/error_log" | head -n 1 | sed 's/.*argv\[3\]="//; s/"$//'
}

# Should the list still not come, the test asks again, as a person would.
listed=""
for _ in 1 2 3 4; do
  await 'name : q$' 5 && { listed=yes; break; }
  say refresh
done
[ -n "$listed" ] || { cat "$transcript" >&2; e2e_fail "print_frontend did not list queue q"; }
alice_sales='LJOBCREDUSERNAME = "alice"|OVPUSERNAME = "alice"|LJOBCREDDEPTID = "Sales"|OVPSECTIONNAME = "Sales"'

# --- job-password and the accounting ids: held, with the credentials ------
say add-setting job-password 1234 q CUPS
say add-setting job-account-id Sales q CUPS
say add-setting job-accounting-user-id alice q CUPS
expect 'job-accounting-user-id : alice$' 10
id=$(print_file cpdb-secure)
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "job cpdb-secure ended $state"
echo "job cpdb-secure options as the filter got them: $(e2e_logged_options "$id")"
e2e_logged_options "$id" | grep -F 'job-password=1234 job-account-id=Sales job-accounting-user-id=alice' >/dev/null ||
  e2e_fail "the frontend's settings did not reach the job as IPP attributes"
e2e_expect_header "$e2e_dir/out/q.prn" "$(logged_title "$id")" "$owner" \
  "$alice_sales|HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = \"1234\"" "the header of job cpdb-secure"
e2e_expect_ends_with "$e2e_dir/out/q.prn" "$E2E_UEL" "the end of job cpdb-secure"

# --- A job-password of three digits: refused, nothing printed --------------
rm -f "$e2e_dir/out/q.prn"
say add-setting job-password 123 q CUPS
expect 'job-password : 123$' 10
id=$(print_file cpdb-short-password)
e2e_expect_refused q "$id" "job cpdb-short-password" \
  "job-password must be four digits (0-9) to serve as the Secure Print Key. Job not printed."
[ ! -s "$e2e_dir/out/q.prn" ] || e2e_fail "job cpdb-short-password sent something to the printer"

# --- The frontend stops when told, and its bus with it ---------------------
say stop
for _ in $(seq 100); do
  kill -0 "$frontend_pid" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$frontend_pid" 2>/dev/null || e2e_fail "print_frontend did not stop within 10s"
e2e_wait_printer q 10 idle >/dev/null
echo "PASS: CPDB frontend"
