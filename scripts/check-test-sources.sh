#!/usr/bin/env bash
# Compiles each test source, and each header only the tests use, on its own, syntax only, with
# the compiler given: clang++ or g++. The build joins up to 16 sources into one unity file behind
# a precompiled header, so a test that uses a name without including its header still builds
# there, on what the precompiled header or the files before it brought in, and breaks once the
# batches move. Here every file stands alone: a source with its target's flags from the compile
# database less the precompiled header, a header (or a source the database does not know yet)
# with the flags every test shares.
# The build folder need only be configured. What the build makes that a test includes, moc's
# output for a Q_OBJECT class in a test source ("x_test.moc", in <target>_autogen/include), is
# made here first, by building the <target>_autogen of each checked source's target; the files
# made at configure time (ecu_tree_data.cpp) are there already.
# Usage: scripts/check-test-sources.sh clang++|g++ [file...]
# checks every test file, or only the files named; BUILD_DIR (default build) is the build folder.
set -euo pipefail

compiler=${1:?usage: $0 clang++|g++ [file...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BUILD_DIR:-build}
database=$build/compile_commands.json
[ -f "$database" ] || {
  echo "$database is missing: configure the build first (make run, make build, or" \
       "cmake -S . -B ${BUILD_DIR:-build} -G Ninja)" >&2
  exit 2
}

# Prints "file<TAB>flags" for every test file, or for each file named; a unity file names its
# sources by #include.
list_test_files() {
  python3 - "$root" "$database" "$@" <<'PY'
import json, os, re, shlex, subprocess, sys

root, database, *named = sys.argv[1:]
test_source = re.compile(r'^(testing|bench)/.*\.cpp$|(_test|_test_[^/]*|_fuzz)\.cpp$')
test_header = re.compile(r'^(testing|bench)/.*\.h$|(test|fuzz)[^/]*\.h$')
flags_of = {}
for entry in json.load(open(database)):
    # Only what decides what the code means: include folders, definitions and the standard. The
    # precompiled header (-include) goes, and so do the warning flags, which are the build's
    # business and differ between the compilers.
    flags, words = [], iter(shlex.split(entry['command'])[1:])
    for word in words:
        if word == '-isystem':
            flags += [word, next(words)]
        elif word.startswith(('-I', '-D', '-std=')):
            flags.append(word)
    text = open(entry['file']).read() if '/Unity/' in entry['file'] else ''
    for source in re.findall(r'#include "([^"]+)"', text) or [entry['file']]:
        flags_of.setdefault(source.removeprefix(root + '/'), flags)

qt = '/usr/include/x86_64-linux-gnu/qt6'
modules = ['', 'QtCore', 'QtGui', 'QtWidgets', 'QtTest', 'QtCharts', 'QtSerialPort', 'QtOpenGL',
           'QtOpenGLWidgets']
shared = ['-std=c++20', '-DGTEST_HAS_PTHREAD=1', '-I' + root]
shared += [arg for module in modules for arg in ('-isystem', f'{qt}/{module}'.rstrip('/'))]
if named:
    for path in (os.path.abspath(name).removeprefix(root + '/') for name in named):
        header = ['-x', 'c++'] if path.endswith('.h') else []
        print(path + '\t' + shlex.join(flags_of.get(path, shared + header)))
    sys.exit()
tracked = subprocess.run(['git', '-C', root, 'ls-files', '--cached', '--others',
                          '--exclude-standard', '*.cpp', '*.h'],
                         capture_output=True, text=True, check=True).stdout.split()
for path in sorted(set(tracked) | set(flags_of)):
    if test_source.search(path):
        print(path + '\t' + shlex.join(flags_of.get(path, shared)))
    elif test_header.search(path):
        print(path + '\t' + shlex.join(shared + ['-x', 'c++']))
PY
}

check_one() {
  local file=${1%%$'\t'*} flags=${1#*$'\t'} output
  if output=$(cd "$root" && eval "\"\$compiler\" -fsyntax-only $flags \"\$file\"" 2>&1); then
    echo "ok   $file"
  else
    printf 'FAIL %s\n%s\n' "$file" "$output"
  fi
}
export -f check_one
export compiler root

files=$(list_test_files "$@")
targets=$(grep -o '[^/ ]*_autogen/include' <<<"$files" | sed 's|/include$||' | sort -u || true)
if [ -n "$targets" ] && ! output=$(cmake --build "$build" --target $targets 2>&1); then
  printf '%s\nThe files the tests include could not be made.\n' "$output" >&2
  exit 2
fi

results=$(xargs -d '\n' -n 1 -P "$(nproc)" bash -c 'check_one "$1"' _ <<<"$files")
grep -v '^ok   ' <<<"$results" || true
total=$(grep -c '^\(ok  \|FAIL\) ' <<<"$results" || true)
failed=$(grep -c '^FAIL ' <<<"$results" || true)
echo "$compiler: $((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
