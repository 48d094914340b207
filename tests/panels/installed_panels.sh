#!/usr/bin/env bash
# cmake --install puts both panel bundles where the installed printdialog
# looks by default: without --plugins it finds them, and the job goes
# through both into the installed tarnfilter.
set -euo pipefail
root=$(mktemp -d /tmp/qxpanels.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" "$QX_CMAKE" --install "$QX_BUILD_DIR" >"$root/install.log" 2>&1 ||
  { tail -n 20 "$root/install.log" >&2; fail "cmake --install failed"; }
program="$root$QX_INSTALL_PREFIX/$QX_INSTALL_BINDIR/printdialog"
plugins="$root$QX_INSTALL_PREFIX/$QX_PLUGIN_INSTALL_DIR"
filter=$(find "$root" -path '*/cups/filter/tarnfilter' -type f)
[ -x "$program" ] || fail "no installed printdialog at $program"
[ -n "$filter" ] || fail "no installed tarnfilter"
for file in jobaccount-panel.plugin/Resources/JobAccountPDE.nib security-panel.plugin/Resources/SecurityPDE.nib \
  jobaccount-panel.plugin/Resources/en.lproj/Localizable.strings \
  security-panel.plugin/Resources/en.lproj/Localizable.strings; do
  [ -f "$plugins/$file" ] || fail "not installed: $plugins/$file"
done

stream=$("$program" --ppd "$QX_PPD" --click OVJobAccount --clear UserName --type UserName=abc \
  --choose OVPrintMode=Secure --type SecurePass=1234 --show --print "$QX_SAMPLE" --filter "$filter")
for line in 'panel "Job Accounting" (jobaccount-panel)' 'panel "Secure Print" (security-panel)' \
  '@PJL SET LJOBCREDUSERNAME = "abc"' '@PJL SET HOLDKEY = "1234"'; do
  grep -aqxF "$line" <<<"$stream" || fail "missing line: $line"
done
echo "1 passed, 0 failed"
