#!/usr/bin/env bash
# Signing the release: a throwaway certificate made here with openssl, the
# zip and the Windows Installer package made by cpack with the options that
# scripts/package.sh --sign passes, every signature checked with
# osslsigncode verify, and the signed program read by the shipped slice's
# resource tests under Wine. Wrong signing input must fail package.sh at
# once, with a message that says why.
#
# usage: signing-test.sh CPACK CPACK-CONFIG WORK-DIR VERSION PACKAGE-SH WINE-RUN... RESOURCE-TESTS
set -euo pipefail
cpack=$1 config=$2 work=$3 version=$4 package_sh=$5
shift 5
resource_tests=("$@")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cd "$work"
# A self-signed code-signing certificate, its key, and both in a .pfx with
# a password, as a certificate authority would hand them over.
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out certificate.pem -days 2 \
  -subj "/CN=Quelmora test signer" -addext extendedKeyUsage=codeSigning 2>/dev/null
printf 'throwaway password\n' >password.txt
printf 'not the password\n' >wrong-password.txt
openssl pkcs12 -export -inkey key.pem -in certificate.pem -out signer.pfx -passout file:password.txt

# Wrong input: a clear message and a non-zero status, before any build.
refuses() { # EXPECTED-MESSAGE ARGUMENTS...
  local expected=$1 status=0
  shift
  timeout 60 "$package_sh" "$@" >refused.txt 2>&1 || status=$?
  [ "$status" != 0 ] || fail "package.sh $* succeeded"
  grep -q "^package.sh: .*$expected" refused.txt || fail "package.sh $*: $(cat refused.txt)"
}
refuses "cannot read the certificate" --sign "$work/missing.pfx"
refuses "cannot open .*signer.pfx with the password given" --sign signer.pfx --password-file wrong-password.txt
refuses "go with --sign" --timestamp http://127.0.0.1:9/

# A time-stamp server that cannot be reached fails the signing, and leaves
# no package behind.
if "$cpack" --config "$config" -B unreachable -D QUELMORA_SIGN_PKCS12="$work/signer.pfx" \
  -D QUELMORA_SIGN_PASSWORD_FILE="$work/password.txt" \
  -D QUELMORA_SIGN_TIMESTAMP=http://127.0.0.1:9/ >unreachable.log 2>&1; then
  fail "signing with an unreachable time-stamp server succeeded"
fi
grep -q "could not sign" unreachable.log || fail "no reason given: $(tail -n 5 unreachable.log)"
[ -z "$(ls unreachable/*.zip unreachable/*.msi 2>/dev/null)" ] || fail "a package was left: $(ls unreachable)"

if ! "$cpack" --config "$config" -B signed -D QUELMORA_SIGN_PKCS12="$work/signer.pfx" \
  -D QUELMORA_SIGN_PASSWORD_FILE="$work/password.txt" >cpack.log 2>&1; then
  cat cpack.log >&2
  fail "cpack made no signed packages"
fi
name=Quelmora-$version-win32
unzip -q "signed/$name.zip" -d zip
mkdir msi && msiextract -C msi "signed/$name.msi" >/dev/null
mapfile -t programs < <(find zip msi -name '*.exe' | sort)
[ "${#programs[@]}" = 4 ] || fail "the programs in the zip and the package: ${programs[*]}"
for file in "signed/$name.msi" "${programs[@]}"; do
  osslsigncode verify -CAfile certificate.pem -in "$file" >verify.txt 2>&1 ||
    fail "$file: $(tail -n 5 verify.txt)"
  grep -q 'Signature verification: ok' verify.txt || fail "$file: $(cat verify.txt)"
done

# The signature sits at the end of the file, where the resources are not:
# what the loader reads of them is unchanged.
QUELMORA_RESOURCE_TEST_PROGRAM="Z:$work/zip/$name/Quelmora.exe" \
  "${resource_tests[@]}" --gtest_filter='ExecutableResources.*' >resources.txt 2>&1 ||
  { cat resources.txt >&2; fail "the signed Quelmora.exe fails the resource tests"; }
grep -q '^\[  PASSED  \] 4 tests' resources.txt || fail "$(cat resources.txt)"
echo "ok: the programs and the package are signed, verified, and the resources read"
