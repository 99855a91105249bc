#!/usr/bin/env bash
# Runs the large-file benchmark under a memory limit: a 4 GB file (or SIZE_GB)
# opened, taken to its end, typed into, searched and saved by a process that
# may use at most 1 GB (or LIMIT_MB), file cache included, in a control group
# of its own made below this shell's (cgroup v1 or v2). Says whether the
# process was killed and whether the saved bytes are exact.
#
# Usage: scripts/bench_memory_limit.sh [bench flags]   (needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
size_gb=${SIZE_GB:-4}
limit_mb=${LIMIT_MB:-1024}
bench=build/bench/bench_bigfiles
[ -x "$bench" ] || bash scripts/build.sh >/dev/null

if [ -f /sys/fs/cgroup/cgroup.controllers ]; then
  parent=/sys/fs/cgroup$(grep '^0::' /proc/self/cgroup | cut -d: -f3)
  limit_file=memory.max
  events=memory.events
else
  parent=/sys/fs/cgroup/memory$(grep ':memory:' /proc/self/cgroup | cut -d: -f3)
  limit_file=memory.limit_in_bytes
  events=memory.oom_control
fi
group="$parent/yamabuki-bench-$$"
mkdir "$group"
trap 'rmdir "$group" 2>/dev/null || true' EXIT
if [ ! -f "$group/$limit_file" ] && [ "$limit_file" = memory.max ]; then
  # cgroup v2 gives a group the memory controller only when its parent
  # hands it down; a parent that holds processes itself cannot.
  echo +memory > "$parent/cgroup.subtree_control" 2>/dev/null || true
fi
if [ ! -f "$group/$limit_file" ]; then
  echo "no memory controller for $group: run from a shell in a group that may hand one down (e.g. systemd-run --scope -p Delegate=yes)" >&2
  exit 2
fi
echo $((limit_mb * 1024 * 1024)) > "$group/$limit_file"
echo "Memory limit $limit_mb MB ($group/$limit_file); file $size_gb GB"

set +e
QT_QPA_PLATFORM=offscreen sh -c 'echo $$ > "$1/cgroup.procs"; shift; exec "$@"' sh "$group" \
  "$bench" --size-gb="$size_gb" --check-save "$@"
status=$?
set -e
echo "exit status $status"
grep -E 'oom_kill|max ' "$group/$events" 2>/dev/null || true
for peak in memory.max_usage_in_bytes memory.peak; do
  [ -f "$group/$peak" ] && echo "peak charged to the group: $(( $(cat "$group/$peak") / 1024 / 1024 )) MB"
done
if [ "$status" -eq 137 ] || [ "$status" -eq 9 ]; then
  echo "KILLED under the limit"
fi
exit "$status"
