#!/usr/bin/env bash
# Checks the format of the C++ sources and that the folders depend on one
# another downward only (scripts/layers.txt), then builds and runs every test: a
# normal build (GCC), the Debian package, an AddressSanitizer and
# UndefinedBehaviorSanitizer build and the end-to-end tests under
# ThreadSanitizer (clang), with a short libFuzzer run beside those two. Fails
# on any failure or report. Each stage prints its seconds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
"$ROOT/scripts/install-deps.sh"

JOBS="$(nproc)"
# The commands the package must hold; it holds every one the build installs.
PACKAGE_COMMANDS=(velmora velmora-server velmora-client velmora-computer velmora-panel)
PACKAGE_DIR="$ROOT/build-deb"
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export LP_NUM_THREADS=0
# Mesa's software renderer compiles its shaders without optimizing them:
# they draw a few frames of a small window, and a process that draws spent
# more of its time compiling than drawing.
export GALLIVM_PERF=nopt

# Mesa's shader disk cache, in FOLDER, or none (off). The programs and tests
# that draw compile the same shaders, about a third of a second each at
# their start; a cache that a stage's processes share compiles each once.
# The run makes its own, new each time, so that runs share no state. The
# AddressSanitizer stage runs without: the cache's writer thread, busy at
# exit, makes LeakSanitizer's exit check crash ("Tracer caught signal 11"),
# so that a test passed or failed from one run to the next.
shader_cache() {  # shader_cache FOLDER|off
  if [ "$1" = off ]; then
    export MESA_SHADER_CACHE_DISABLE=true
    unset MESA_SHADER_CACHE_DIR
  else
    unset MESA_SHADER_CACHE_DISABLE
    export MESA_SHADER_CACHE_DIR="$1"
  fi
}
SHADER_CACHE="$ROOT/build/shader-cache"
rm -rf "$SHADER_CACHE"

# Each stage prints its seconds when it ends, and the last line of the
# run lists them all.
STAGE="" STAGE_START=0 STAGE_TIMES=""
end_stage() {
  [ -n "$STAGE" ] || return 0
  echo "--- $STAGE: $((SECONDS - STAGE_START)) s"
  STAGE_TIMES+="${STAGE_TIMES:+, }$STAGE $((SECONDS - STAGE_START)) s"
}
stage() { end_stage; STAGE="$*" STAGE_START=$SECONDS; echo; echo "=== $* ==="; }

# Runs ctest in a build directory, beside X servers for the tests that draw
# in a GLUT window, one test on each at a time (the end-to-end tests start
# their own, one per program); a test that was skipped (for instance for
# want of a display) fails the run as surely as one that failed.
run_ctest() {  # run_ctest DIR [ctest options...]
  local dir="$1"; shift
  (cd "$dir" && DISPLAYS="$JOBS" "$ROOT/scripts/ctest-on-displays.sh" --output-on-failure "$@") 2>&1 \
    | tee "$dir/ctest.log"
  if grep -q "The following tests did not run" "$dir/ctest.log"; then
    echo "Some tests were skipped." >&2
    exit 1
  fi
}

# Configures and builds DIR: everything, or only the targets after --target.
# A new build folder is made for Ninja, which compiles a target's sources
# while the libraries it links are still being built (make waits for them);
# a folder made before keeps its generator.
build() {  # build DIR [cmake options...] [--target TARGET...]
  local dir="$1" options=() targets=(); shift
  while [ $# -gt 0 ] && [ "$1" != --target ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=(--target "$@")
  # A folder configured for another compiler is made anew: CMake would
  # throw its cache away and mistake the generator.
  local option
  for option in "${options[@]}"; do
    if [[ "$option" == -DCMAKE_CXX_COMPILER=* ]] && [ -f "$dir/CMakeCache.txt" ] \
      && [ "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")" \
           != "$(command -v "${option#*=}")" ]; then
      rm -rf "$dir"
    fi
  done
  [ -f "$dir/CMakeCache.txt" ] || options+=(-G Ninja)
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  if ! cmake --build "$dir" -j "$JOBS" "${targets[@]}" >"$dir/build.log" 2>&1; then
    cat "$dir/build.log"
    exit 1
  fi
  grep -E "warning:" "$dir/build.log" || true
}

# Builds in the background. Each runs niced, so that it takes only the
# processor time that the stage in the foreground leaves: that stage's tests
# spend much of theirs waiting on X servers and on the programs they drive.
# The stage that needs a build raises it to full priority and waits for it.
# Each runs in a session of its own, whose scheduling group is niced as a
# whole: niced processes inside the test command's own scheduling group
# starved the programs of another group for seconds on two cores.
BACKGROUND="$(mktemp -d)"
declare -A BACKGROUND_PID=()
export ROOT JOBS
export -f build
in_background() {  # in_background NICENESS COMMAND [ARGUMENT...]: sets BACKGROUND_STARTED
  local niceness="$1"; shift
  setsid bash -c 'set -euo pipefail
    echo "$0" >/proc/self/autogroup 2>/dev/null || true
    renice -n "$0" -p $$ >/dev/null
    "$@"' "$niceness" "$@" &
  BACKGROUND_STARTED=$!
}
background_build() {  # background_build NICENESS DIR [build arguments...]
  local niceness="$1" dir="$2"; shift
  in_background "$niceness" build "$@" >"$BACKGROUND/${dir##*/}.log" 2>&1
  BACKGROUND_PID[$dir]=$BACKGROUND_STARTED
}
# The Debian packages (scripts/package.sh), built in DIR as a background
# build is; the last line of the build's output is their .changes file.
background_package() {  # background_package NICENESS DIR
  in_background "$1" env PACKAGE_DIR="$2" "$ROOT/scripts/package.sh" >"$BACKGROUND/${2##*/}.log" 2>&1
  BACKGROUND_PID[$2]=$BACKGROUND_STARTED
}
await_build() {  # await_build DIR: the build's warnings, or its log and exit on failure
  local dir="$1" status=0
  full_priority "${BACKGROUND_PID[$dir]}"
  wait "${BACKGROUND_PID[$dir]}" || status=$?
  unset "BACKGROUND_PID[$dir]"
  cat "$BACKGROUND/${dir##*/}.log"
  [ "$status" -eq 0 ] || exit 1
}
# Raises a background job, its scheduling group and all it has started to
# full priority (those it starts later inherit it); that needs root, and
# without root the job goes on as it was.
full_priority() {  # full_priority PID
  { echo 0 >"/proc/$1/autogroup"; } 2>/dev/null || true
  renice_tree 0 "$1"
}
# Gives a process and all it has started NICENESS (those it starts later
# inherit it); lowering it needs root, and without root the build goes on
# as it was.
renice_tree() {  # renice_tree NICENESS PID
  renice -n "$1" -p "$2" >/dev/null 2>&1 || true
  local child
  for child in $(ps -o pid= --ppid "$2"); do
    renice_tree "$1" "$child"
  done
}
# Ends a process and all it has started, the children first.
kill_tree() {  # kill_tree PID
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    kill_tree "$child"
  done
  kill "$1" 2>/dev/null || true
}
# However the run ends, nothing it started in the background is left.
stop_background() {
  local pid
  for pid in "${BACKGROUND_PID[@]}" ${FUZZ_PID:-} ${CHROOT_PID:-}; do
    kill_tree "$pid"
  done
  rm -rf "$BACKGROUND"
}
trap stop_background EXIT

# The fuzzing stage, on the harnesses' build (build-fuzz): FUZZ_SECONDS of
# fuzzing (each harness on one core), then the coverage the corpus reached.
# One build serves both: instrumented for line coverage as well, a harness
# replays its corpus and writes what it reached. It runs niced in the
# background (in_background), on the processor time the sanitizer stages
# leave.
fuzz() {
  local start=$SECONDS
  # The harnesses fuzz side by side, each on one core for FUZZ_SECONDS.
  harnesses=()
  for harness in "$ROOT"/build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$harness" ] || continue
    name="$(basename "$harness")"
    corpus="$ROOT/build-fuzz/corpus-$name"
    seeds="$ROOT/build-fuzz/seeds-$name"
    mkdir -p "$corpus" "$seeds"
    if [ -f "$ROOT/tests/fuzz/${name}_seeds.py" ]; then
      python3 "$ROOT/tests/fuzz/${name}_seeds.py" "$seeds"
    fi
    # The fuzzing's own coverage profile is not the corpus's: it is dropped.
    LLVM_PROFILE_FILE="$ROOT/build-fuzz/fuzzing-%p.profraw" \
      "$harness" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus" "$seeds" \
      >"$ROOT/build-fuzz/$name.log" 2>&1 &
    harnesses+=("$name:$!")
  done
  for entry in "${harnesses[@]}"; do
    name="${entry%%:*}"
    corpus="$ROOT/build-fuzz/corpus-$name"
    seeds="$ROOT/build-fuzz/seeds-$name"
    echo "$name:"
    if ! wait "${entry##*:}"; then
      cat "$ROOT/build-fuzz/$name.log"
      exit 1
    fi
    grep -E "^stat::|ERROR|SUMMARY|Done" "$ROOT/build-fuzz/$name.log"
    awk -v name="$name" '/^stat::average_exec_per_sec:/ { print name ": " $2 " inputs a second" }' \
      "$ROOT/build-fuzz/$name.log"

    profiles="$ROOT/build-fuzz/profiles-$name"
    rm -rf "$profiles"
    mkdir -p "$profiles"
    LLVM_PROFILE_FILE="$profiles/%p.profraw" "$ROOT/build-fuzz/tests/fuzz/$name" -runs=0 "$corpus" "$seeds" \
      >"$profiles/replay.log" 2>&1 || { cat "$profiles/replay.log"; exit 1; }
    llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
    # The sources each harness is for, as its build lists them.
    mapfile -t sources <"$ROOT/build-fuzz/tests/fuzz/$name.covers"
    echo "Line coverage of ${sources[*]} by the corpus of $name:"
    llvm-cov-14 report "$ROOT/build-fuzz/tests/fuzz/$name" -instr-profile="$profiles/merged.profdata" \
      -show-region-summary=false -show-branch-summary=false -show-instantiation-summary=false \
      "${sources[@]/#/$ROOT/}"
  done
  rm -f "$ROOT"/build-fuzz/fuzzing-*.profraw
  echo "--- fuzzing took $((SECONDS - start)) s"
}

stage "Format and layers"
"$ROOT/scripts/check-format.sh"
python3 "$ROOT/scripts/check-layers.py"

# The sanitizer builds use clang, which compiles them in half the time GCC
# takes (and so checks the sources with a second compiler's warnings); the
# fuzzing build needs it (libFuzzer).
SANITIZER_COMPILER=(-DCMAKE_CXX_COMPILER=clang++)
# Their tests run two to a core: an instrumented program spends much of its
# time waiting on the X server and on its peer, and their deadlines are
# five times the normal build's.
SANITIZER_TESTS=$((2 * JOBS))
# The normal build's debug information is the line tables alone: its
# programs are tested and packaged (stripped), not debugged.
NORMAL_BUILD=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

stage "Build and test"
build "$ROOT/build" "${NORMAL_BUILD[@]}"
# The later stages' builds go on while this stage's tests run, the one
# needed first ahead of the others.
background_package 10 "$PACKAGE_DIR"
background_build 15 "$ROOT/build-asan" "${SANITIZER_COMPILER[@]}" -DSANITIZE=address,undefined \
  -DBUILD_BENCHMARKS=OFF
background_build 19 "$ROOT/build-fuzz" "${SANITIZER_COMPILER[@]}" -DFUZZ=ON -DFUZZ_COVERAGE=ON \
  -DSANITIZE=address,undefined -DBUILD_BENCHMARKS=OFF --target fuzz_harnesses
background_build 19 "$ROOT/build-tsan" "${SANITIZER_COMPILER[@]}" -DSANITIZE=thread \
  -DBUILD_BENCHMARKS=OFF --target thread_checked
shader_cache "$SHADER_CACHE"
run_ctest "$ROOT/build" -j "$JOBS"

# The Debian packages, built by dpkg-buildpackage in the background from
# the end of the normal build (they are built with the package's own flags
# in a copy of the sources, so nothing of the tested build can serve), are
# checked unpacked (lintian --pedantic, hardening-check, the debug symbols,
# the files, the commands played from another folder; each finding fails
# the stage), then installed and tested as installed by their autopkgtest
# (debian/tests); meanwhile it is installed in a clean Debian 12 chroot,
# where it plays a game (scripts/check-in-chroot.sh; the chroot is made
# once and kept in build-chroot/), which spends its time mostly waiting on
# apt. The package installed here is removed again unless it was installed
# before.
stage "Debian package"
await_build "$PACKAGE_DIR"
changes="$(tail -n 1 "$BACKGROUND/${PACKAGE_DIR##*/}.log")"
"$ROOT/scripts/check-in-chroot.sh" "$PACKAGE_DIR"/velmora-chess_*_"$(dpkg --print-architecture)".deb \
  >"$BACKGROUND/chroot.log" 2>&1 &
CHROOT_PID=$!
python3 "$ROOT/tests/package/check_package.py" --changes "$changes" --built-in "$PACKAGE_DIR/source" \
  --commands "$ROOT/build/installed-commands.txt" --source "$ROOT" \
  "${PACKAGE_COMMANDS[@]/#/--require=}"
installed_before="$(dpkg-query -W -f='${Status}' velmora-chess 2>/dev/null || true)"
autopkgtest_status=0
autopkgtest "$PACKAGE_DIR/source" "$PACKAGE_DIR"/velmora-chess_*.deb -- null \
  >"$PACKAGE_DIR/autopkgtest.log" 2>&1 || autopkgtest_status=$?
if [[ "$installed_before" != *" installed" ]]; then
  dpkg --purge velmora-chess >/dev/null
fi
sed -n '/@@@@ summary/,/^autopkgtest \[/p' "$PACKAGE_DIR/autopkgtest.log" | grep -v "^autopkgtest \["
if [ "$autopkgtest_status" -ne 0 ]; then
  cat "$PACKAGE_DIR/autopkgtest.log"
  exit 1
fi
chroot_status=0
wait "$CHROOT_PID" || chroot_status=$?
CHROOT_PID=""
cat "$BACKGROUND/chroot.log"
[ "$chroot_status" -eq 0 ] || exit 1

stage "AddressSanitizer and UndefinedBehaviorSanitizer"
await_build "$ROOT/build-asan"
# Fuzzing spends its time on one core per harness: it runs beside the two
# sanitizer stages, and its output follows theirs.
await_build "$ROOT/build-fuzz"
FUZZ_LOG="$BACKGROUND/fuzzing.log"
export FUZZ_SECONDS
export -f fuzz
in_background 19 fuzz >"$FUZZ_LOG" 2>&1
FUZZ_PID=$BACKGROUND_STARTED
shader_cache off
run_ctest "$ROOT/build-asan" -j "$SANITIZER_TESTS"

stage "End-to-end tests under ThreadSanitizer"
await_build "$ROOT/build-tsan"
shader_cache "$SHADER_CACHE"
run_ctest "$ROOT/build-tsan" -L 'e2e|threads' -j "$SANITIZER_TESTS"

stage "Fuzzing (${FUZZ_SECONDS} s per harness, beside the sanitizer stages)"
fuzz_status=0
wait "$FUZZ_PID" || fuzz_status=$?
FUZZ_PID=""
cat "$FUZZ_LOG"
[ "$fuzz_status" -eq 0 ] || exit 1

end_stage
echo
echo "All test stages passed in $SECONDS s ($STAGE_TIMES)."
