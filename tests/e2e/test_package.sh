#!/usr/bin/env bash
# The Debian package as a sysop gets it: packs a release build with `cpack -G DEB`,
# unpacks the package into an empty root and runs what it installed — both programs'
# --version and --help, the manual pages, the viewer on a hand-made file, and the installed
# loftwick on the sample BBS, unattended, with the viewer on what that run added.
#
#   test_package.sh [SOURCE_DIR [BUILD_DIR]]
#
# BUILD_DIR is a release build already built (ctest passes its own): the package is packed
# from it, into a directory of this test's, and nothing in it is built again. Without it, a
# fresh release build without the tests is made and packed.
set -euo pipefail

source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
build_dir=${2:+$(cd "$2" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check_eq() {  # what, got, expected
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

version=$(sed -n 's/^project(loftwick VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project version in CMakeLists.txt" >&2; exit 1; }

if [ -z "$build_dir" ]; then
  echo "== build $version"
  build_dir="$work/build"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLOFTWICK_TESTS=OFF >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
  cmake --build "$build_dir" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
fi
check_eq "build type of $build_dir" \
  "$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")" Release
echo "== pack $version from $build_dir"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
deb="$work/package/loftwick_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; ls "$work/package" >&2; exit 1; }

echo "== package fields and contents"
check_eq "Package" "$(dpkg-deb -f "$deb" Package)" loftwick
check_eq "Version" "$(dpkg-deb -f "$deb" Version)" "$version"
check_eq "Section" "$(dpkg-deb -f "$deb" Section)" utils
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
description=$(dpkg-deb -f "$deb" Description)
synopsis=$(head -n 1 <<<"$description")
[ -n "$synopsis" ] || fail "no Description"
# The extended lines are indented by one blank and do not say the synopsis again.
if tail -n +2 <<<"$description" | grep -q -e '^  ' -e "^ $synopsis\$"; then
  fail "extended description badly formed: $description"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6; do
  case ", $depends," in *", $library"[\ ,\(]*) ;; *) fail "Depends '$depends' lacks $library" ;; esac
done
# Every package it depends on is one this kind of machine has.
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=$(echo "$item" | sed 's/^ *//; s/[ (].*//')
  dpkg-query -W "$name" >/dev/null 2>&1 || fail "depends on $name, which is not installed here"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/loftwick ./usr/bin/loftwick-view \
            ./usr/share/man/man1/loftwick.1.gz ./usr/share/man/man1/loftwick-view.1.gz \
            ./usr/share/doc/loftwick/copyright; do
  grep -qx -- "$path" <<<"$contents" || fail "package lacks $path"
done

echo "== install into an empty root"
root="$work/root"
mkdir "$root"
dpkg -x "$deb" "$root"
bin="$root/usr/bin"
cmp -s "$root/usr/share/doc/loftwick/copyright" "$source_dir/LICENSE" ||
  fail "the package's copyright file is not the LICENSE"
for program in loftwick loftwick-view; do
  [ -x "$bin/$program" ] || fail "$program not installed"
  if ldd "$bin/$program" | grep -q 'not found'; then fail "$program lacks a library"; fi
done
# Where this machine lets us, a real install with dpkg into a root of its own.
if [ "$(id -u)" -eq 0 ]; then
  admin="$work/dpkg-root/var/lib/dpkg"
  mkdir -p "$admin/info" "$admin/updates"
  touch "$admin/status" "$admin/available"
  dpkg --root="$work/dpkg-root" --force-depends --force-script-chrootless -i "$deb" \
    >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i into a fresh root"; }
  [ -x "$work/dpkg-root/usr/bin/loftwick" ] || fail "dpkg -i left no usr/bin/loftwick"
fi

echo "== --version and --help"
check_eq "loftwick --version" "$("$bin/loftwick" --version)" "loftwick $version"
check_eq "loftwick-view --version" "$("$bin/loftwick-view" --version)" \
  "loftwick-view $version"
help=$("$bin/loftwick" --help) || fail "loftwick --help exit $?"
check_eq "help's first line" "$(head -n 1 <<<"$help")" \
  "Usage: loftwick [ListPath [AreaNumber [FieldsBeforeDescription]]]"
grep -q 'loftwick(1)' <<<"$help" || fail "help does not point to loftwick(1)"
"$bin/loftwick-view" --help | grep -q '^Usage: loftwick-view FILE' ||
  fail "loftwick-view --help"

echo "== manual pages"
for page in loftwick loftwick-view; do
  file="$root/usr/share/man/man1/$page.1.gz"
  warnings=$(zcat "$file" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  th_version=$(zcat "$file" | sed -n "s/^\\.TH .*\"$page \\([0-9.]*\\)\".*/\\1/p")
  check_eq "$page.1 version" "$th_version" "$version"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l $page.1"
done

echo "== the installed viewer on a hand-made file"
# Two FileEntryRecords (146 bytes: FileName at 0, Description at 13, ExtendedIndex at
# 131) and 4 bytes of a third, as a write cut short leaves them.
python3 - "$work/HAND.DIR" <<'EOF'
import struct, sys
def record(name, description):
    r = bytearray(146)
    r[0:13] = bytes([len(name)]) + name.encode().ljust(12, b"\0")
    r[13:14 + len(description)] = bytes([len(description)]) + description.encode("cp437")
    r[131:135] = struct.pack("<i", -1)
    return bytes(r)
with open(sys.argv[1], "wb") as f:
    f.write(record("GAME    .ZIP", "A game") + record("TOOL    .ARJ", "A tool\x1b[2J") + b"\0" * 4)
EOF
"$bin/loftwick-view" "$work/HAND.DIR" >"$work/hand.txt" || fail "view HAND.DIR exit $?"
grep -q '^record  FileName      Size  Date  Points  Uploader  Description$' "$work/hand.txt" ||
  fail "table lacks its heading line"
grep -q '^     1  TOOL    \.ARJ     0             0            A tool\\x1B\[2J$' "$work/hand.txt" ||
  fail "table lacks the line of TOOL    .ARJ"
"$bin/loftwick-view" --long "$work/HAND.DIR" >"$work/hand-long.txt" || fail "view --long exit $?"
grep -q '^  FileName  *TOOL    \.ARJ$' "$work/hand-long.txt" || fail "--long lacks TOOL    .ARJ"
grep -q 'A tool\\x1B\[2J' "$work/hand.txt" || fail "escape byte not shown as \\x1B"
grep -q '^Note: the last 4 bytes' "$work/hand.txt" || fail "no partial-record note"
if LC_ALL=C grep -q $'\x1b' "$work/hand.txt"; then fail "a raw ESC reached the output"; fi
"$bin/loftwick-view" --json "$work/HAND.DIR" >"$work/hand.json" 2>"$work/hand.err" ||
  fail "view --json exit $?"
python3 -c '
import json, sys
records = json.load(open(sys.argv[1]))
assert [r["FileName"] for r in records] == ["GAME    .ZIP", "TOOL    .ARJ"], records
assert records[1]["Description"] == "A tool\x1b[2J", records
assert records[0]["ExtendedIndex"] == -1, records
' "$work/hand.json" || fail "view --json output"
grep -q 'only part of a record' "$work/hand.err" || fail "JSON mode: no note on standard error"
# A wrong command line, a file that is not there and one that cannot be read each have
# their own exit code.
view_exit() {
  set +e
  "$bin/loftwick-view" "$@" >/dev/null 2>&1
  echo $?
  set -e
}
check_eq "exit code for a wrong command line" "$(view_exit --bogus "$work/HAND.DIR")" 2
check_eq "exit code for --long with --json" "$(view_exit --long --json "$work/HAND.DIR")" 2
check_eq "exit code for a missing file" "$(view_exit "$work/MISSING.DIR")" 3
check_eq "exit code for a directory" "$(view_exit --kind dir "$work")" 4

sample="$source_dir/sample/make_sample_bbs.py"
if [ -f "$sample" ]; then
  echo "== the installed loftwick on the sample BBS, unattended"
  tree=$(python3 "$sample" "$work/sample")
  dir="$tree/c/RG/DATA/CDGAMES.DIR"
  before=$("$bin/loftwick-view" --json "$dir" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)))')
  set +e
  (cd "$tree" && LOFTWICK_DRIVES=$(cat drives.env) LOFTWICK_PAUSE_MS=0 \
    "$bin/loftwick" 'D:\GAMES\FILES.BBS' 3 2 >"$work/transcript.txt" 2>"$work/run.err" </dev/null)
  code=$?
  set -e
  check_eq "exit code of the sample run" "$code" 0
  [ "$code" -eq 0 ] || { cat "$work/transcript.txt" "$work/run.err" >&2; }
  summary=$(tail -n 1 "$work/transcript.txt")
  echo "$summary"
  added=$(sed -n 's/^loftwick: .* \([0-9][0-9]*\) files added,.*/\1/p' <<<"$summary")
  [ -n "$added" ] && [ "$added" -gt 0 ] || fail "transcript's last line: '$summary'"
  after=$("$bin/loftwick-view" --json "$dir" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)))')
  check_eq "records added to CDGAMES.DIR" "$((after - before))" "${added:-0}"
  # Each record the run added names a file that is in the area's directory.
  "$bin/loftwick-view" --json --from "$before" "$dir" | python3 -c '
import json, os, sys
names = {n.upper() for n in os.listdir(sys.argv[1])}
for r in json.load(sys.stdin):
    base, ext = r["FileName"][:8].rstrip(), r["FileName"][9:].rstrip()
    assert (base + ("." + ext if ext else "")) in names, r["FileName"]
' "$tree/cdrom/GAMES" || fail "an added record names no file of the area"
  for file in c/RG/DATA/FBASES.DAT c/RG/DATA/USERS.DAT c/RG/RENEGADE.DAT c/RG/DATA/EXTENDED.DAT; do
    [ -f "$tree/$file" ] || continue
    "$bin/loftwick-view" "$tree/$file" >/dev/null || fail "view $file exit $?"
  done

  echo "== the man page's crontab job, as cron runs it, on a CD that is not there"
  # The job line and the program it names, from the page itself.
  job=$(sed -n 's/^15 3 \* \* \* //p' "$source_dir/doc/loftwick.1" | sed 's/\\e/\\/g')
  program=$(grep -o '/usr[a-z/]*/loftwick ' <<<"$job" | tr -d ' ')
  [ -n "$job" ] && [ -n "$program" ] || fail "no crontab job naming its program in the man page"
  grep -qx -- ".$program" <<<"$contents" || fail "the crontab job names $program, not in the package"
  # Cron's own path and nothing else of this environment; the paths of this test tree.
  job=${job//"$program"/"$bin/loftwick"}
  job=${job/cd \/srv\/bbs/cd "$tree"}
  set +e
  mailed=$(env -i PATH=/usr/bin:/bin LOFTWICK_DRIVES="$(cat "$tree/drives.env")" \
    LOFTWICK_PAUSE_MS=0 sh -c "$job" 2>&1 </dev/null)
  code=$?
  set -e
  check_eq "exit code of the crontab job" "$code" 0
  # What cron mails: the missing listing's line, and no exit status (the run's end is 0).
  grep -q '^loftwick: the listing D:\\FILES.BBS does not exist (looked for as ' <<<"$mailed" ||
    fail "cron would mail '$mailed', not the missing listing"
  [ "$(wc -l <<<"$mailed")" -eq 1 ] || fail "cron would mail more than the one line: '$mailed'"
  grep -q 'DOES NOT exist' "$tree/loftwick.log" || fail "the job's transcript is not in its log"
else
  echo "== no sample BBS generator: the sample run is left out"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package test passed"
