#!/usr/bin/env bash
# The installed printdialog runs from wherever the tree was put: it finds
# the platform library and, without --plugins, the bundles in the installed
# plug-in folder.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
root="$e2e_dir/root"
e2e_install_tree "$root"
program="$root$QX_INSTALL_PREFIX/$QX_INSTALL_BINDIR/printdialog"
plugins="$root$QX_INSTALL_PREFIX/$QX_PLUGIN_INSTALL_DIR"
[ -x "$program" ] || e2e_fail "no installed printdialog at $program"

"$program" --help | grep -q '^Exit status:' || e2e_fail "the installed printdialog does not run"
mkdir -p "$plugins"
# The test panel shares the job accounting panel's keys: it stands alone.
rm -rf "$plugins"/*.plugin
cp -r "$QX_TEST_PLUGIN_DIR/test-panel.plugin" "$plugins/"
shown=$("$program" --ppd "$QX_PPD" --show)
grep -q '^panel "Test Panel" (test-panel)$' <<<"$shown" ||
  { echo "$shown" >&2; e2e_fail "the installed printdialog did not find $plugins"; }

# Without --output the filter's stream goes to printdialog's standard output.
stream=$("$program" --ppd "$QX_PPD" --click OVJobAccount --type UserName=abc --print "$QX_SAMPLE" \
  --filter "$QX_TARNFILTER")
grep -qx '@PJL SET LJOBCREDUSERNAME = "abc"' <<<"$stream" ||
  e2e_fail "no credential line in the filter's output on standard output"
echo "PASS: installed printdialog"
