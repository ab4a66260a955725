#!/usr/bin/env bash
# Sets up, builds LOFTWICK and runs it unattended on a small sample BBS made fresh in
# work/sample: the CD's FILES.BBS (drive D:) is entered into file area 3 of the BBS on
# drive C:. Then shows what the run added.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

bin="$PWD/build/release/src/control"
work=$(python3 sample/make_sample_bbs.py work/sample)
cd "$work"
export LOFTWICK_DRIVES=$(cat drives.env) LOFTWICK_PAUSE_MS=0
echo "\$ LOFTWICK_DRIVES=$LOFTWICK_DRIVES loftwick 'D:\\GAMES\\FILES.BBS' 3 2"
set +e
"$bin/loftwick" 'D:\GAMES\FILES.BBS' 3 2
code=$?
set -e
echo "(exit code $code)"
view="$PWD/../../build/release/src/view/loftwick-view"
if [ -x "$view" ]; then
  echo; echo "\$ loftwick-view c/RG/DATA/CDGAMES.DIR --from 1   # the records this run added"
  "$view" c/RG/DATA/CDGAMES.DIR --from 1
  echo; echo "\$ loftwick-view c/RG/DATA/EXTENDED.DAT"; "$view" c/RG/DATA/EXTENDED.DAT || true
fi
echo; echo "\$ tail -n 12 c/RG/LOGS/SYSOP.LOG"; tail -n 12 c/RG/LOGS/SYSOP.LOG
exit $code
