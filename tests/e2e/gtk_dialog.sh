#!/usr/bin/env bash
# GTK 3's own print dialog, under Xvfb, against a private cupsd that also
# listens on loopback TCP, as a desktop's cupsd does on localhost:631,
# driven as a person would by gtk_print_dialog.py: the PPD's text options
# appear as lists with a text entry, masked for the secure print key, which
# shows empty until a key is typed, in English and in Japanese; the job GTK
# sends (PDF, through cups-filters' pdftopdf and pdftops, then
# pstops) reaches the filter with the values typed; a key typed holds the
# job whatever the print mode; Secure with an empty, untouched or
# five-digit key prints nothing and shows why; the dialog's defaults print
# at once without credentials; its billing field gives the department; a
# queue's defaults show in the dialog and come back as the job's options. QX_GTK_PICTURE=FILE also keeps the picture of the options
# page that the first run takes (scripts/gtk-dialog-picture).
source "$(dirname "$0")/../support/lib.sh"

readonly gtk_python=/usr/bin/python3
readonly driver="$(dirname "$0")/gtk_print_dialog.py"

e2e_require_root
command -v Xvfb >/dev/null || e2e_skip "needs Xvfb (xvfb)"
"$gtk_python" -c 'import gi, cairo; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
  e2e_skip "needs Debian's python3-gi, python3-gi-cairo and gir1.2-gtk-3.0"

e2e_start_private_cups tcp
e2e_add_queue q "$e2e_dir/out/q.prn"
e2e_start_xvfb
owner=$(id -un)

# GTK keeps its state under the home and XDG folders: all in the work
# directory. No accessibility bus is wanted.
mkdir -p "$e2e_dir/home"
gtk_env=(HOME="$e2e_dir/home" XDG_CONFIG_HOME="$e2e_dir/home/.config" XDG_CACHE_HOME="$e2e_dir/home/.cache"
  XDG_DATA_HOME="$e2e_dir/home/.local/share" XDG_RUNTIME_DIR="$e2e_dir/home" NO_AT_BRIDGE=1
  CUPS_SERVER="$e2e_tcp_server")
# The dialog's language: libcups localizes the PPD after the locale
# variables (the locale need not be installed). Under C it localizes
# nothing.
gtk_locale=en_US.UTF-8

# The queue the dialog prints on, its device the file DIR/out/QUEUE.prn.
queue=q

# gtk_print NAME DRIVER-ARGS...: the dialog prints job NAME on $queue; its
# report goes to DIR/NAME.gtk, the new job's id to standard output.
gtk_print() {
  local name=$1 before
  shift
  before=$(e2e_job_ids "$queue")
  e2e_bounded 60 env "${gtk_env[@]}" LC_ALL="$gtk_locale" "$gtk_python" "$driver" --printer "$queue" --job-name "$name" "$@" \
    >"$e2e_dir/$name.gtk" 2>"$e2e_dir/$name.gtk.err" ||
    { cat "$e2e_dir/$name.gtk" "$e2e_dir/$name.gtk.err" >&2; e2e_fail "the GTK dialog did not print $name"; }
  e2e_new_job_id "$queue" "$before" "job $name: GTK's print"
}

# expect_report NAME LINE: the driver saw LINE (a widget as shown, a step).
expect_report() {
  grep -Fxq -- "$2" "$e2e_dir/$1.gtk" || { cat "$e2e_dir/$1.gtk" >&2; e2e_fail "the GTK dialog did not show: $2"; }
}

# printed NAME ID LINES: job ID completed, and its stream has the header
# with LINES, then GTK's page as PostScript, and the closing sequence.
printed() {
  local name=$1 id=$2 state
  state=$(e2e_wait_job "$id" 60 completed aborted canceled processing-stopped)
  [ "$state" = completed ] || e2e_fail "job $name ended $state"
  echo "job $name options as the filter got them: $(e2e_logged_options "$id")"
  cp "$e2e_dir/out/$queue.prn" "$e2e_dir/$name.prn"
  e2e_expect_header "$e2e_dir/$name.prn" "$name" "$owner" "$3" "the header of job $name"
  e2e_expect_ends_with "$e2e_dir/$name.prn" "$E2E_UEL" "the end of job $name"
  grep -aFxq '%!PS-Adobe-3.0' "$e2e_dir/$name.prn" || e2e_fail "job $name carries no PostScript"
  ! grep -aqE 'Custom\.|OVSecureKey|OVUserName|OVSectionName' "$e2e_dir/$name.prn" ||
    e2e_fail "an option's value reached job $name outside its PJL lines"
}

# --- Secure print and job accounting typed into the dialog ------------------
department=営業
id=$(gtk_print gtk-secure --choose "Print Mode=Secure Print" --masked "Secure Print Key" \
  --type "Secure Print Key=1234" --type "User Name=alice" --type "Department=$department" \
  --screenshot "$e2e_dir/gtk-dialog.png")
# The key's "None" has no text, so the untouched entry is empty.
expect_report gtk-secure "widget Secure Print Key: list with text entry (masked), choices ['', 'Secure Print Key'], entry ''"
expect_report gtk-secure "widget User Name: list with text entry (plain), choices ['None', 'User Name'], entry 'None'"
expect_report gtk-secure "widget Department: list with text entry (plain), choices ['None', 'Department'], entry 'None'"
expect_report gtk-secure "typed Secure Print Key: ****"
printed gtk-secure "$id" "LJOBCREDUSERNAME = \"alice\"|OVPUSERNAME = \"alice\"|LJOBCREDDEPTID = \"$department\"|OVPSECTIONNAME = \"$department\"|HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = \"1234\""
[ "$(grep -ac alice "$e2e_dir/gtk-secure.prn")" -eq 2 ] || e2e_fail "the user name is in job gtk-secure outside its two lines"
[ "$(head -c 8 "$e2e_dir/gtk-dialog.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  e2e_fail "the dialog's picture is not a PNG"
[ -z "${QX_GTK_PICTURE:-}" ] || cp "$e2e_dir/gtk-dialog.png" "$QX_GTK_PICTURE"

# --- The same in Japanese: the entry empty until the key is typed ----------
gtk_locale=ja_JP.UTF-8
id=$(gtk_print gtk-secure-ja --choose "印刷モード=セキュリティ印刷" --masked "暗証番号" --type "暗証番号=1357")
expect_report gtk-secure-ja "widget 暗証番号: list with text entry (masked), choices ['', '暗証番号'], entry ''"
expect_report gtk-secure-ja "typed 暗証番号: ****"
printed gtk-secure-ja "$id" 'HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "1357"'
gtk_locale=en_US.UTF-8

# --- A key typed, the print mode left at Print: held all the same --------
id=$(gtk_print gtk-key-only --type "Secure Print Key=2468")
printed gtk-key-only "$id" 'HOLD = ON|HOLDTYPE = PRIVATE|HOLDKEY = "2468"'

# --- Secure without a usable key: refused, nothing printed -----------------
# refused NAME REASON DRIVER-ARGS...: job NAME stops, showing REASON, and
# nothing of it reaches the printer. Sets refused_options to the job's
# options as the filter got them.
refused_options=""
refused() {
  local name=$1 wanted=$2 id
  shift 2
  rm -f "$e2e_dir/out/$queue.prn"
  id=$(gtk_print "$name" "$@")
  refused_options=$(e2e_logged_options "$id")
  echo "job $name options as the filter got them: $refused_options"
  e2e_expect_refused "$queue" "$id" "job $name, Secure without a usable key," "$wanted" 60
  [ ! -s "$e2e_dir/out/$queue.prn" ] || e2e_fail "job $name sent something to the printer"
  e2e_wait_printer "$queue" 10 idle >/dev/null
}
no_key="Secure print needs a Secure Print Key of four digits (0-9), and the job has none. Job not printed."
not_four="The Secure Print Key must be four digits (0-9). Job not printed."
# The key's entry emptied, left as the dialog shows it (empty), and given
# five digits, which GTK lets through. An empty entry is the text of the
# choice "None", which GTK sends as that choice.
sent_no_key() {
  [[ " $refused_options " == *" OVSecureKey=None "* ]] || e2e_fail "job $1 did not send OVSecureKey=None"
}
refused gtk-empty-key "$no_key" --choose "Print Mode=Secure Print" --type "Secure Print Key="
sent_no_key gtk-empty-key
refused gtk-untouched-key "$no_key" --choose "Print Mode=Secure Print"
sent_no_key gtk-untouched-key
refused gtk-long-key "$not_four" --choose "Print Mode=Secure Print" --type "Secure Print Key=12345"

# --- The dialog's defaults: printed at once, no credentials -----------------
id=$(gtk_print gtk-defaults --choose "Print Mode=Print")
printed gtk-defaults "$id" ""

# --- The billing field of the Job tab: the department --------------------
# Job accounting comes on with it, and the job's user names the account.
id=$(gtk_print gtk-billing --type "Billing info=Sales")
printed gtk-billing "$id" "LJOBCREDUSERNAME = \"$owner\"|OVPUSERNAME = \"$owner\"|LJOBCREDDEPTID = \"Sales\"|OVPSECTIONNAME = \"Sales\""

# --- A queue's defaults: shown in the dialog and sent back with the job --
e2e_add_queue ops "$e2e_dir/out/ops.prn"
e2e_bounded 10 lpadmin -p ops -o OVSectionName=Custom.Ops -o OVPrintMode=Hold || e2e_fail "lpadmin -p ops -o failed"
queue=ops
id=$(gtk_print gtk-queue-defaults --masked "Secure Print Key")
expect_report gtk-queue-defaults "widget Department: list with text entry (plain), choices ['None', 'Department'], entry 'Ops'"
expect_report gtk-queue-defaults "widget Print Mode: list, choices ['Print', 'Store', 'Hold', 'Secure Print', 'Proof and Hold'], shows 'Hold'"
printed gtk-queue-defaults "$id" "LJOBCREDUSERNAME = \"$owner\"|OVPUSERNAME = \"$owner\"|LJOBCREDDEPTID = \"Ops\"|OVPSECTIONNAME = \"Ops\"|HOLD = ON|HOLDTYPE = PUBLIC"

echo "PASS: GTK print dialog"
