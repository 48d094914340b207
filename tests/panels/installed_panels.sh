#!/usr/bin/env bash
# cmake --install puts both panel bundles where the installed printdialog
# looks by default: without --plugins it finds them, and the job goes
# through both into the installed tarnfilter.
source "$(dirname "$0")/../support/lib.sh"

e2e_scratch
root="$e2e_dir/root"
e2e_install_tree "$root"
program="$root$QX_INSTALL_PREFIX/$QX_INSTALL_BINDIR/printdialog"
plugins="$root$QX_INSTALL_PREFIX/$QX_PLUGIN_INSTALL_DIR"
filter=$(find "$root" -path '*/cups/filter/tarnfilter' -type f)
[ -x "$program" ] || e2e_fail "no installed printdialog at $program"
[ -n "$filter" ] || e2e_fail "no installed tarnfilter"
for file in jobaccount-panel.plugin/Resources/JobAccountPDE.nib security-panel.plugin/Resources/SecurityPDE.nib \
  jobaccount-panel.plugin/Resources/en.lproj/Localizable.strings \
  security-panel.plugin/Resources/en.lproj/Localizable.strings; do
  [ -f "$plugins/$file" ] || e2e_fail "not installed: $plugins/$file"
done

stream=$("$program" --ppd "$QX_PPD" --click OVJobAccount --clear UserName --type UserName=abc \
  --choose OVPrintMode=Secure --type SecurePass=1234 --show --print "$QX_SAMPLE" --filter "$filter")
for line in 'panel "Job Accounting" (jobaccount-panel)' 'panel "Secure Print" (security-panel)' \
  '@PJL SET LJOBCREDUSERNAME = "abc"' '@PJL SET HOLDKEY = "1234"'; do
  grep -aqxF "$line" <<<"$stream" || e2e_fail "missing line: $line"
done
echo "1 passed, 0 failed"
