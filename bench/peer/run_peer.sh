#!/usr/bin/env bash
# Side by side, in one run: warm scikit-learn calls (Debian's python3-sklearn,
# installed when missing) and `solve` on the same inputs; prints the table of
# medians and ratios. Usage: bench/peer/run_peer.sh [BUILD_DIR]
# (a release build made with -DZV_BUILD_BENCH=ON; default build/release).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/release}"
python=/usr/bin/python3

if ! "$python" -c 'import sklearn' 2>/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y python3-sklearn
fi

timer="$build/bench/peer/peer_solve_timing"
if [ ! -x "$timer" ]; then
    echo "no $timer: configure with -DZV_BUILD_BENCH=ON and build peer_solve_timing" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Rounds alternate the two sides, so that a burst of load on a shared machine
# falls on both; the table takes each side's best round (each round's figure
# is already a median over batches of warm calls).
rounds="${ZV_PEER_ROUNDS:-3}"
"$python" "$here/peer_cases.py" requests >"$work/requests.jsonl"
for round in $(seq "$rounds"); do
    "$python" "$here/peer_cases.py" peer >"$work/peer.$round.txt"
    "$timer" "$work/requests.jsonl" >"$work/solve.$round.txt" || true
done
"$python" "$here/peer_cases.py" table "$work" "$rounds"
