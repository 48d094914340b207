#!/usr/bin/env bash
# The secure print key on the wire: tcpdump on the loopback interface,
# filtered to the private cupsd's TCP port, around real jobs from `lp`,
# `printdialog --queue`, GTK 3's print dialog under Xvfb, and a queue
# that forwards to the server as a desktop's does. The cupsd makes its own
# certificate (CreateSelfSignedCerts, its keychain in the work directory).
# With the client requiring encryption (CUPS_ENCRYPTION=Required, or
# `Encryption Required` in its client.conf) or the forward going to an
# ipps:// URI, the key's digits and their hexadecimal spelling never appear
# in the capture, nor does any IPP request; without it they do, which
# shows that the capture sees the jobs. The server's own `Encryption
# Required` for /printers, with a client that does not require encryption,
# still lets the key through in clear. Every job arrives, held with its
# key.
source "$(dirname "$0")/../support/lib.sh"

readonly gtk_python=/usr/bin/python3
readonly driver="$(dirname "$0")/gtk_print_dialog.py"
readonly key=4826
readonly key_hex=34383236

e2e_require_root
command -v tcpdump >/dev/null || e2e_skip "needs Debian's tcpdump"
command -v Xvfb >/dev/null || e2e_skip "needs Xvfb (xvfb)"
"$gtk_python" -c 'import gi, cairo; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  e2e_skip "needs Debian's python3-gi, python3-gi-cairo and gir1.2-gtk-3.0"
[ -x "${QX_PRINTDIALOG:-}" ] || e2e_fail "no printdialog at QX_PRINTDIALOG"

e2e_prepare_private_cups
mkdir -m 0700 "$e2e_dir/keychain"
cat >>"$e2e_dir/cups-files.conf" <<EOF
CreateSelfSignedCerts yes
ServerKeychain $e2e_dir/keychain
EOF
e2e_start_cupsd_tcp
e2e_add_queue q "$e2e_dir/out/q.prn"
e2e_start_xvfb

# The clients' own configuration and state, all in the work directory, so
# that nothing of theirs (client.conf, the certificates they trust, GTK's
# state) is read from or written to /etc/cups or a real home.
mkdir -m 0700 "$e2e_dir/client" "$e2e_dir/client/ssl" "$e2e_dir/home"
# use_tcp_server: the clients and the capture go to the cupsd's TCP port,
# e2e_tcp_server (which a restart changes).
use_tcp_server() {
  port=${e2e_tcp_server##*:}
  client_env=(HOME="$e2e_dir/home" CUPS_SERVERROOT="$e2e_dir/client" CUPS_SERVER="$e2e_tcp_server"
    XDG_CONFIG_HOME="$e2e_dir/home/.config" XDG_CACHE_HOME="$e2e_dir/home/.cache"
    XDG_DATA_HOME="$e2e_dir/home/.local/share" XDG_RUNTIME_DIR="$e2e_dir/home" NO_AT_BRIDGE=1 LC_ALL=en_US.UTF-8)
}
use_tcp_server

# --- The capture --------------------------------------------------------
capture_pid=""
# start_capture NAME: tcpdump writes DIR/NAME.pcap with every packet on lo
# to or from the cupsd's port, until stop_capture. Each packet takes a
# buffer frame of the snapshot length, so the snapshot fits loopback's
# largest packet and the buffer holds a thousand of them: with tcpdump's
# defaults (a 256 KiB snapshot, a 2 MiB buffer) a loaded machine dropped
# packets.
start_capture() {
  local log=$e2e_dir/log/$1.tcpdump
  e2e_bounded 120 tcpdump -i lo -n -U --immediate-mode -s 65600 -B 65536 -Z root -w "$e2e_dir/$1.pcap" "tcp port $port" 2>"$log" &
  capture_pid=$!
  e2e_helper_pids+=("$capture_pid")
  for _ in $(seq 100); do
    grep -q 'listening on lo' "$log" && return 0
    kill -0 "$capture_pid" 2>/dev/null || { cat "$log" >&2; e2e_fail "tcpdump exited at start"; }
    sleep 0.1
  done
  e2e_fail "tcpdump did not listen within 10s"
}

# stop_capture NAME: sends a marker request to the port and stops tcpdump
# once the marker is in DIR/NAME.pcap. tcpdump writes each packet as it
# reads it, in order, so every packet of the job is in the file by then; a
# tcpdump stopped at once, on a loaded machine, drops what it has not read.
readonly capture_marker=qx-capture-end
stop_capture() {
  local name=$1 pid others=()
  send_marker
  for _ in $(seq 100); do
    grep -aFq "$capture_marker" "$e2e_dir/$name.pcap" && break
    sleep 0.1
  done
  grep -aFq "$capture_marker" "$e2e_dir/$name.pcap" ||
    e2e_fail "job $name: the capture did not get its end marker within 10s"
  e2e_stop_tree "$capture_pid"
  for pid in "${e2e_helper_pids[@]}"; do
    [ "$pid" = "$capture_pid" ] || others+=("$pid")
  done
  e2e_helper_pids=("${others[@]}")
  capture_pid=""
  grep -q '^0 packets dropped by kernel' "$e2e_dir/log/$name.tcpdump" ||
    e2e_fail "job $name: tcpdump did not keep every packet: $(tr '\n' ' ' <"$e2e_dir/log/$name.tcpdump")"
}

# send_marker: one plain HTTP request with the marker as its path; cupsd
# answers it with an error, which is all it needs.
send_marker() {
  e2e_bounded 10 bash -c 'exec 3<>"/dev/tcp/localhost/$1" && printf "GET /%s HTTP/1.0\r\nHost: localhost\r\n\r\n" "$2" >&3 && cat <&3 >/dev/null' \
    marker "$port" "$capture_marker" || e2e_fail "the capture's end marker could not be sent to port $port"
}

# --- The clients, each sending one job with the key ----------------------
# send_CLIENT NAME sends job NAME with the key and prints the id of the job
# on q; the client's environment is client_env and setting_env.
setting_env=()

send_lp() {
  local reply
  reply=$(e2e_bounded 20 env "${client_env[@]}" "${setting_env[@]}" \
    lp -d q -t "$1" -o OVPrintMode=Secure -o "OVSecureKey=Custom.$key" "$QX_SAMPLE" 2>&1) ||
    e2e_fail "lp for $1 failed: $reply"
  [[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "lp for $1 said: $reply"
  echo "${BASH_REMATCH[1]}"
}

send_printdialog() {
  local reply
  reply=$(e2e_bounded 20 env "${client_env[@]}" "${setting_env[@]}" "$QX_PRINTDIALOG" --plugins "$QX_PLUGIN_DIR" \
    --queue q --choose OVPrintMode=Secure --type "SecurePass=$key" --print "$QX_SAMPLE" --title "$1" 2>&1) ||
    e2e_fail "printdialog for $1 failed: $reply"
  [[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "printdialog for $1 said: $reply"
  echo "${BASH_REMATCH[1]}"
}

send_gtk() {
  local before
  before=$(e2e_job_ids q)
  e2e_bounded 60 env "${client_env[@]}" "${setting_env[@]}" "$gtk_python" "$driver" --printer q --job-name "$1" \
    --choose "Print Mode=Secure Print" --type "Secure Print Key=$key" >"$e2e_dir/$1.gtk" 2>&1 ||
    { cat "$e2e_dir/$1.gtk" >&2; e2e_fail "the GTK dialog did not print $1"; }
  e2e_new_job_id q "$before" "job $1: GTK's print"
}

# A desktop's queue that forwards to the server: the job goes to queue
# QUEUE of the same cupsd through its domain socket, and its ipp backend
# sends it on over TCP to q.
send_forward() {
  local name=$1 queue=$2 before id state
  before=$(e2e_job_ids q)
  id=$(e2e_submit -d "$queue" -t "$name" -o OVPrintMode=Secure -o "OVSecureKey=Custom.$key" "$QX_SAMPLE")
  state=$(e2e_wait_job "$id" 60 completed aborted canceled processing-stopped)
  [ "$state" = completed ] || e2e_fail "job $name ended $state on $queue"
  e2e_new_job_id q "$before" "job $name: the forward from $queue"
}

# The forwarding queues, raw, one for each scheme.
for scheme in ipps ipp; do
  e2e_bounded 10 lpadmin -p "fwd$scheme" -E -v "$scheme://localhost:$port/printers/q" -m raw \
    2>"$e2e_dir/log/lpadmin.err" || { cat "$e2e_dir/log/lpadmin.err" >&2; e2e_fail "lpadmin -p fwd$scheme failed"; }
done

# wire NAME CLIENT SETTING SEEN: CLIENT (lp, printdialog, gtk, forward)
# sends job NAME while the capture runs; SETTING is CUPS_ENCRYPTION's
# value, or client.conf for `Encryption Required` in the client's
# client.conf, or for forward the queue. The job prints, held with the key.
# SEEN: "clear" when the key (its digits or their hex spelling) is in the
# capture; "hidden" when neither is, nor any IPP request in clear.
wire() {
  local name=$1 client=$2 setting=$3 wanted=$4 id state seen=hidden capture
  setting_env=(CUPS_ENCRYPTION="$setting")
  if [ "$setting" = client.conf ]; then
    setting_env=()
    echo "Encryption Required" >"$e2e_dir/client/client.conf"
  fi
  start_capture "$name"
  id=$("send_$client" "$name" "$setting")
  state=$(e2e_wait_job "$id" 60 completed aborted canceled processing-stopped)
  stop_capture "$name"
  rm -f "$e2e_dir/client/client.conf"
  [ "$state" = completed ] || e2e_fail "job $name ended $state"
  e2e_expect_line "$e2e_dir/out/q.prn" "@PJL JOB NAME = \"$name\""
  e2e_expect_line "$e2e_dir/out/q.prn" "@PJL SET HOLDKEY = \"$key\""
  capture=$e2e_dir/$name.pcap
  [ -s "$capture" ] || e2e_fail "job $name: the capture is empty"
  grep -aFq -e "$key" -e "$key_hex" "$capture" && seen=clear
  [ "$seen" = "$wanted" ] || e2e_fail "job $name: the key crossed the wire $seen, not $wanted"
  if [ "$wanted" = hidden ] && grep -aFq 'POST /' "$capture"; then
    e2e_fail "job $name: an IPP request crossed the wire in clear"
  fi
  echo "job $name ($client, $setting): the key $seen on the wire"
}

# NAME|CLIENT|SETTING|SEEN. Never, and ipp:// for the forward, are the
# guards: the same job in clear.
cases=(
  "lp-encrypted|lp|Required|hidden"
  "lp-client-conf|lp|client.conf|hidden"
  "lp-clear|lp|Never|clear"
  "printdialog-encrypted|printdialog|Required|hidden"
  "printdialog-client-conf|printdialog|client.conf|hidden"
  "printdialog-clear|printdialog|Never|clear"
  "gtk-encrypted|gtk|Required|hidden"
  "gtk-client-conf|gtk|client.conf|hidden"
  "gtk-clear|gtk|Never|clear"
  "forward-ipps|forward|fwdipps|hidden"
  "forward-ipp|forward|fwdipp|clear"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name client setting seen <<<"$case"
  wire "$name" "$client" "$setting" "$seen"
done

# --- The server's Encryption Required alone -----------------------------
# Only the client decides what it sends in clear. A remote client learns
# from the answer to its request (426 Upgrade Required) that it must
# encrypt; a client on the server's own machine, as here on loopback, is
# never asked: cupsd exempts local clients from Encryption Required.
e2e_stop_cupsd
cat >>"$e2e_dir/cupsd.conf" <<'EOF'
<Location /printers>
  Encryption Required
  Order allow,deny
  Allow all
</Location>
EOF
e2e_start_cupsd_tcp
use_tcp_server
wire lp-server-required lp IfRequested clear

echo "PASS: the key on the wire"
