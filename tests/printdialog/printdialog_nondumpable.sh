#!/usr/bin/env bash
# printdialog holds the secure print key, so it makes itself non-dumpable
# as it starts: no core dump, and no other process of its user may trace it
# or read its memory. The kernel shows a process that is not dumpable by
# giving its /proc/PID files to root; the test runs printdialog, and a
# dumpable program as the guard that the probe works, as another user, and
# looks while each is blocked writing to a pipe that the test reads only
# one line of. A non-dumpable run still names its new settings file through
# /proc/self/fd.
source "$(dirname "$0")/../support/lib.sh"

e2e_require_root
e2e_scratch
user=4242
as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)
mkfifo -m 0666 "$e2e_dir/pipe"

# owner_while_running COMMAND...: the owner of /proc/PID/status of COMMAND,
# run as the user with its standard output into the pipe, once it wrote its
# first line; COMMAND writes more than the pipe holds, so it is still there.
owner_while_running() {
  local pid owner line
  # Run directly, not through a function, so that $! is the program itself.
  "${as_user[@]}" "$@" >"$e2e_dir/pipe" &
  pid=$!
  exec 4<"$e2e_dir/pipe"
  read -r -t 10 -u 4 line || { kill -KILL "$pid" 2>/dev/null; e2e_fail "$1 wrote nothing"; }
  owner=$(stat -c %u "/proc/$pid/status")
  exec 4<&-
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$owner"
}

[ "$(owner_while_running yes)" = "$user" ] || e2e_fail "the probe does not see a dumpable process as its user's"
shows=()
for _ in $(seq 400); do
  shows+=(--show)
done
owner=$(owner_while_running "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" "${shows[@]}")
[ "$owner" = 0 ] || e2e_fail "printdialog is dumpable: its /proc files belong to user $owner"

mkdir "$e2e_dir/home"
chown "$user:$user" "$e2e_dir/home"
"${as_user[@]}" "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$e2e_dir/home/settings.plist" \
  --choose OVPrintMode=Hold || e2e_fail "a non-dumpable run did not save its settings"
grep -qF '<string>Hold</string>' "$e2e_dir/home/settings.plist" || e2e_fail "the saved settings do not hold Hold"
[ "$(ls -A "$e2e_dir/home")" = settings.plist ] || e2e_fail "the folder holds: $(ls -A "$e2e_dir/home")"
echo "PASS: printdialog is not dumpable"
