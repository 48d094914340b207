#!/usr/bin/env bash
# The installed layout works: `cmake --install` into a scratch root puts
# tarnfilter into ServerBin/filter (mode 0755) and QX210.ppd into
# <prefix>/share/ppd/qx210; a private cupsd using those two directories
# (that share/ppd as its DataDir's model/) lists the PPD with lpinfo -m,
# makes a queue from it with lpadmin -m, and prints through the installed
# filter.
#
# Needs QX_BUILD_DIR (the build tree to install) and QX_CMAKE as well.
source "$(dirname "$0")/../support/lib.sh"

e2e_init
root="$e2e_dir/root"
e2e_install_tree "$root"

installed_filter="$root$QX_CUPS_SERVERBIN/filter/tarnfilter"
installed_model=$(find "$root" -path '*/share/ppd' -type d)
[ "$(stat -c '%a' "$installed_filter")" = 755 ] ||
  e2e_fail "installed filter has mode $(stat -c '%a' "$installed_filter"), cupsd wants 755"
[ -f "$installed_model/qx210/QX210.ppd" ] || e2e_fail "no qx210/QX210.ppd in $root/*/share/ppd"

QX_TARNFILTER=$installed_filter
e2e_stage_serverbin
e2e_stage_datadir "$installed_model"
e2e_write_config
mkdir -m 0755 "$e2e_dir/out"
e2e_start_cupsd

e2e_add_model_queue installed qx210/QX210.ppd

# 616C696365 is "alice".
id=$(e2e_submit -d installed -o OVJobAccount=True -o orvanta.printers.QX210.userName=616C696365 \
  "$QX_SAMPLE")
state=$(e2e_wait_job "$id" 30 completed aborted canceled processing-stopped)
[ "$state" = completed ] || e2e_fail "job ended $state"
stream="$e2e_dir/out/installed.prn"
e2e_expect_starts_with "$stream" "$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"sample.ps\"
@PJL SET USERNAME = \"$(id -un)\"
@PJL SET LJOBCREDUSERNAME = \"alice\"
@PJL SET OVPUSERNAME = \"alice\"
" "prelude from the installed filter"
e2e_expect_ends_with "$stream" "%%EOF
$E2E_UEL" "%%EOF then the closing UEL"

echo "PASS: installed layout"
