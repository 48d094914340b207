# shellcheck shell=bash
# The qx210-admin suite's own helpers, sourced after tests/support/lib.sh:
# a private cupsd that runs CUPS's stock configuration, and the probes of
# what another user reads of a job.

# admin_stock_conf SOCKET: CUPS's stock cupsd.conf
# (/usr/share/cups/cupsd.conf.default) as its text, changed only in its
# socket (SOCKET) and its browsing (off); e2e_start_cupsd_tcp adds its line
# "Listen localhost:PORT" for the stock "Listen localhost:631".
admin_stock_conf() {
  local socket=$1
  cat <<EOF
#
# Configuration file for the CUPS scheduler.  See "man cupsd.conf" for a
# complete description of this file.
#

# Log general information in error_log - change "warn" to "debug"
# for troubleshooting...
LogLevel warn
PageLogFormat

# Specifies the maximum size of the log files before they are rotated.  The value "0" disables log rotation.
MaxLogSize 0

# Default error policy for printers
ErrorPolicy retry-job

# Only listen for connections from the local machine.
Listen $socket

# Show shared printers on the local network.
Browsing No

# Default authentication type, when authentication is required...
DefaultAuthType Basic

# Web interface setting...
WebInterface Yes

# Timeout after cupsd exits if idle (applied only if cupsd runs on-demand - with -l)
IdleExitTimeout 60

# Restrict access to the server...
<Location />
  Order allow,deny
</Location>

# Restrict access to the admin pages...
<Location /admin>
  Order allow,deny
</Location>

# Restrict access to configuration files...
<Location /admin/conf>
  AuthType Default
  Require user @SYSTEM
  Order allow,deny
</Location>

# Restrict access to log files...
<Location /admin/log>
  AuthType Default
  Require user @SYSTEM
  Order allow,deny
</Location>

# Set the default printer/job policies...
<Policy default>
  # Job/subscription privacy...
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default

  # Job-related operations must be done by the owner or an administrator...
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>

  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  <Limit CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  # All administration operations require an administrator to authenticate...
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # All printer operations require a printer operator to authenticate...
  <Limit Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # Only the owner or an administrator can cancel or authenticate a job...
  <Limit Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  <Limit All>
    Order deny,allow
  </Limit>
</Policy>

# Set the authenticated printer/job policies...
<Policy authenticated>
  # Job/subscription privacy...
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default

  # Job-related operations must be done by the owner or an administrator...
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    AuthType Default
    Order deny,allow
  </Limit>

  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  # All administration operations require an administrator to authenticate...
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # All printer operations require a printer operator to authenticate...
  <Limit Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # Only the owner or an administrator can cancel or authenticate a job...
  <Limit Cancel-Job CUPS-Authenticate-Job>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  <Limit All>
    Order deny,allow
  </Limit>
</Policy>

# Set the kerberized printer/job policies...
<Policy kerberos>
  # Job/subscription privacy...
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default

  # Job-related operations must be done by the owner or an administrator...
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    AuthType Negotiate
    Order deny,allow
  </Limit>

  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>
    AuthType Negotiate
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  # All administration operations require an administrator to authenticate...
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # All printer operations require a printer operator to authenticate...
  <Limit Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>

  # Only the owner or an administrator can cancel or authenticate a job...
  <Limit Cancel-Job CUPS-Authenticate-Job>
    AuthType Negotiate
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>

  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# admin_start_stock_cups: the work directory, a ServerBin and the private
# paths of lib.sh's cups-files.conf, and a cupsd that runs the stock
# cupsd.conf on DIR/cups.sock and on a free loopback TCP port (its server
# name in e2e_tcp_server, "localhost:PORT").
admin_start_stock_cups() {
  e2e_init
  e2e_stage_serverbin
  e2e_write_config
  mkdir -m 0755 "$e2e_dir/out"
  admin_stock_conf "$e2e_dir/cups.sock" >"$e2e_dir/cupsd.conf"
  e2e_start_cupsd_tcp
  admin_expect_stock_conf
}

# admin_uri socket|tcp|SOCKET QUEUE: QUEUE's IPP URI on the private cupsd,
# through its domain socket or as a remote client over loopback TCP; or on
# the cupsd of domain socket SOCKET. A domain socket is reached through a
# host name that is its path, percent-encoded, as ipptool takes it.
admin_uri() {
  local host
  case $1 in
    socket) host=$(printf '%s' "$e2e_dir/cups.sock" | sed 's|/|%2F|g') ;;
    tcp) host=$e2e_tcp_server ;;
    *) host=$(printf '%s' "$1" | sed 's|/|%2F|g') ;;
  esac
  echo "ipp://$host/printers/$2"
}

# admin_job_attributes URI JOB USER: every attribute of job JOB (or, for
# JOB "all", of every job the queue has had) that the scheduler at URI gives
# to requesting-user-name USER (Get-Job-Attributes or Get-Jobs with
# requested-attributes all), one "name (type) = value" a line. ipptool runs
# with admin_as before it (a command that runs it as another user).
admin_as=()
admin_job_attributes() {
  local uri=$1 job=$2 user=$3
  [ -f "$e2e_dir/get-job.test" ] || cat >"$e2e_dir/get-job.test" <<'EOF_TEST'
{
  NAME "Get-Job-Attributes all"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job
  ATTR name requesting-user-name $requester
  ATTR keyword requested-attributes all
}
EOF_TEST
  [ -f "$e2e_dir/get-jobs.test" ] || cat >"$e2e_dir/get-jobs.test" <<'EOF_TEST'
{
  NAME "Get-Jobs all"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $requester
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes all
}
EOF_TEST
  local test_file=$e2e_dir/get-job.test
  [ "$job" != all ] || test_file=$e2e_dir/get-jobs.test
  # ipptool's own checks fail an answer with an attribute twice, as a job
  # forwarded from another scheduler has its job-originating-user-name;
  # the answer's status and the job's state are what counts here.
  e2e_bounded 10 "${admin_as[@]}" ipptool -tv -d job="$job" -d requester="$user" "$uri" "$test_file" \
    >"$e2e_dir/ipptool.out" 2>&1 || true
  grep -F "status-code = successful-ok" "$e2e_dir/ipptool.out" >/dev/null &&
    grep -F "job-state (enum) = " "$e2e_dir/ipptool.out" >/dev/null ||
    { cat "$e2e_dir/ipptool.out" >&2; e2e_fail "the job attributes of job $job for $user at $uri failed"; }
  sed -n 's/^        \([^ ]* ([^)]*) = .*\)$/\1/p' "$e2e_dir/ipptool.out"
}

# admin_expect_reads URI JOB USER all|none VALUE...: USER reads every VALUE
# (all) or none of them (none) in job JOB's attributes at URI.
admin_expect_reads() {
  local uri=$1 job=$2 user=$3 wanted=$4 attributes value
  shift 4
  attributes=$(admin_job_attributes "$uri" "$job" "$user")
  for value in "$@"; do
    if grep -F -- "$value" <<<"$attributes" >/dev/null; then
      [ "$wanted" = all ] || { echo "$attributes" >&2; e2e_fail "$user reads '$value' of job $job at $uri"; }
    else
      [ "$wanted" = none ] || { echo "$attributes" >&2; e2e_fail "$user does not read '$value' of job $job at $uri"; }
    fi
  done
}

# admin_run ARGS...: qx210-admin against the private cupsd, as root over
# its domain socket, keeping its copies in DIR/saved; its exit status.
admin_run() {
  e2e_bounded 60 "$QX_QX210_ADMIN" --save-dir "$e2e_dir/saved" --wait 20 "$@"
}

# admin_expect_stock_conf: DIR/cupsd.conf is CUPS's stock file, changed
# only in its socket, port and browsing lines.
admin_expect_stock_conf() {
  local changes
  changes=$(diff /usr/share/cups/cupsd.conf.default "$e2e_dir/cupsd.conf" | grep '^[<>]' |
    grep -vE '^[<>] (Listen |Browsing |BrowseLocalProtocols )') || true
  [ -z "$changes" ] || { echo "$changes" >&2; e2e_fail "the private cupsd.conf is not CUPS's stock file"; }
}

# admin_start_desktop: a second private cupsd, a desktop's, in DIR/desktop
# with the same ServerBin and DataDir, running the stock cupsd.conf on its
# own domain socket, which admin_desktop then names. It is stopped with the
# test's other helpers.
admin_desktop=""
admin_start_desktop() {
  local dir=$e2e_dir/desktop pid
  mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  chmod 0755 "$dir"
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
ServerBin $e2e_serverbin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
DataDir $e2e_datadir
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
EOF
  admin_stock_conf "$dir/cups.sock" >"$dir/cupsd.conf"
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  pid=$!
  e2e_helper_pids+=("$pid")
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { cat "$dir/log/cupsd.out" >&2; e2e_fail "the desktop's cupsd exited at start"; }
    if [ -S "$dir/cups.sock" ] && CUPS_SERVER=$dir/cups.sock e2e_bounded 5 lpstat -r >/dev/null 2>&1; then
      admin_desktop=$dir/cups.sock
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the desktop's cupsd did not answer within 10s"
}

# admin_authenticate_reads: the administrator makes the stock default
# policy authenticate who reads jobs, as `qx210-admin check` says (a
# <Limit Get-Job-Attributes Get-Jobs> before its <Limit All>), and restarts
# the private cupsd.
admin_authenticate_reads() {
  awk '!done && $0 == "  <Limit All>" { print "  <Limit Get-Job-Attributes Get-Jobs>"; print "    AuthType Default";
    print "    Require valid-user"; print "    Order deny,allow"; print "  </Limit>"; done = 1 } { print }' \
    "$e2e_dir/cupsd.conf" >"$e2e_dir/cupsd.conf.new"
  mv "$e2e_dir/cupsd.conf.new" "$e2e_dir/cupsd.conf"
  e2e_stop_cupsd
  e2e_start_cupsd
}
