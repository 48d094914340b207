#!/usr/bin/env bash
# The Debian package: CPack builds qx210-printing_<version>_<arch>.deb from
# the build tree, with its dependencies from dpkg-shlibdeps (ICU named
# once); lintian finds no error in it; it holds the filter root-owned with
# mode 0755 in CUPS's filter directory, the PPD under /usr/share/ppd/qx210/,
# the docs, printdialog and qx210-admin with their manual pages, the platform
# library and both plug-ins; its postinst changes no cupsd.conf and prints
# one line that names `qx210-admin privacy on`.
# Unpacked with dpkg-deb -x into a scratch root, it works: a private cupsd
# whose ServerBin is the root's usr/lib/cups and whose DataDir is the root's
# usr/share/cups (CUPS's own programs and data linked in beside the
# package's files, model/ being the root's usr/share/ppd, which cups-driverd
# lists as lsb/usr/ on a real system) lists the PPD with lpinfo -m, and a
# queue made with lpadmin -m prints a secure job through the unpacked
# filter. The host's own CUPS folders are never touched.
#
# Needs QX_BUILD_DIR (the build tree to package) as well.
source "$(dirname "$0")/../support/lib.sh"

e2e_init
e2e_bounded 60 cpack --config "$QX_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$e2e_dir/pkg" \
  >"$e2e_dir/cpack.log" 2>&1 || { tail -n 20 "$e2e_dir/cpack.log" >&2; e2e_fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$QX_BUILD_DIR/CPackConfig.cmake")
deb="$e2e_dir/pkg/qx210-printing_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$e2e_dir/pkg" >&2; e2e_fail "no $(basename "$deb")"; }

depends=$(dpkg-deb --field "$deb" Depends)
grep -F "libcups2 (>=" <<<"$depends" >/dev/null || e2e_fail "Depends lacks what dpkg-shlibdeps finds: $depends"
# The ICU runtime that the filter loads when a job needs it, named once.
[ "$(grep -oE '(^|, )libicu[0-9]+' <<<"$depends" | wc -l)" -eq 1 ] || e2e_fail "Depends names ICU not once: $depends"
# lintian leaves its cache files (mldbm-elf-*) in TMPDIR: give it the scratch folder.
mkdir "$e2e_dir/lintian-tmp"
TMPDIR="$e2e_dir/lintian-tmp" e2e_bounded 60 lintian --fail-on error "$deb" >"$e2e_dir/lintian.log" 2>&1 ||
  { cat "$e2e_dir/lintian.log" >&2; e2e_fail "lintian reports errors"; }

contents=$(dpkg-deb --contents "$deb")
expect_entry() {
  grep -E "^$1 root/root +[0-9]+ [-0-9]+ [:0-9]+ \./$2\$" <<<"$contents" >/dev/null ||
    { echo "$contents" >&2; e2e_fail "the package lacks $2 as $1 root/root"; }
}
expect_entry -rwxr-xr-x "${QX_CUPS_SERVERBIN#/}/filter/tarnfilter"
expect_entry -rw-r--r-- usr/share/ppd/qx210/QX210.ppd
expect_entry -rw-r--r-- usr/share/doc/qx210-printing/copyright
expect_entry -rw-r--r-- usr/share/doc/qx210-printing/changelog.gz
expect_entry -rw-r--r-- usr/share/doc/qx210-printing/README.md
# The print dialog host with its manual page, the platform library and both
# plug-ins, in the private folder under the (multiarch) libdir.
expect_entry -rwxr-xr-x usr/bin/printdialog
expect_entry -rw-r--r-- usr/share/man/man1/printdialog\.1\.gz
expect_entry -rwxr-xr-x usr/bin/qx210-admin
expect_entry -rw-r--r-- usr/share/man/man1/qx210-admin\.1\.gz
private='usr/lib/([a-z0-9_-]+/)?qx210'
expect_entry -rw-r--r-- "$private/libplatform\.so"
for plugin in jobaccount-panel security-panel; do
  expect_entry -rw-r--r-- "$private/plugins/$plugin\.plugin/$plugin\.so"
  expect_entry -rw-r--r-- "$private/plugins/$plugin\.plugin/Info\.plist"
done

# The package edits no cupsd.conf: after installing, its postinst prints
# one line, naming the command that does.
dpkg-deb --control "$deb" "$e2e_dir/control"
[ "$(stat -c %a "$e2e_dir/control/postinst")" = 755 ] || e2e_fail "the postinst is not mode 0755"
said=$(sh "$e2e_dir/control/postinst" configure)
[ "$(wc -l <<<"$said")" -eq 1 ] && grep -F "qx210-admin privacy on" <<<"$said" >/dev/null ||
  e2e_fail "the postinst said: $said"
! grep -E 'cupsd\.conf|lpadmin|cupsctl' "$e2e_dir/control/postinst" | grep -v '^#' ||
  e2e_fail "the postinst touches the scheduler's configuration"

root="$e2e_dir/root"
mkdir -m 0755 "$root"
dpkg-deb -x "$deb" "$root"
e2e_stage_serverbin "$root$QX_CUPS_SERVERBIN"
e2e_stage_datadir "$root/usr/share/ppd" "$root$QX_CUPS_DATADIR"
e2e_write_config
mkdir -m 0755 "$e2e_dir/out"
e2e_start_cupsd

e2e_add_model_queue packaged qx210/QX210.ppd

e2e_print_to packaged secure -t "Packaged" -o job-password=2468
e2e_expect_starts_with "$e2e_dir/secure.prn" "$E2E_UEL@PJL
@PJL SET STRINGCODESET = UTF8
@PJL JOB NAME = \"Packaged\"
@PJL SET USERNAME = \"$(id -un)\"
@PJL SET HOLD = ON
@PJL SET HOLDTYPE = PRIVATE
@PJL SET HOLDKEY = \"2468\"
" "prelude from the packaged filter"
e2e_expect_ends_with "$e2e_dir/secure.prn" "%%EOF
$E2E_UEL" "%%EOF then the closing UEL"
grep -E "Started filter $root$QX_CUPS_SERVERBIN/filter/tarnfilter " "$e2e_dir/log/error_log" >/dev/null ||
  e2e_fail "cupsd did not run the unpacked filter"

echo "PASS: package"
