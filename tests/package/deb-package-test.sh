#!/usr/bin/env bash
# The Debian package of report-dump, made by cpack as scripts/package.sh
# makes it, then unpacked into a scratch root as dpkg would install it: its
# control fields, the files it holds, and the installed program at work.
# usage: deb-package-test.sh CPACK CPACK-CONFIG WORK-DIR VERSION REPORT-DUMP FIXTURE
set -euo pipefail
cpack=$1 config=$2 work=$3 version=$4 built=$5 fixture=$6
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack made no package"
fi
name=quelmora-report-dump
deb=$work/${name}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project: $version"
maintainer_form='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $maintainer_form ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# dpkg-shlibdeps ran: the C library, the one shared library the program
# links against (it carries the C++ runtime and the encoding detector).
depends=$(field Depends)
libc_only='^libc6( \(>= [0-9.]+\))?$'
[[ "$depends" =~ $libc_only ]] || fail "Depends: $depends (libc6 alone expected)"

# Exactly the program, its manual page and the two files every Debian
# package carries.
held=$(dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print $NF }' | sort)
expected="./usr/bin/report-dump
./usr/share/doc/$name/changelog.gz
./usr/share/doc/$name/copyright
./usr/share/man/man1/report-dump.1.gz"
[ "$held" = "$expected" ] || fail "the package holds:"$'\n'"$held"

dpkg --extract "$deb" "$work/root"
installed=$work/root/usr/bin/report-dump
"$installed" --help >"$work/help.txt" || fail "report-dump --help failed"
grep -q '^usage: report-dump' "$work/help.txt" || fail "report-dump --help printed no usage"
[ "$("$installed" --version)" = "report-dump $version" ] || fail "report-dump --version: $("$installed" --version)"
"$built" "$fixture" >"$work/expected.txt" || fail "the built report-dump failed on $fixture"
"$installed" "$fixture" >"$work/actual.txt" || fail "the installed report-dump failed on $fixture"
cmp "$work/expected.txt" "$work/actual.txt" || fail "the installed report-dump prints otherwise"
# A report on standard input, as "-" and as /dev/stdin, from a pipe and a file.
"$installed" - <"$fixture" | cmp - "$work/expected.txt" || fail "report-dump - < file"
cat "$fixture" | "$installed" - | cmp - "$work/expected.txt" || fail "cat file | report-dump -"
cat "$fixture" | "$installed" /dev/stdin | cmp - "$work/expected.txt" ||
  fail "cat file | report-dump /dev/stdin"

# The manual page says what --help says, under the name man looks for.
manual=$work/root/usr/share/man/man1/report-dump.1.gz
gzip -t "$manual" || fail "the manual page is not gzip"
zcat "$manual" | grep -q '^\.TH REPORT-DUMP 1 ' || fail "the manual page has no title line"
zcat "$manual" | grep -qF 'reads standard input' || fail "the manual page lacks --help's text"
echo "ok: $deb installs a working report-dump"
