#!/usr/bin/env bash
# The installed printdialog runs from wherever the tree was put: it finds
# the platform library and, without --plugins, the bundles in the installed
# plug-in folder.
set -euo pipefail
root=$(mktemp -d /tmp/qxdialog.XXXXXX)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" "$QX_CMAKE" --install "$QX_BUILD_DIR" >"$root/install.log" 2>&1 ||
  { tail -n 20 "$root/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }
program="$root$QX_INSTALL_PREFIX/$QX_INSTALL_BINDIR/printdialog"
plugins="$root$QX_INSTALL_PREFIX/$QX_PLUGIN_INSTALL_DIR"
[ -x "$program" ] || { echo "FAIL: no installed printdialog at $program" >&2; exit 1; }

"$program" --help | grep -q '^Exit status:' || { echo "FAIL: the installed printdialog does not run" >&2; exit 1; }
mkdir -p "$plugins"
# The test panel shares the job accounting panel's keys: it stands alone.
rm -rf "$plugins"/*.plugin
cp -r "$QX_TEST_PLUGIN_DIR/test-panel.plugin" "$plugins/"
shown=$("$program" --ppd "$QX_PPD" --show)
grep -q '^panel "Test Panel" (test-panel)$' <<<"$shown" ||
  { echo "$shown" >&2; echo "FAIL: the installed printdialog did not find $plugins" >&2; exit 1; }

# Without --output the filter's stream goes to printdialog's standard output.
stream=$("$program" --ppd "$QX_PPD" --click OVJobAccount --type UserName=abc --print "$QX_SAMPLE" \
  --filter "$QX_TARNFILTER")
grep -qx '@PJL SET LJOBCREDUSERNAME = "abc"' <<<"$stream" ||
  { echo "FAIL: no credential line in the filter's output on standard output" >&2; exit 1; }
echo "PASS: installed printdialog"
