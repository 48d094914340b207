#!/usr/bin/env bash
# A job cancelled while tarnfilter is writing ends cleanly: the filter
# finishes the stream with the closing UEL and exits without error, cupsd
# records the job as canceled and the queue goes back to idle.
#
# The queue's device is a FIFO that this script reads, so the filter is
# held mid-job (its writes block once the pipe is full) until the cancel
# has been sent.
source "$(dirname "$0")/../support/lib.sh"

e2e_start_private_cups
fifo="$e2e_dir/out/slow.fifo"
mkfifo -m 0600 "$fifo"
e2e_add_queue slow "$fifo"

# A job far larger than the pipes between pstops, tarnfilter and the FIFO.
big="$e2e_dir/big.ps"
awk 'BEGIN {
  print "%!PS-Adobe-3.0"; print "%%Pages: 40"; print "%%EndComments"
  for (p = 1; p <= 40; p++) {
    printf "%%%%Page: %d %d\n", p, p
    for (i = 0; i < 400; i++)
      printf "72 %d moveto (line %d of page %d of the cancelled job) show\n", 700 - i % 60 * 10, i, p
    print "showpage"
  }
  print "%%EOF"
}' >"$big"

# Opened read-write, the FIFO has a reader from the start, so cupsd's open
# does not wait; nothing is read until the filter has begun.
exec 3<>"$fifo"
id=$(e2e_submit -d slow "$big")
e2e_bounded 20 dd of="$e2e_dir/head.bin" bs=13 count=1 iflag=fullblock <&3 2>/dev/null ||
  e2e_fail "no output from the filter within 20s"
e2e_expect_starts_with "$e2e_dir/head.bin" "$E2E_UEL@PJL" "stream start"
# Swap to a read-only descriptor so that the end of the filter's output is
# an end of file here.
exec 4<"$fifo"
exec 3>&-

e2e_bounded 10 cancel "$id" || e2e_fail "cancel $id failed"
e2e_bounded 20 cat <&4 >"$e2e_dir/rest.bin" || e2e_fail "the stream did not end within 20s of the cancel"
exec 4<&-

state=$(e2e_wait_job "$id" 20 canceled aborted completed processing-stopped)
[ "$state" = canceled ] || e2e_fail "cancelled job ended $state"
e2e_wait_printer slow 20 idle >/dev/null

cat "$e2e_dir/head.bin" "$e2e_dir/rest.bin" >"$e2e_dir/stream.prn"
e2e_expect_ends_with "$e2e_dir/stream.prn" "$E2E_UEL" "the cancelled stream ends with the closing UEL"
[ "$(wc -c <"$e2e_dir/stream.prn")" -lt "$(wc -c <"$big")" ] ||
  e2e_fail "the whole job was printed; the cancel came too late to test anything"

log="$e2e_dir/log/error_log"
grep -E "\[Job $id\] PID [0-9]+ \([^)]*/tarnfilter\) exited with no errors" "$log" >/dev/null || {
  grep -F "[Job $id]" "$log" | grep -E 'PID|signal' >&2
  e2e_fail "tarnfilter did not exit cleanly after the cancel"
}
! grep -E "\[Job $id\].*tarnfilter.*(crashed|stopped with status|did not catch)" "$log" ||
  e2e_fail "cupsd reports a tarnfilter failure"

echo "PASS: cupsd cancel"
