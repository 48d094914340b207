#!/usr/bin/env bash
# printdialog killed with SIGKILL at random moments while it runs on a
# settings file, 100 times: each time the settings file is whole, the old
# settings or the new ones, and the folder holds nothing else but, after a
# kill in the instant between naming the new file and renaming it over the
# old one, that new file under a name of printdialog's own with the killed
# process's id, which the next run that writes removes.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
dir=$e2e_dir/settings
mkdir "$dir"
settings="$dir/settings.plist"
dialog() { "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$settings" "$@"; }
# printdialog in the background, its own process in $! (a backgrounded
# function would be a shell whose death leaves printdialog running).
start_dialog() { "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$settings" "$@" & }

# The print mode a whole settings file holds; nothing for a file that does
# not end as a property list ends.
mode_in() {
  [ "$(tail -n 1 "$1")" = '</plist>' ] || return 0
  grep -A1 -F '<key>OVPrintMode</key>' "$1" | sed -n 's|.*<string>\(.*\)</string>.*|\1|p'
}

# Waits of a few milliseconds without starting a program: read with a time
# limit on a pipe nothing writes to.
mkfifo "$e2e_dir/pipe"
exec 3<>"$e2e_dir/pipe"
pause() { read -r -t "$1" -u 3 || true; }

dialog --choose OVPrintMode=Print
# How long one run takes (in microseconds), to spread the kills over it.
start=$(date +%s%N)
for _ in 1 2 3 4 5; do
  start_dialog --choose OVPrintMode=Print
  wait $!
done
span=$(( ($(date +%s%N) - start) / 5000 ))
[ "$(mode_in "$settings")" = Print ] || e2e_fail "no print mode in a whole settings file"
current=Print
killed=0
leftovers=0
for round in $(seq 100); do
  next=$([ $((RANDOM % 2)) -eq 0 ] && echo Hold || echo Print)
  start_dialog --choose "OVPrintMode=$next"
  pid=$!
  pause "0.$(printf '%06d' $(((RANDOM * 32768 + RANDOM) % (span + 1))))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || killed=$((killed + 1))
  for name in "$dir"/*; do
    case $(basename "$name") in
      settings.plist) ;;
      settings.plist.printdialog-"$pid"-*) leftovers=$((leftovers + 1)) ;;
      settings.plist.printdialog-*) ;;  # of an earlier kill; the next whole run removes it
      *) e2e_fail "round $round: the folder holds $(basename "$name")" ;;
    esac
  done
  mode=$(mode_in "$settings")
  if [ "$mode" = "$next" ]; then
    current=$next
  elif [ "$mode" != "$current" ]; then
    e2e_fail "round $round: the settings file holds neither the old settings nor the new ones (mode '$mode')"
  fi
done
dialog --choose OVPrintMode=Print
left=$(ls -A "$dir")
[ "$left" = settings.plist ] || e2e_fail "after a whole run the folder holds: $left"
echo "$killed of 100 runs were killed before they ended; $leftovers left their new file named"
echo "1 passed, 0 failed"
