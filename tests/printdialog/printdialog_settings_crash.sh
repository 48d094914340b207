#!/usr/bin/env bash
# printdialog killed with SIGKILL while it runs on a settings file, 100
# times: each time the settings file is whole, the old settings or the new
# ones, and the folder holds nothing else but, after a kill in the instant
# between naming the new file and renaming it over the old one, that new
# file under a name of printdialog's own with the killed process's id, which
# the next run that writes removes.
#
# That instant is too short for a kill to find by chance. Half of the runs
# are killed at random moments; the others have the test's save_pause
# library preloaded (QX_SAVE_PAUSE), so that printdialog's rename of its new
# file leaves a mark, waits 50 ms and takes the mark away (the program and
# its save are the ones users run), and are killed as soon as the mark is
# there. A kill that leaves the mark landed inside the instant; the test
# counts them, and fails when none did.
source "$(dirname "$0")/../support/lib.sh"

[ -f "${QX_SAVE_PAUSE:-}" ] || e2e_fail "QX_SAVE_PAUSE names no library"
e2e_scratch
dir=$e2e_dir/settings
marks=$e2e_dir/marks
mkdir "$dir" "$marks"
settings="$dir/settings.plist"
dialog() { "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$settings" "$@"; }
# printdialog in the background, its own process in $! (a backgrounded
# function would be a shell whose death leaves printdialog running).
start_dialog() { "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$settings" "$@" & }
# The same with the pause; env runs printdialog in its own process. The
# sanitizer build's runtime need not come first among the libraries then.
start_paused_dialog() {
  env LD_PRELOAD="$QX_SAVE_PAUSE" QX_SAVE_PAUSE_DIR="$marks" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$QX_PRINTDIALOG" --plugins "$QX_TEST_PLUGIN_DIR" --ppd "$QX_PPD" --settings "$settings" "$@" &
}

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
start_paused_dialog --choose OVPrintMode=Print
wait $!
[ -z "$(ls -A "$marks")" ] || e2e_fail "a whole run left its mark"
current=Print
killed=0
leftovers=0
inside=0
for round in $(seq 100); do
  next=$([ $((RANDOM % 2)) -eq 0 ] && echo Hold || echo Print)
  if [ $((round % 2)) -eq 0 ]; then
    start_paused_dialog --choose "OVPrintMode=$next"
    pid=$!
    for _ in $(seq 5000); do
      [ ! -e "$marks/$pid" ] && kill -0 "$pid" 2>/dev/null || break
      pause 0.001
    done
  else
    start_dialog --choose "OVPrintMode=$next"
    pid=$!
    pause "0.$(printf '%06d' $(((RANDOM * 32768 + RANDOM) % (span + 1))))"
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || killed=$((killed + 1))
  own=0
  for name in "$dir"/*; do
    case $(basename "$name") in
      settings.plist) ;;
      settings.plist.printdialog-"$pid"-*) own=$((own + 1)) ;;
      settings.plist.printdialog-*) ;;  # of an earlier kill; the next whole run removes it
      *) e2e_fail "round $round: the folder holds $(basename "$name")" ;;
    esac
  done
  leftovers=$((leftovers + own))
  mode=$(mode_in "$settings")
  if [ -e "$marks/$pid" ]; then
    # Killed between the naming and the rename: the new file is there under
    # its own name, and the old settings are still in force.
    inside=$((inside + 1))
    rm "$marks/$pid"
    [ "$own" -eq 1 ] || e2e_fail "round $round: killed before the rename, but no new file of $pid is left"
    [ "$mode" = "$current" ] || e2e_fail "round $round: killed before the rename, the file holds '$mode'"
  elif [ "$mode" = "$next" ]; then
    current=$next
  elif [ "$mode" != "$current" ]; then
    e2e_fail "round $round: the settings file holds neither the old settings nor the new ones (mode '$mode')"
  fi
done
dialog --choose OVPrintMode=Print
left=$(ls -A "$dir")
[ "$left" = settings.plist ] || e2e_fail "after a whole run the folder holds: $left"
echo "$killed of 100 runs were killed before they ended; $inside between the naming and the rename;" \
  "$leftovers left their new file named"
[ "$inside" -gt 0 ] || e2e_fail "no kill landed between the naming of the new file and its rename"
echo "1 passed, 0 failed"
