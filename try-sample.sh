#!/usr/bin/env bash
# Sets up, builds LOFTWICK (without the tests) and runs it unattended on a small sample BBS
# made fresh in work/sample: the CD's FILES.BBS (drive D:) is entered into file area 3 of
# the BBS on drive C:. Then shows what the run added, and how to run the same sample in the
# screens.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build=build/user

# A word as the shell reads it back: in single quotes, a quote inside written as '\''.
quoted() {
  printf "'%s'" "${1//\'/\'\\\'\'}"
}

echo "=== packages"
scripts/install-deps.sh --build-only
echo "=== build ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFTWICK_TESTS=OFF >/dev/null
cmake --build "$build"

bin="$root/$build/src/control/loftwick"
view="$root/$build/src/view/loftwick-view"
work=$(python3 sample/make_sample_bbs.py work/sample)
cd "$work"
drives=$(cat drives.env)
listing='D:\GAMES\FILES.BBS'
setting="LOFTWICK_DRIVES=$(quoted "$drives")"

echo "=== the sample run (in $work)"
echo "\$ $setting LOFTWICK_PAUSE_MS=0 $(quoted "$bin") $(quoted "$listing") 3 2"
set +e
LOFTWICK_DRIVES=$drives LOFTWICK_PAUSE_MS=0 "$bin" "$listing" 3 2
code=$?
set -e
echo "(exit code $code)"

# loftwick-view tells the generation from the renegade.dat that loftwick.cfg names: it
# needs the drives too.
export LOFTWICK_DRIVES=$drives
echo; echo "\$ export $setting"
echo "\$ loftwick-view c/RG/DATA/CDGAMES.DIR --from 1   # the records this run added"
"$view" c/RG/DATA/CDGAMES.DIR --from 1 || true
echo; echo "\$ loftwick-view c/RG/DATA/EXTENDED.DAT"
"$view" c/RG/DATA/EXTENDED.DAT || true
echo; echo "\$ tail -n 12 c/RG/LOGS/SYSOP.LOG"
tail -n 12 c/RG/LOGS/SYSOP.LOG

echo
echo "To run the sample in the screens, on a fresh copy (type $listing, 2 fields, area 3):"
echo "  cd $(quoted "$root") && python3 sample/make_sample_bbs.py work/sample >/dev/null &&"
echo "  cd $(quoted "$work") && $setting $(quoted "$bin")"
exit $code
