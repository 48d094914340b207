#!/usr/bin/env bash
# The secure print key on the wire: tcpdump on the loopback interface,
# filtered to the private cupsd's TCP port, around real jobs from `lp`,
# `printdialog --queue` and GTK 3's print dialog under Xvfb. The cupsd
# makes its own certificate (CreateSelfSignedCerts, its keychain in the
# work directory). With the client requiring encryption (CUPS_ENCRYPTION=
# Required, as client.conf's `Encryption Required`) the key's digits and
# their hexadecimal spelling never appear in the capture; without it they
# do, which shows that the capture sees the jobs. The server's own
# `Encryption Required` for /printers, with a client that does not require
# encryption, still lets the key through in clear. Every job arrives, held
# with its key.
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
port=${e2e_tcp_server##*:}

# The clients' own configuration and state, all in the work directory: as
# root, libcups keeps the certificates it trusts in CUPS_SERVERROOT/ssl,
# and GTK keeps its state under the home and XDG folders.
mkdir -m 0700 "$e2e_dir/client" "$e2e_dir/client/ssl" "$e2e_dir/home"
client_env=(HOME="$e2e_dir/home" CUPS_SERVERROOT="$e2e_dir/client" CUPS_SERVER="$e2e_tcp_server"
  XDG_CONFIG_HOME="$e2e_dir/home/.config" XDG_CACHE_HOME="$e2e_dir/home/.cache"
  XDG_DATA_HOME="$e2e_dir/home/.local/share" XDG_RUNTIME_DIR="$e2e_dir/home" NO_AT_BRIDGE=1 LC_ALL=en_US.UTF-8)

# --- The capture --------------------------------------------------------
capture_pid=""
# start_capture NAME: tcpdump writes DIR/NAME.pcap with every packet on lo
# to or from the cupsd's port, until stop_capture.
start_capture() {
  local log=$e2e_dir/log/$1.tcpdump
  e2e_bounded 120 tcpdump -i lo -n -U --immediate-mode -Z root -w "$e2e_dir/$1.pcap" "tcp port $port" 2>"$log" &
  capture_pid=$!
  e2e_helper_pids+=("$capture_pid")
  for _ in $(seq 100); do
    grep -q 'listening on lo' "$log" && return 0
    kill -0 "$capture_pid" 2>/dev/null || { cat "$log" >&2; e2e_fail "tcpdump exited at start"; }
    sleep 0.1
  done
  e2e_fail "tcpdump did not listen within 10s"
}

stop_capture() {
  local pid others=()
  e2e_stop_tree "$capture_pid"
  for pid in "${e2e_helper_pids[@]}"; do
    [ "$pid" = "$capture_pid" ] || others+=("$pid")
  done
  e2e_helper_pids=("${others[@]}")
  capture_pid=""
}

# --- The clients, each sending one job with the key ----------------------
# A client's standard output and error go to DIR/NAME.out; each prints the
# new job's id.
send_lp() {
  local reply
  reply=$(e2e_bounded 20 env "${client_env[@]}" CUPS_ENCRYPTION="$2" \
    lp -d q -t "$1" -o OVPrintMode=Secure -o "OVSecureKey=Custom.$key" "$QX_SAMPLE" 2>&1) ||
    e2e_fail "lp for $1 failed: $reply"
  [[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "lp for $1 said: $reply"
  echo "${BASH_REMATCH[1]}"
}

send_printdialog() {
  local reply
  reply=$(e2e_bounded 20 env "${client_env[@]}" CUPS_ENCRYPTION="$2" "$QX_PRINTDIALOG" --plugins "$QX_PLUGIN_DIR" \
    --queue q --choose OVPrintMode=Secure --type "SecurePass=$key" --print "$QX_SAMPLE" --title "$1" 2>&1) ||
    e2e_fail "printdialog for $1 failed: $reply"
  [[ $reply =~ request\ id\ is\ q-([0-9]+) ]] || e2e_fail "printdialog for $1 said: $reply"
  echo "${BASH_REMATCH[1]}"
}

send_gtk() {
  local before
  before=$(e2e_job_ids q)
  e2e_bounded 60 env "${client_env[@]}" CUPS_ENCRYPTION="$2" "$gtk_python" "$driver" --printer q --job-name "$1" \
    --choose "Print Mode=Secure Print" --type "Secure Print Key=$key" >"$e2e_dir/$1.gtk" 2>&1 ||
    { cat "$e2e_dir/$1.gtk" >&2; e2e_fail "the GTK dialog did not print $1"; }
  e2e_new_job_id q "$before" "job $1: GTK's print"
}

# wire NAME CLIENT ENCRYPTION SEEN: CLIENT (lp, printdialog, gtk) sends job
# NAME under CUPS_ENCRYPTION=ENCRYPTION while the capture runs. The job
# prints, held with the key. SEEN: "clear" when the key (its digits or
# their hex spelling) is in the capture, "hidden" when neither is and the
# connection was upgraded to TLS.
wire() {
  local name=$1 client=$2 encryption=$3 wanted=$4 id state seen=hidden capture
  start_capture "$name"
  id=$("send_$client" "$name" "$encryption")
  state=$(e2e_wait_job "$id" 60 completed aborted canceled processing-stopped)
  stop_capture
  [ "$state" = completed ] || e2e_fail "job $name ended $state"
  e2e_expect_line "$e2e_dir/out/q.prn" "@PJL SET HOLDKEY = \"$key\""
  capture=$e2e_dir/$name.pcap
  [ -s "$capture" ] || e2e_fail "job $name: the capture is empty"
  grep -aFq -e "$key" -e "$key_hex" "$capture" && seen=clear
  [ "$seen" = "$wanted" ] || e2e_fail "job $name: the key crossed the wire $seen, not $wanted"
  if [ "$wanted" = hidden ]; then
    grep -aFq 'Upgrade: TLS/' "$capture" || e2e_fail "job $name: no upgrade to TLS in the capture"
  fi
  echo "job $name ($client, CUPS_ENCRYPTION=$encryption): the key $seen on the wire"
}

# NAME|CLIENT|ENCRYPTION|SEEN. Never is the guard: the same job in clear.
cases=(
  "lp-encrypted|lp|Required|hidden"
  "lp-clear|lp|Never|clear"
  "printdialog-encrypted|printdialog|Required|hidden"
  "printdialog-clear|printdialog|Never|clear"
  "gtk-encrypted|gtk|Required|hidden"
  "gtk-clear|gtk|Never|clear"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name client encryption seen <<<"$case"
  wire "$name" "$client" "$encryption" "$seen"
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
e2e_start_cupsd
wire lp-server-required lp IfRequested clear

echo "PASS: the key on the wire"
