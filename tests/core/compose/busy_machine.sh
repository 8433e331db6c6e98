#!/bin/bash
# A valid picture loads however busy the machine is: a busy loop and vorkel-compose share one
# processor, the composer at the lowest priority, so it gets a small share of the processor's time
# and its decode takes many times longer on the clock than it works. Only work may bound a decode.
# Usage: busy_machine.sh VORKEL_COMPOSE
set -u
compose="$1"
for tool in taskset nice convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "busy_machine: $tool is missing; skipped"
    exit 77
  fi
done
work="$(mktemp -d)"
busy=""
cleanup() {
  [ -n "$busy" ] && kill "$busy" 2>/dev/null && wait "$busy" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Noise decodes slowly for its size: about 0.1 s of work for this one.
convert -size 2400x1600 xc:gray +noise Random -quality 95 "$work/noise.jpg" || exit 1

taskset -c 0 bash -c 'while :; do :; done' &
busy=$!
start=$(date +%s.%N)
# Arrangement 4 needs the whole picture, decoded at full size.
taskset -c 0 nice -n 19 "$compose" --size 64x64 --arrangement 4 "$work/noise.jpg" "$work/out.bmp"
status=$?
end=$(date +%s.%N)
echo "busy_machine: exit $status after $(awk "BEGIN { print $end - $start }") s on the clock"
exit $status
