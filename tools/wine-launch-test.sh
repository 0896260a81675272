#!/usr/bin/env bash
# Tests the relaunch rule of tools/wine-launch.sh with stand-ins for Wine: a
# program that fails to start once and then runs is launched again and passes;
# one that runs and fails, or fails without a word after its first moments, is
# launched once and fails; one that fails to start twice fails. Each stand-in
# counts its launches in a file. Run by ctest (the WineLaunch test).
set -uo pipefail

launcher=$(cd "$(dirname "$0")" && pwd)/wine-launch.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-ins, each called as `stand-in PROGRAM --gtest_filter=NAME`.
write_stand_in() {
    local name=$1 body=$2
    printf '#!/usr/bin/env bash\necho launch >>"%s/launches"\n%s\n' "$work" "$body" >"$work/$name"
    chmod +x "$work/$name"
}
write_stand_in fails-to-start-once '[ "$(wc -l <"'"$work"'/launches")" -gt 1 ] || exit 1
echo "[  PASSED  ] 1 test."'
write_stand_in never-starts 'exit 1'
write_stand_in runs-and-fails 'echo "[  FAILED  ] Suite.Name"; exit 1'
write_stand_in fails-on-stderr-only 'echo "fatal: no display" >&2; exit 1'
write_stand_in fails-silently-later 'sleep 0.5; exit 1'
write_stand_in passes-silently 'exit 0'

failures=0
fail() {
    echo "FAILED $1: $2" >&2
    failures=$((failures + 1))
}

# stand-in | first moments (ms) | exit status | launches | relaunch notices naming the test
# A stand-in that must count as never started gets a span no load can outrun;
# one that must count as started sleeps well past a short one.
while IFS='|' read -r stand_in moments status launches notices; do
    : >"$work/launches"
    rm -f "$work/relaunched"
    K72_LAUNCH_MOMENTS_MS=$moments K72_RELAUNCH_LOG=$work/relaunched \
        "$launcher" "$work/$stand_in" program.exe --gtest_filter=Suite.Name >"$work/stdout" 2>"$work/stderr"
    got_status=$?
    got_launches=$(wc -l <"$work/launches")
    got_notices=$(grep -c '^Suite\.Name ' "$work/relaunched" 2>/dev/null)
    ((got_status == status)) || fail "$stand_in" "exit status $got_status, expected $status"
    ((got_launches == launches)) || fail "$stand_in" "launched $got_launches times, expected $launches"
    ((got_notices == notices)) || fail "$stand_in" "$got_notices relaunch notices, expected $notices"
done <<'TABLE'
fails-to-start-once|60000|0|2|1
never-starts|60000|1|2|2
runs-and-fails|60000|1|1|0
fails-on-stderr-only|60000|1|1|0
fails-silently-later|100|1|1|0
passes-silently|60000|0|1|0
TABLE

# Each stream reaches its own stream, also through a relaunch.
: >"$work/launches"
"$launcher" "$work/fails-to-start-once" >"$work/stdout" 2>"$work/stderr"
grep -qx '\[  PASSED  \] 1 test.' "$work/stdout" || fail fails-to-start-once "its output is not on stdout"
: >"$work/launches"
"$launcher" "$work/fails-on-stderr-only" >"$work/stdout" 2>"$work/stderr"
[ ! -s "$work/stdout" ] && grep -qx 'fatal: no display' "$work/stderr" || fail fails-on-stderr-only "its stderr is not on stderr alone"

((failures == 0))
