#!/usr/bin/env bash
# A walk of the program on a home whose file system has little room beside a large store: the
# store is put in the home's Documents on a file system of its own (tmpfs, in memory, in a mount
# namespace of this script's) sized to leave FREE_MB free, and the walk is run on it against the
# demo server. Prints the walk's outcome, the least room left and the most used while it ran
# (looked at every 50 ms), the database's log lines, and what the store and the settings hold
# afterwards. The store of an earlier build comes from StoreBench:
#   FERROVAL_BENCH_LEAVE_STORE=/tmp/earlier build/run/bench/StoreBench --benchmark_filter=BM_FirstStoreOnAnEarlier
#   bench/small-disk.sh /tmp/earlier/RANTO.sqlite 450 [WALK]
# Needs build/run (the program and the demo server), sqlite3, and root or unprivileged user
# namespaces (unshare). The memory it takes is the store's size and FREE_MB. FERROVAL_SMALL_DISK_LOG
# names a file to keep the walk's output in. Not run by ./dev test.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 STORE FREE_MB [WALK]" >&2
  exit 2
fi
store=$(realpath "$1")
free_mb=$2
walk=${3:-paper}
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/run/app/ferroval
demo_server=$root/build/run/tools/demo-server/demo-server
for file in "$store" "$program" "$demo_server"; do
  [ -f "$file" ] || { echo "small-disk: $file is missing" >&2; exit 2; }
done
[[ "$free_mb" =~ ^[0-9]+$ ]] || { echo "small-disk: FREE_MB is a number of MB" >&2; exit 2; }

# The rest runs in a mount namespace of its own: the file system goes with it.
if [ -z "${FERROVAL_SMALL_DISK_INSIDE:-}" ]; then
  exec env FERROVAL_SMALL_DISK_INSIDE=1 unshare -rm "$0" "$store" "$free_mb" "$walk"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ferroval-small-disk.XXXXXX")
disk=$work/disk
home=$disk/home
server=""
watcher=""
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  umount "$disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$disk" "$work/screens"
store_bytes=$(stat -c %s "$store")
mount -t tmpfs -o size=$((store_bytes + (free_mb + 64) * 1048576)) none "$disk"
mkdir -p "$home/Documents"
cp "$store" "$home/Documents/RANTO.sqlite"
# The file system shrunk to what it holds and FREE_MB beside it.
used=$(df -B1 --output=used "$disk" | tail -1)
mount -o remount,size=$((used + free_mb * 1048576)) "$disk"
avail() { df -B1 --output=avail "$disk" | tail -1; }
echo "small-disk: store $((store_bytes >> 20)) MB on a file system of $(( (used >> 20) + free_mb )) MB, $(( $(avail) >> 20 )) MB free"

# The least room left, looked at every 50 ms until the walk ends.
(
  least=$(avail)
  while :; do
    now=$(avail)
    if [ "$now" -lt "$least" ]; then
      least=$now
      echo "$least" >"$work/least"
    fi
    sleep 0.05
  done
) &
watcher=$!
avail >"$work/least"

"$demo_server" --port 0 >"$work/server.log" &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n '1s/^listening 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "small-disk: the demo server did not start" >&2; exit 1; }

status=0
started=$(date +%s.%N)
"$program" --walk "$walk" --home "$home" --server "http://127.0.0.1:$port" --screens "$work/screens" \
  --location 36.666,117.076 >"$work/walk.log" 2>&1 || status=$?
ended=$(date +%s.%N)
# FERROVAL_SMALL_DISK_LOG names a file to keep the walk's whole output in.
[ -n "${FERROVAL_SMALL_DISK_LOG:-}" ] && cp "$work/walk.log" "$FERROVAL_SMALL_DISK_LOG"
sleep 0.2
kill "$watcher" 2>/dev/null || true
wait "$watcher" 2>/dev/null || true
watcher=""

least=$(cat "$work/least")
echo "small-disk: the walk ended with $status after $(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }') s"
echo "small-disk: least free $((least >> 20)) MB (most used $(( (used + free_mb * 1048576 - least) >> 20 )) MB of $(( (used >> 20) + free_mb )) MB); free at the end $(( $(avail) >> 20 )) MB"
echo "small-disk: the walk's failed steps and the database's lines:"
grep -E 'FAILED|ferroval: database:|disk is full' "$work/walk.log" | sort | uniq -c || echo "  (none)"
tail -n 3 "$work/walk.log"
db=$home/Documents/RANTO.sqlite
echo "small-disk: beside the store: $(cd "$home/Documents" && ls -la --block-size=M | tail -n +4 | awk '{print $NF, $5}' | tr '\n' ' ')"
sqlite3 "$db" "select 'days stored ' || count(distinct showtime) || ', newest ' || max(showtime) || ', oldest ' || min(showtime) from PaperListInfo;
  select 'auto_vacuum ' || (select auto_vacuum from pragma_auto_vacuum) || ', user_version ' || (select user_version from pragma_user_version)
    || ', pages ' || (select page_count from pragma_page_count) || ', free ' || (select freelist_count from pragma_freelist_count)
    || ', journal ' || (select journal_mode from pragma_journal_mode);" |
  sed 's/^/small-disk: /'
defaults=$home/Library/Preferences/defaults.json
if [ -s "$defaults" ]; then
  echo "small-disk: defaults.json written ($(stat -c %s "$defaults") bytes)"
else
  echo "small-disk: defaults.json missing or empty"
  status=1
fi
exit "$status"
