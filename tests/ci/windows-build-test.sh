#!/usr/bin/env bash
# What the Windows workflow builds, checked here where Windows cannot run:
#  - the README's lines for building on Windows are run, as written, by
#    .github/workflows/windows.yml, with the MSYS2 packages the README names;
#  - the preset windows-msys2 configures, with the MinGW-w64 toolchain
#    standing in for MSYS2's compilers (-DCMAKE_TOOLCHAIN_FILE on the command
#    line, which the preset leaves to the compilers it finds), and takes the
#    branches it takes on Windows: no unknown cache variable, no Wine, the
#    Windows-only tests registered, the stand-in named to every test that
#    needs it;
#  - the leg that Debian's MinGW-w64 builds for the Windows runner
#    configures as the workflow configures it, and the tests the workflow
#    leaves out there are those that need a tool of the building machine.
#
#   windows-build-test.sh SOURCE_DIR WORK_DIR
set -u
src=${1:?usage: windows-build-test.sh SOURCE_DIR WORK_DIR}
work=${2:?usage: windows-build-test.sh SOURCE_DIR WORK_DIR}
workflow=$src/.github/workflows/windows.yml
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The indented lines under "To build it yourself on Windows", and the
# packages of its pacman line.
readme_block=$(awk '/^To build it yourself on Windows/ { on = 1; next }
                    on && /^    / { print substr($0, 5); seen = 1; next }
                    on && seen && !/^    / { exit }' "$src/README.md")
[ -n "$readme_block" ] || fail "README.md has no lines under \"To build it yourself on Windows\""
while IFS= read -r line; do
  case "$line" in
    pacman*)
      for package in $line; do
        case "$package" in
          mingw-w64-*) grep -qx " *$package" "$workflow" || fail "the workflow does not install $package" ;;
        esac
      done
      ;;
    *) grep -qxF "          $line" "$workflow" || fail "the workflow does not run the README's line: $line" ;;
  esac
done <<<"$readme_block"

rm -rf "$work"
cd "$src" || exit 2
if ! cmake --preset windows-msys2 -B "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw-i686.cmake" >"$work.log" 2>&1; then
  cat "$work.log"
  fail "the preset windows-msys2 does not configure"
else
  grep -A5 "not used by the project" "$work.log" && fail "the preset sets a variable the project does not know"
  ctest --test-dir "$work" --show-only=json-v1 >"$work.json"
  python3 - "$work.json" <<'PY' || fail "the tests are not registered as on Windows itself"
import json, sys
with open(sys.argv[1]) as listing:
    tests = {t["name"]: t for t in json.load(listing)["tests"]}
def env(test):
    for p in test.get("properties", []):
        if p["name"] == "ENVIRONMENT":
            return p["value"]
    return []
problems = []
for name in ("CheckOnWindows.CtrlCAndCtrlBreakStopTheCheckAndRemoveTheReport",
             "CheckOnWindows.AsSystemTheCheckUsesSystemsTemporaryFolderAndLeavesNothing",
             "RealToolWindowTest.TheSystemsOwnToolsVersionShows",
             "CheckController.EventsLeadToTheirStates"):
    if name not in tests:
        problems.append(f"{name} is not registered")
if "wine_prefix" in tests:
    problems.append("a Wine prefix is made")
for name, test in tests.items():
    command = " ".join(test.get("command", []))
    if "wine-run.sh" in command or "/usr/lib/wine/" in command:
        problems.append(f"{name} runs under Wine: {command}")
for name in ("CheckCommandTest.AVersionIsReadAndNothingIsLeft", "WindowTest.OutcomeOfTheCheckShowsInTheWindow"):
    if name in tests and not any(v.startswith("QUELMORA_TEST_TOOL=") and v.endswith("dxdiag.exe") for v in env(tests[name])):
        problems.append(f"{name} is not told where the stand-in tool is")
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
fi
rm -rf "$work" "$work.log" "$work.json"

# The leg that Debian's MinGW-w64 builds and the Windows runner tests from
# an artifact: configured as the workflow configures it, its tests run
# directly (no Wine), the stand-in named; and the Windows test programs'
# tests that run a tool of the building machine instead (Python, the
# building machine's CMake) are exactly those the workflow leaves out.
leg_options="-DCMAKE_BUILD_TYPE=Release -DQUELMORA_TEST_SWITCHES=ON -DQUELMORA_RUN_TESTS_ON=windows"
grep -qF -- "--toolchain /w/src/cmake/toolchain-mingw-i686.cmake" "$workflow" && grep -qF -- "$leg_options" "$workflow" ||
  fail "the workflow does not configure the Debian-built leg with $leg_options"
excluded=$(grep -o -- '-E "^([a-z_|]*)\$"' "$workflow" | sed 's/^-E "^(//; s/)\$"$//' | tr '|' '\n' | sort)
# shellcheck disable=SC2086 # the options are words
if ! cmake -S "$src" -B "$work" --toolchain "$src/cmake/toolchain-mingw-i686.cmake" $leg_options >"$work.log" 2>&1; then
  cat "$work.log"
  fail "the Debian-built leg does not configure"
else
  ctest --test-dir "$work" --show-only=json-v1 >"$work.json"
  python3 - "$work.json" "$work" "$excluded" <<'PY' || fail "the Debian-built leg's tests are not as the workflow runs them"
import json, sys
listing, build, excluded = sys.argv[1], sys.argv[2], set(sys.argv[3].split())
with open(listing) as f:
    tests = {t["name"]: t for t in json.load(f)["tests"]}
def prop(test, name, default):
    for p in test.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return default
problems = []
for name in ("CheckOnWindows.AsSystemTheCheckUsesSystemsTemporaryFolderAndLeavesNothing",
             "CheckCommandTest.OutputRefusesALinkOnTheWay"):
    if name not in tests:
        problems.append(f"{name} is not registered")
host_tools = set()
for name, test in tests.items():
    command = test.get("command", [])
    if any("wine-run.sh" in c or "/usr/lib/wine/" in c for c in command):
        problems.append(f"{name} runs under Wine")
    if "wine" in prop(test, "LABELS", []) and command and not (command[0].startswith(build) and command[0].endswith(".exe")):
        host_tools.add(name)
if host_tools != excluded:
    problems.append(f"tests that run a tool of the building machine: {sorted(host_tools)}; the workflow leaves out {sorted(excluded)}")
if not any(v.startswith("QUELMORA_TEST_TOOL=") for v in prop(tests["CheckCommandTest.AVersionIsReadAndNothingIsLeft"], "ENVIRONMENT", [])):
    problems.append("the stand-in is not named to the tests")
if problems:
    print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
fi
rm -rf "$work" "$work.log" "$work.json"
[ "$failures" -eq 0 ] && echo "the README's Windows build is the workflow's, the preset windows-msys2 configures, and so does the Debian-built leg as the workflow runs it"
exit $((failures > 0))
