#!/usr/bin/env bash
# Misura il programma con molti divisori nulli in una pipe: quante write fa
# (con stdio a buffer pieno ne basta una ogni 4 KiB circa), quanta memoria usa
# al crescere dei tentativi e quanto tempo impiega.
# Uso: tools/misura.sh [programma]   (predefinito: build/quoziente)
set -euo pipefail
programma=${1:-build/quoziente}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for n in 100000 1000000; do
    awk -v n="$n" 'BEGIN { print 10; for (i = 0; i < n; i++) print 0; print 3 }' > "$tmp/zeri"
    strace -f -c -e trace=write -o "$tmp/strace" "$programma" < "$tmp/zeri" > "$tmp/out"
    write=$(awk '$NF == "write" { print $4 }' "$tmp/strace")
    byte=$(wc -c < "$tmp/out")
    rss=$( { /usr/bin/time -f %M "$programma" < "$tmp/zeri" | cat > /dev/null; } 2>&1)
    inizio=$(date +%s%N)
    cat "$tmp/zeri" | "$programma" | cat > /dev/null
    ms=$(( ($(date +%s%N) - inizio) / 1000000 ))
    echo "$n divisori nulli: $write write per $byte byte ($(( byte / write )) byte a write), memoria massima ${rss} KiB, ${ms} ms"
done
