#!/usr/bin/env bash
# `qx210-admin check` against a private cupsd that starts from CUPS's stock
# cupsd.conf: a table of configurations, each with the findings it must
# report (one line each, with its remedy) and the exit status.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/stock_cupsd.sh"

[ -x "${QX_QX210_ADMIN:-}" ] || e2e_fail "no qx210-admin at QX_QX210_ADMIN"
admin_start_stock_cups

# row NAME STATUS FINDINGS [ARGS...]: check (with ARGS before it) ends with
# STATUS and prints exactly the lines that begin with FINDINGS (separated
# by "|", in order; "" for none), each with its remedy.
row() {
  local name=$1 wanted_status=$2 wanted=$3 status=0 line index=0
  local -a prefixes=()
  shift 3
  [ -z "$wanted" ] || IFS='|' read -r -a prefixes <<<"$wanted"
  admin_run "$@" check >"$e2e_dir/check.out" 2>&1 || status=$?
  [ "$status" -eq "$wanted_status" ] || { cat "$e2e_dir/check.out" >&2; e2e_fail "$name: check ended $status, not $wanted_status"; }
  [ "$wanted_status" -eq 1 ] || return 0
  while IFS= read -r line; do
    [ "$index" -lt "${#prefixes[@]}" ] && [[ $line == "${prefixes[$index]}"* ]] && [[ $line == *" Remedy: "* ]] ||
      { cat "$e2e_dir/check.out" >&2; e2e_fail "$name: unexpected finding '$line'"; }
    index=$((index + 1))
  done <"$e2e_dir/check.out"
  [ "$index" -eq "${#prefixes[@]}" ] || { cat "$e2e_dir/check.out" >&2; e2e_fail "$name: findings missing"; }
}

# restart_with LINE: the administrator adds LINE to cupsd.conf and restarts.
restart_with() {
  echo "$1" >>"$e2e_dir/cupsd.conf"
  e2e_stop_cupsd
  e2e_start_cupsd
}

expect_said() {
  grep -F -- "$1" "$e2e_dir/check.out" >/dev/null || { cat "$e2e_dir/check.out" >&2; e2e_fail "check did not say '$1'"; }
}

exposed='q: other users read these job attributes'
unauthenticated="q: any user who gives a job's owner"
debug_history='scheduler: LogDebugHistory 200'

#   name              status findings
e2e_bounded 10 lpadmin -p fwd -E -v "file://$e2e_dir/out/fwd.prn" -o printer-is-shared=false ||
  e2e_fail "lpadmin -p fwd failed"
row no-qx210-queue     0 ''
expect_said "has no QX210 queue"
row forwarding-queue   1 "fwd: other users read|fwd: any user who gives|$debug_history" --queue fwd
row unknown-queue      3 '' --queue nosuch
e2e_bounded 10 lpadmin -x fwd

e2e_add_queue q "$e2e_dir/out/q.prn"
row stock-shared       1 "$exposed|$unauthenticated|q: it is shared|$debug_history"
e2e_bounded 10 lpadmin -p q -o printer-is-shared=false
row stock              1 "$exposed|$unauthenticated|$debug_history"
admin_run privacy on >/dev/null
row privacy-on         1 "$unauthenticated"
admin_authenticate_reads
row reads-authenticated 0 ''
expect_said "nothing found"
e2e_bounded 10 lpadmin -p q -o OVSecureKey=Custom.1234 2>/dev/null
row key-default        1 "q: a secure print key is its default"
e2e_bounded 10 lpadmin -p q -o OVSecureKey=None 2>/dev/null
row key-removed        0 ''
restart_with "LogLevel debug"
row debug-log          1 "scheduler: LogLevel debug"
restart_with "LogLevel warn"
restart_with "LogDebugHistory 20"
row debug-history      1 "scheduler: LogDebugHistory 20"
admin_run privacy off >/dev/null
row privacy-off        1 "$exposed|scheduler: LogDebugHistory 20"

# Who cannot read the scheduler's configuration learns nothing.
status=0
e2e_bounded 20 setpriv --reuid=nobody --regid=nogroup --clear-groups "$QX_QX210_ADMIN" check \
  >"$e2e_dir/check.out" 2>&1 || status=$?
[ "$status" -eq 3 ] || { cat "$e2e_dir/check.out" >&2; e2e_fail "check as nobody ended $status, not 3"; }
expect_said "did not give its cupsd.conf"
status=0
CUPS_SERVER=$e2e_dir/no.sock admin_run check >"$e2e_dir/check.out" 2>&1 || status=$?
[ "$status" -eq 3 ] || { cat "$e2e_dir/check.out" >&2; e2e_fail "check without a scheduler ended $status, not 3"; }
expect_said "does not answer"

echo "PASS: qx210-admin check"
