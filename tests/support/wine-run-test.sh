#!/usr/bin/env bash
# wine-run.sh, with stand-ins for the loader: which starts are tried again,
# and that output and status come through as the program gave them.
set -u
run=$(dirname "$0")/wine-run.sh
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A stand-in loader: runs its program, a shell snippet,, counting its starts.
cat >"$work/loader" <<'LOADER'
#!/usr/bin/env bash
echo x >>"$COUNT"
eval "$1"
LOADER
chmod +x "$work/loader"

# case | snippet | expected status | starts | stdout | stderr
while IFS='|' read -r name snippet status starts stdout stderr; do
  export COUNT=$work/count-$name
  "$run" "$work/loader" "$snippet" >"$work/out" 2>"$work/err"
  got=$?
  got_starts=$(wc -l <"$COUNT")
  [ "$got" = "$status" ] || fail "$name: status $got, expected $status"
  [ "$got_starts" = "$starts" ] || fail "$name: $got_starts starts, expected $starts"
  [ "$(cat "$work/out")" = "$stdout" ] || fail "$name: stdout '$(cat "$work/out")'"
  if [ -n "$stderr" ]; then
    grep -q "$stderr" "$work/err" || fail "$name: stderr '$(cat "$work/err")'"
  elif [ -s "$work/err" ]; then
    fail "$name: unexpected stderr '$(cat "$work/err")'"
  fi
done <<'CASES'
passes|echo ran; exit 0|0|1|ran|
fails_after_printing|echo '[ FAILED ]'; exit 1|1|1|[ FAILED ]|
fails_printing_only_errors|echo broken >&2; exit 3|3|1||broken
silent_success|exit 0|0|1||
silent_failure_then_runs|[ $(wc -l <"$COUNT") -gt 1 ] && { echo ran; exit 0; }; exit 53|0|2|ran|status 53 before printing anything
silent_failure_twice|exit 53|53|2||status 53 before printing anything
CASES

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
