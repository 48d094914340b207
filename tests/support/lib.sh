# shellcheck shell=bash
# Helpers shared by the shell tests (tests/*/*.sh), sourced by each script.
#
# Every test gets its own work directory with a private ServerBin (CUPS's
# own programs plus the tarnfilter under test), its own configuration and,
# when it needs one, its own cupsd on a domain socket inside that directory.
# Nothing outside the work directory is changed; the system's cupsd and
# /etc/cups are never used. Everything is torn down on every exit path:
# success, failure, or SIGTERM from the time limit that CTest's rule puts
# around the script with timeout(1), which signals the whole process group,
# the private cupsd included. Every command that could block has its own
# bounded wait as well.
#
# A test that needs no cupsd takes a scratch folder alone (e2e_scratch).
#
# The CTest rule passes the inputs in the environment:
#   QX_TARNFILTER   the built filter
#   QX_PPD          ppd/QX210.ppd
#   QX_SAMPLE       examples/sample.ps
#   QX_CUPS_WAIT    the cups_wait helper
#   QX_CUPS_SERVERBIN  CUPS's ServerBin (cups-config --serverbin)
#   QX_CUPS_DATADIR    CUPS's DataDir (cups-config --datadir)
# and, for e2e_install_tree, QX_CMAKE and QX_BUILD_DIR.
# Set QX_E2E_KEEP=1 to keep the work directory for a look afterwards.

set -euo pipefail
# Byte semantics for ${#var}, head -c and grep.
export LC_ALL=C

readonly E2E_SKIP=77
# Stream markers for the test scripts.
# shellcheck disable=SC2034
readonly E2E_UEL=$'\033%-12345X'
# shellcheck disable=SC2034
readonly E2E_PJL_ENTER_PS='@PJL ENTER LANGUAGE = POSTSCRIPT'

e2e_dir=""
e2e_cupsd_pid=""
# Other processes a test started (an X server, a session bus), stopped with
# their descendants, by PID, before the cupsd.
e2e_helper_pids=()
# Commands the cleanup runs (eval'd) once the helpers are stopped, for what
# a test changed beyond its processes.
e2e_cleanup_commands=()
# The ServerBin and DataDir that cupsfilter and cupsd use, set by
# e2e_stage_serverbin and e2e_init (e2e_stage_datadir replaces it).
e2e_serverbin=""
e2e_datadir=""

# e2e_bounded SECONDS COMMAND...: COMMAND, ended with SIGTERM after SECONDS.
# --foreground keeps COMMAND in this process group, so that the time limit
# around the whole script reaches it too.
e2e_bounded() {
  timeout --foreground "$@"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_skip() {
  echo "SKIP: $*"
  exit "$E2E_SKIP"
}

e2e_require_inputs() {
  local name
  for name in QX_TARNFILTER QX_PPD QX_SAMPLE QX_CUPS_WAIT QX_CUPS_SERVERBIN QX_CUPS_DATADIR; do
    [ -n "${!name:-}" ] || e2e_fail "$name is not set"
  done
  [ -x "$QX_TARNFILTER" ] || e2e_fail "no filter at $QX_TARNFILTER"
  [ -r "$QX_PPD" ] || e2e_fail "no PPD at $QX_PPD"
}

e2e_require_root() {
  # cupsd runs filters as user lp only when started by root, and accepts
  # only root-owned filters; cupsfilter checks the same ownership.
  [ "$(id -u)" -eq 0 ] || e2e_skip "needs root (cupsd and filter ownership rules)"
}

e2e_cleanup() {
  local status=$?
  # Finish the cleanup even when the time limit strikes now; it is bounded.
  trap '' INT TERM
  trap - EXIT
  e2e_stop_helpers
  local command
  for command in "${e2e_cleanup_commands[@]}"; do
    eval "$command" || true
  done
  e2e_stop_cupsd
  if [ "$status" -ne 0 ] && [ "$status" -ne "$E2E_SKIP" ] && [ -f "$e2e_dir/log/error_log" ]; then
    echo "--- last lines of the private cupsd's error_log ---" >&2
    grep -E '^[EW] |tarnfilter' "$e2e_dir/log/error_log" | tail -n 40 >&2 || true
  fi
  if [ -n "${QX_E2E_KEEP:-}" ]; then
    echo "work directory kept: $e2e_dir" >&2
  elif [ -n "$e2e_dir" ]; then
    rm -rf "$e2e_dir"
  fi
  exit "$status"
}

# Makes the work directory and arms the cleanup, for a test that needs
# neither root nor a cupsd.
e2e_scratch() {
  # In TMPDIR (default /tmp), which must be a short path open to user lp:
  # the cupsd socket lives here (sun_path is 108 bytes) and user lp must be
  # able to reach the spool and the PPD.
  e2e_dir=$(mktemp -d "${TMPDIR:-/tmp}/qxe2e.XXXXXX")
  chmod 0755 "$e2e_dir"
  e2e_datadir=$QX_CUPS_DATADIR
  trap e2e_cleanup EXIT
  trap 'echo "FAIL: stopped by a signal" >&2; exit 1' INT TERM
}

# Makes the work directory and arms the cleanup, for a test that prints
# through CUPS.
e2e_init() {
  e2e_require_inputs
  e2e_require_root
  e2e_scratch
}

# e2e_install_tree ROOT: `cmake --install` of the build tree (QX_CMAKE,
# QX_BUILD_DIR) into the scratch root ROOT.
e2e_install_tree() {
  local root=$1
  e2e_bounded 30 env DESTDIR="$root" "$QX_CMAKE" --install "$QX_BUILD_DIR" >"$e2e_dir/install.log" 2>&1 ||
    { tail -n 20 "$e2e_dir/install.log" >&2; e2e_fail "cmake --install failed"; }
}

# e2e_stage_serverbin [BIN]: builds BIN (default DIR/serverbin) as a
# ServerBin: links to everything in CUPS's ServerBin, except that filter/ is
# a real directory whose tarnfilter is a root-owned 0555 copy of the filter
# under test, or, when BIN/filter/tarnfilter is there already (an unpacked
# package), that file itself. cupsd refuses filters whose file or directory
# is not root-owned or is writable by group or others.
e2e_stage_serverbin() {
  local bin=${1:-$e2e_dir/serverbin} entry
  mkdir -p -m 0755 "$bin/filter"
  for entry in "$QX_CUPS_SERVERBIN"/*; do
    [ "$(basename "$entry")" = filter ] || ln -s "$entry" "$bin/"
  done
  for entry in "$QX_CUPS_SERVERBIN"/filter/*; do
    [ "$(basename "$entry")" = tarnfilter ] || ln -s "$entry" "$bin/filter/"
  done
  [ -e "$bin/filter/tarnfilter" ] || install -m 0555 -o root -g root "$QX_TARNFILTER" "$bin/filter/tarnfilter"
  local mode
  for entry in "$bin" "$bin/filter"; do
    mode=$(stat -c '%a %U' "$entry")
    [ "$mode" = "755 root" ] || e2e_fail "$entry has mode/owner $mode, cupsd wants 755 root"
  done
  e2e_serverbin=$bin
}

# e2e_stage_backend SCHEME PROGRAM: the staged ServerBin's backend/ holds
# only PROGRAM, as a root-owned 0755 copy named SCHEME, for queues with
# device URIs SCHEME:...; a backend that is not 0700 runs as user lp.
e2e_stage_backend() {
  local scheme=$1 program=$2
  rm "$e2e_serverbin/backend"
  mkdir -m 0755 "$e2e_serverbin/backend"
  install -m 0755 -o root -g root "$program" "$e2e_serverbin/backend/$scheme"
}

# e2e_stage_datadir MODELDIR [DATA]: builds DATA (default DIR/datadir) as a
# DataDir: links to everything in CUPS's DataDir but model/, which is
# MODELDIR, so that cups-driverd lists exactly the PPDs there.
e2e_stage_datadir() {
  local modeldir=$1 data=${2:-$e2e_dir/datadir} entry
  mkdir -p -m 0755 "$data"
  for entry in "$QX_CUPS_DATADIR"/*; do
    [ "$(basename "$entry")" = model ] || ln -s "$entry" "$data/"
  done
  ln -s "$modeldir" "$data/model"
  e2e_datadir=$data
}

# Writes DIR/cups-files.conf (used by cupsfilter and cupsd alike) and
# DIR/cupsd.conf: every directory inside DIR, logs never rotated (the tests
# read them whole), file: devices allowed, no authentication, listening
# only on DIR/cups.sock.
e2e_write_config() {
  mkdir -p "$e2e_dir/spool/tmp" "$e2e_dir/cache" "$e2e_dir/state" "$e2e_dir/log"
  cat >"$e2e_dir/cups-files.conf" <<EOF
ServerRoot $e2e_dir
ServerBin $e2e_serverbin
RequestRoot $e2e_dir/spool
TempDir $e2e_dir/spool/tmp
CacheDir $e2e_dir/cache
StateDir $e2e_dir/state
DataDir $e2e_datadir
ErrorLog $e2e_dir/log/error_log
AccessLog $e2e_dir/log/access_log
PageLog $e2e_dir/log/page_log
FileDevice Yes
EOF
  cat >"$e2e_dir/cupsd.conf" <<EOF
LogLevel debug
MaxLogSize 0
Listen $e2e_dir/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
JobKillDelay 10
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
}

# Starts the private cupsd in the foreground of a background job and waits
# until it answers.
e2e_start_cupsd() {
  export CUPS_SERVER="$e2e_dir/cups.sock"
  cupsd -f -c "$e2e_dir/cupsd.conf" -s "$e2e_dir/cups-files.conf" \
    >"$e2e_dir/log/cupsd.out" 2>&1 &
  e2e_cupsd_pid=$!
  for _ in $(seq 100); do
    kill -0 "$e2e_cupsd_pid" 2>/dev/null || {
      cat "$e2e_dir/log/cupsd.out" >&2
      e2e_cupsd_pid=""
      e2e_fail "cupsd exited at start"
    }
    if [ -S "$CUPS_SERVER" ] && e2e_bounded 5 lpstat -r >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "cupsd did not answer within 10s"
}

# A loopback TCP port that nothing listens on now: the kernel's pick for a
# socket bound to port 0.
e2e_free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# e2e_start_cupsd_tcp: e2e_start_cupsd, the private cupsd listening on
# localhost at a free port besides its socket, for clients that reach CUPS
# only over TCP (GTK's print dialog, the CPDB backend). Sets
# e2e_tcp_server to "localhost:PORT". A port taken by someone else between
# the pick and cupsd's bind gets a fresh pick. A restart picks a new port
# too: the old one may have been taken since.
e2e_tcp_server=""
e2e_start_cupsd_tcp() {
  local port
  grep -v '^Listen localhost:' "$e2e_dir/cupsd.conf" >"$e2e_dir/cupsd.conf.socket-only" || true
  for _ in 1 2 3; do
    port=$(e2e_free_port)
    { cat "$e2e_dir/cupsd.conf.socket-only"; echo "Listen localhost:$port"; } >"$e2e_dir/cupsd.conf"
    e2e_start_cupsd
    if CUPS_SERVER=localhost:$port e2e_bounded 5 lpstat -r >/dev/null 2>&1; then
      e2e_tcp_server=localhost:$port
      return 0
    fi
    e2e_stop_cupsd
  done
  e2e_fail "cupsd did not answer on a loopback TCP port"
}

# e2e_stop_pid PID: TERM, then KILL after 5 seconds.
e2e_stop_pid() {
  local pid=$1
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Stops the private cupsd by its PID.
e2e_stop_cupsd() {
  [ -n "$e2e_cupsd_pid" ] || return 0
  local pid=$e2e_cupsd_pid
  e2e_cupsd_pid=""
  e2e_stop_pid "$pid"
}

# e2e_stop_tree PID: PID's descendants, deepest first, then PID (a session
# bus and what it started, say).
e2e_stop_tree() {
  local child
  for child in $(pgrep -P "$1"); do
    e2e_stop_tree "$child"
  done
  e2e_stop_pid "$1"
}

e2e_stop_helpers() {
  local pid
  for pid in "${e2e_helper_pids[@]}"; do
    e2e_stop_tree "$pid"
  done
  e2e_helper_pids=()
}

# e2e_start_xvfb: an X server of its own on the first free display, for
# GTK; exports DISPLAY. Xvfb writes the display number once it accepts
# clients.
e2e_start_xvfb() {
  local number="" pid
  # Made before Xvfb starts, so that the loop below never reads a file that
  # the background job has not opened yet.
  : >"$e2e_dir/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$e2e_dir/display" \
    >"$e2e_dir/log/xvfb.out" 2>&1 &
  pid=$!
  e2e_helper_pids+=("$pid")
  for _ in $(seq 100); do
    number=$(cat "$e2e_dir/display")
    [ -n "$number" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$e2e_dir/log/xvfb.out" >&2; e2e_fail "Xvfb exited at start"; }
    sleep 0.1
  done
  [ -n "$number" ] || e2e_fail "Xvfb did not start within 10s"
  export DISPLAY=":$number"
}

# Adds queue NAME with a file: device at PATH and the PPD under test.
e2e_add_queue() {
  local name=$1 path=$2
  e2e_bounded 10 lpadmin -p "$name" -E -v "file://$path" -P "$QX_PPD" 2>"$e2e_dir/log/lpadmin.err" ||
    { cat "$e2e_dir/log/lpadmin.err" >&2; e2e_fail "lpadmin -p $name failed"; }
}

# e2e_add_model_queue NAME MODEL: lpinfo -m lists MODEL as the QX210's
# PPD, and queue NAME, with a file: device at DIR/out/NAME.prn, is made
# from it with lpadmin -m.
e2e_add_model_queue() {
  local name=$1 model=$2 models
  models=$(e2e_bounded 20 lpinfo -m 2>/dev/null) || e2e_fail "lpinfo -m failed"
  grep -Fx "$model Orvanta QX210" <<<"$models" >/dev/null ||
    { echo "$models" >&2; e2e_fail "lpinfo -m does not list $model"; }
  e2e_bounded 10 lpadmin -p "$name" -E -v "file://$e2e_dir/out/$name.prn" -m "$model" \
    2>"$e2e_dir/log/lpadmin.err" || { cat "$e2e_dir/log/lpadmin.err" >&2; e2e_fail "lpadmin -m $model failed"; }
}

# Sends a job with lp and prints its numeric id.
e2e_submit() {
  local reply
  reply=$(e2e_bounded 10 lp "$@") || e2e_fail "lp $* failed"
  [[ $reply =~ request\ id\ is\ .+-([0-9]+)\ \( ]] || e2e_fail "lp said: $reply"
  echo "${BASH_REMATCH[1]}"
}

# Waits until job ID reaches one of the given states; prints the state.
e2e_wait_job() {
  local id=$1 seconds=$2
  shift 2
  "$QX_CUPS_WAIT" job "$id" "$seconds" "$@" || e2e_fail "job $id did not reach $* within ${seconds}s"
}

e2e_wait_printer() {
  local name=$1 seconds=$2
  shift 2
  "$QX_CUPS_WAIT" printer "$name" "$seconds" "$@" || e2e_fail "printer $name did not reach $* within ${seconds}s"
}

# Printer stream checks. A stream is a file; EXPECTED is given as text with
# real ESC bytes.

# The stream begins with exactly EXPECTED.
e2e_expect_starts_with() {
  local stream=$1 expected=$2 what=$3
  cmp -s <(head -c "${#expected}" "$stream") <(printf '%s' "$expected") || {
    echo "expected the stream to begin with:" >&2
    printf '%s' "$expected" | cat -v >&2
    echo "--- it begins with:" >&2
    head -c "$((${#expected} + 200))" "$stream" | cat -v >&2
    e2e_fail "$what"
  }
}

# The stream ends with exactly EXPECTED.
e2e_expect_ends_with() {
  local stream=$1 expected=$2 what=$3
  cmp -s <(tail -c "${#expected}" "$stream") <(printf '%s' "$expected") || {
    echo "--- the stream ends with:" >&2
    tail -c 120 "$stream" | od -c | tail -n 8 >&2
    e2e_fail "$what"
  }
}

# The stream has LINE as a whole line.
e2e_expect_line() {
  local stream=$1 line=$2
  grep -Fxq -- "$line" "$stream" || e2e_fail "no line '$line' in the stream"
}

e2e_expect_no_line() {
  local stream=$1 line=$2
  ! grep -Fxq -- "$line" "$stream" || e2e_fail "unexpected line '$line' in the stream"
}

# e2e_header JOB-NAME OWNER LINES: the job header the filter writes after
# the Universal Exit Language sequence for a job of that name and owner,
# with LINES ("@PJL SET " lines given without that prefix and separated by
# "|") between the owner and the shipped PPD's other defaults.
e2e_header() {
  local lines="" piece
  local -a pieces
  IFS='|' read -r -a pieces <<<"$3"
  for piece in "${pieces[@]}"; do
    lines+="@PJL SET $piece"$'\n'
  done
  printf '%s' "$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"$1\"
@PJL SET USERNAME = \"$2\"
$lines@PJL SET LDUPLICATEHELDJOBS = DELETE
@PJL SET LCOLORCORRECTION = AUTO
@PJL SET LIMAGEBRIGHTNESS = 0
@PJL SET LIMAGECONTRAST = 0
@PJL SET ECONOMODE = OFF
$E2E_PJL_ENTER_PS
"
}

# e2e_expect_header STREAM JOB-NAME OWNER LINES WHAT: STREAM begins with
# e2e_header's header for JOB-NAME, OWNER and LINES, its last line end
# included.
e2e_expect_header() {
  local expected
  expected="$(e2e_header "$2" "$3" "$4")"$'\n'
  e2e_expect_starts_with "$1" "$expected" "$5"
}

# e2e_prepare_private_cups: work directory, ServerBin, configuration and
# the folder DIR/out for the queues' devices, for a test that adds to the
# configuration before it starts the cupsd.
e2e_prepare_private_cups() {
  e2e_init
  e2e_stage_serverbin
  e2e_write_config
  mkdir -m 0755 "$e2e_dir/out"
}

# e2e_start_private_cups [tcp]: e2e_prepare_private_cups and a running
# private cupsd; with "tcp", listening on loopback TCP too
# (e2e_start_cupsd_tcp).
e2e_start_private_cups() {
  e2e_prepare_private_cups
  if [ "${1:-}" = tcp ]; then
    e2e_start_cupsd_tcp
  else
    e2e_start_cupsd
  fi
}

# e2e_print_to QUEUE NAME LP-ARGS...: prints the sample job on QUEUE (its
# device the file DIR/out/QUEUE.prn), waits for it to complete and keeps
# the printer stream as DIR/NAME.prn.
e2e_print_to() {
  local queue=$1 name=$2 id state
  shift 2
  id=$(e2e_submit -d "$queue" "$@" "$QX_SAMPLE")
  state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
  [ "$state" = completed ] || e2e_fail "job $name ended $state"
  echo "job $name options as the filter got them: $(e2e_logged_options "$id")"
  cp "$e2e_dir/out/$queue.prn" "$e2e_dir/$name.prn"
}

# e2e_print_expecting_header QUEUE NAME JOB-NAME LINES LP-ARGS...: prints
# the sample job titled NAME on QUEUE (see e2e_print_to); its stream begins
# with the header naming JOB-NAME and the sender as its owner, then LINES
# ("@PJL SET " lines, given without that prefix and separated by "|"), then
# the shipped PPD's other defaults.
e2e_print_expecting_header() {
  local queue=$1 name=$2 job_name=$3 lines=$4
  shift 4
  e2e_print_to "$queue" "$name" -t "$name" "$@"
  e2e_expect_header "$e2e_dir/$name.prn" "$job_name" "$(id -un)" "$lines" "job $name"
}

# e2e_ipptool QUEUE TEST-FILE: runs an ipptool test file against QUEUE of
# the private cupsd (ipptool reaches a domain socket through a host name
# that is the socket's path, percent-encoded).
e2e_ipptool() {
  local queue=$1 test_file=$2 host
  host=$(printf '%s' "$e2e_dir/cups.sock" | sed 's|/|%2F|g')
  e2e_bounded 10 ipptool -t "ipp://$host/printers/$queue" "$test_file"
}

# e2e_job_ids QUEUE: the ids of every job QUEUE has had, one a line.
e2e_job_ids() {
  e2e_bounded 10 lpstat -W all -o "$1" | sed -n "s/^$1-\([0-9]*\) .*/\1/p" | sort -n
}

# e2e_new_job_id QUEUE BEFORE WHAT: the one job id that QUEUE has now and
# did not have in BEFORE (an e2e_job_ids list); fails unless there is
# exactly one.
e2e_new_job_id() {
  local new
  new=$(e2e_job_ids "$1" | awk 'NR == FNR { seen[$0]; next } !($0 in seen)' <(echo "$2") -)
  [ "$(wc -w <<<"$new")" -eq 1 ] || e2e_fail "$3 made jobs '$new', not one"
  echo "$new"
}

# The argv[5] (job options) that cupsd logged for job ID.
e2e_logged_options() {
  grep -F "[Job $1] argv[5]=" "$e2e_dir/log/error_log" | head -n 1 | sed 's/.*argv\[5\]=//'
}

# The state message of job ID on QUEUE as `lpstat -l` shows it (its
# job-printer-state-message).
e2e_job_reason() {
  local queue=$1 id=$2
  e2e_bounded 5 lpstat -l -o "$queue" | grep -A 3 -E "^$queue-$id " | sed -n 's/^\tStatus: //p'
}

# e2e_expect_refused QUEUE ID WHAT REASON [SECONDS]: job ID on QUEUE stops
# (within SECONDS, default 30) and shows REASON as its state message.
e2e_expect_refused() {
  local queue=$1 id=$2 what=$3 wanted=$4 state reason
  state=$(e2e_wait_job "$id" "${5:-30}" completed aborted canceled processing-stopped)
  [ "$state" = processing-stopped ] || e2e_fail "$what ended $state, not refused"
  reason=$(e2e_job_reason "$queue" "$id")
  [ "$reason" = "$wanted" ] || e2e_fail "$what shows '$reason', not its reason"
}
