#!/usr/bin/env bash
# How often an idle Message Center wakes, and what it costs: the context switches of all its
# threads (/proc/<pid>/task/*/status: a voluntary one is a wake-up, an involuntary one a
# preemption by another program) and its CPU time over a quiet stretch once it has settled,
# each case RUNS times, with the median of the runs at the end. The CPU
# time is utime + stime of /proc/<pid>/stat, in clock ticks (10 ms), and, finer, the time its
# threads ran on a processor (/proc/<pid>/task/*/schedstat, in nanoseconds).
#
#   bench/msgcenter_idle.sh [BUILD_DIR] [SECONDS] [RUNS] [CASE...]    (build, 10, 3, all six)
#
# Cases:
#   floor-poll       the yardstick without a window: idle_floor, a program that waits 50 ms in
#                    poll twenty times a second and does nothing else
#   floor-qt         the yardstick with Qt (QT_QPA_PLATFORM=offscreen): idle_floor_qt, a shown
#                    window and a 50 ms timer whose slot does nothing
#   headless-link    VANTOR_UI=headless, "VANTOR COM3 AUTOOPEN": a frame link open to
#                    vantor-sim, nothing sent (without AUTOEXIT the run stays)
#   headless-nolink  VANTOR_UI=headless, "VANTOR AUTOOPEN" in an empty port folder: the open
#                    of no port is refused and the program stays, with no link (a port named
#                    that is not there would end the run)
#   qt-link          the Qt window (QT_QPA_PLATFORM=offscreen), "VANTOR COM3 AUTOOPEN"
#   qt-nolink        the Qt window, "VANTOR COM3": the simulator's port chosen, no link opened
set -euo pipefail
cd "$(dirname "$0")/.."
self=bench/msgcenter_idle.sh

settle_seconds=2  # after the state is reached: the open's last frames, the first paint

# One measured run of one case, in a process of its own; prints
# "<wake-ups> <cpu ticks> <ns on a processor>".
measure() {
  local build=$1 seconds=$2 case=$3
  work=$(mktemp -d)
  trap 'stopProgram; rm -rf "$work"' EXIT
  local out=$work/console
  if [[ $case == headless-nolink ]]; then
    VANTOR_PORT_DIR=$work/ports
    mkdir "$VANTOR_PORT_DIR"
    export VANTOR_PORT_DIR
  fi
  local -a env=(env -u VANTOR_TRACE -u VANTOR_SCREEN_MAP)
  case $case in
    headless-*) env+=(VANTOR_UI=headless) ;;
    qt-* | floor-qt) env+=(-u VANTOR_UI QT_QPA_PLATFORM=offscreen "XDG_RUNTIME_DIR=$work") ;;
  esac
  local -a command=("$build/bin/msgcenter" VANTOR COM3 AUTOOPEN)
  case $case in
    headless-nolink) command=("$build/bin/msgcenter" VANTOR AUTOOPEN) ;;
    qt-nolink) command=("$build/bin/msgcenter" VANTOR COM3) ;;
    floor-poll) command=("$build/bin/idle_floor") ;;
    floor-qt) command=("$build/bin/idle_floor_qt") ;;
  esac
  : >"$out"  # there before the program opens it, for the first look below
  "${env[@]}" "${command[@]}" >"$out" 2>"$work/errors" </dev/null &
  pid=$!

  # Up to 15 s for what shows the case's state; the Qt window without a link shows nothing
  # outside, so it is given the port search's pause and a little more, and a yardstick is in
  # its state once it runs.
  local reached=0
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    case $case in
      headless-link) grep -q '<<Link Open>>' "$out" && reached=1 ;;
      headless-nolink) grep -q 'Link Open Not Accepted' "$out" && reached=1 ;;
      qt-link) holdsPort "$pid" && reached=1 ;;
      qt-nolink) sleep 1 && reached=1 ;;
      floor-*) reached=1 ;;
    esac
    ((reached)) && break
    sleep 0.1
  done
  if ((!reached)); then
    echo "$self: $case: the program did not reach its state; it printed:" >&2
    cat "$out" "$work/errors" >&2
    return 1
  fi
  sleep "$settle_seconds"

  local -a before after
  read -r -a before <<<"$(counters "$pid")"
  sleep "$seconds"
  read -r -a after <<<"$(counters "$pid")"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$self: $case: the program ended during the quiet stretch; it printed:" >&2
    cat "$out" "$work/errors" >&2
    return 1
  fi
  if [[ $case == *-link ]] && ! holdsPort "$pid"; then
    echo "$self: $case: the link is no longer open after the quiet stretch" >&2
    return 1
  fi
  echo "$((after[0] - before[0])) $((after[1] - before[1])) $((after[2] - before[2]))" \
    "$((after[3] - before[3]))"
}

stopProgram() {
  if [[ -n ${pid:-} ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}

# "<wake-ups> <preemptions> <cpu ticks> <ns on a processor>" of the process now.
counters() {
  echo "$(switches "$1") $(cpuTicks "$1") $(onProcessor "$1")"
}

# Voluntary and involuntary context switches of every thread of the process.
switches() {
  cat "/proc/$1/task/"*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches/ { v += $2 } /^nonvoluntary_ctxt_switches/ { n += $2 }
         END { print v + 0, n + 0 }'
}

# utime + stime in clock ticks; the fields are counted after the command name's ")".
cpuTicks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# Nanoseconds the process's threads have run on a processor.
onProcessor() {
  cat "/proc/$1/task/"*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

# True when the process has the simulator's port (COM3 of the port folder) open.
holdsPort() {
  local device fd
  device=$(readlink -f "$VANTOR_PORT_DIR/COM3" 2>/dev/null) || return 1
  for fd in "/proc/$1/fd/"*; do
    [[ $(readlink "$fd" 2>/dev/null) == "$device" ]] && return 0
  done
  return 1
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One line of figures: wake-ups, preemptions, ticks and nanoseconds over the stretch.
report() {
  awk -v label="$1" -v w="$2" -v p="$3" -v t="$4" -v ns="$5" -v s="$seconds" -v hz="$hz" 'BEGIN {
    printf "%s: %.1f wake-ups a second (%d in %s s, and %d preemptions), " \
           "cpu %.2f s (%.2f %% of a core), on a processor %.1f ms (%.3f %% of a core)\n",
           label, w / s, w, s, p, t / hz, 100 * t / hz / s, ns / 1e6, 100 * ns / 1e9 / s }'
}

if [[ ${1:-} == --measure ]]; then
  shift
  measure "$@"
  exit
fi

build=${1:-build} seconds=${2:-10} runs=${3:-3}
shift $(($# < 3 ? $# : 3))
cases=("$@")
((${#cases[@]})) || cases=(floor-poll headless-link headless-nolink floor-qt qt-link qt-nolink)
hz=$(getconf CLK_TCK)

for case in "${cases[@]}"; do
  case $case in
    floor-poll | floor-qt | headless-link | headless-nolink | qt-link | qt-nolink) ;;
    *) echo "$self: no case \"$case\"" >&2; exit 2 ;;
  esac
  wakeups=() preemptions=() ticks=() times=()
  for ((run = 1; run <= runs; run++)); do
    if [[ $case == headless-nolink || $case == floor-* ]]; then
      figures=$("$self" --measure "$build" "$seconds" "$case")
    else
      figures=$(examples/run_with_sim.sh "$build/bin/vantor-sim" 3 \
        "$self" --measure "$build" "$seconds" "$case")
    fi
    read -r w p t ns <<<"$figures"
    wakeups+=("$w") preemptions+=("$p") ticks+=("$t") times+=("$ns")
    report "$case, run $run" "$w" "$p" "$t" "$ns"
  done
  report "$case, median of $runs" "$(printf '%s\n' "${wakeups[@]}" | median)" \
    "$(printf '%s\n' "${preemptions[@]}" | median)" "$(printf '%s\n' "${ticks[@]}" | median)" \
    "$(printf '%s\n' "${times[@]}" | median)"
done
