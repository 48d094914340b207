#!/bin/sh
# CUPS backend "qxstore" for the load test: keeps every job it is given
# apart, in a file of its own, DIR/job-ID.XXXXXX, DIR being the path of the
# device URI (qxstore:/DIR). A job sent twice leaves two files. Asked for
# its devices (no arguments), it offers none.
set -eu
[ $# -ge 5 ] || exit 0
dir=${DEVICE_URI#qxstore:}
file=$(mktemp "$dir/job-$1.XXXXXX")
if [ $# -ge 6 ]; then
  cat -- "$6" >"$file"
else
  cat >"$file"
fi
