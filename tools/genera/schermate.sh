#!/usr/bin/env bash
# Rifà le schermate degli IDE del README (lezione/ide/*.png) con i veri Code::Blocks e
# Geany, in un X senza schermo (Xvfb) e guidati da xdotool come da uno studente:
# - codeblocks-console.png: quoziente.cbp, Build and run (F9), il dialogo 10, 0, 3
#   nella console di Code::Blocks;
# - codeblocks-debug.png: un breakpoint su *q = a / b; (F5), Start (F8), le finestre
#   Watches e Call stack;
# - geany-execute.png: main.cpp in Geany, Build (F9), Execute (F5).
# Non e' un test e la CI non lo esegue: i tasti mandati a un IDE vero dipendono dai
# tempi della macchina. Le schermate vanno guardate prima di essere committate.
# Uso: tools/genera/schermate.sh   (da qualunque cartella; pacchetti codeblocks, geany,
# xterm, xvfb, xdotool, imagemagick)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
uscita=$PWD/lezione/ide
tmp=$(mktemp -d)
export HOME=$tmp/home
# Un X senza schermo tutto suo: il numero lo sceglie Xvfb fra quelli liberi. Alla fine
# si fermano solo i processi avviati qui, per PID: Xvfb, e i gruppi di processi degli
# IDE (con la loro console e gdb), mai un programma con lo stesso nome di un altro.
gruppi=()
fine() {
    local g
    for g in "${gruppi[@]}"; do kill -- "-$g" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$tmp"
}
trap fine EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$tmp/schermo" > /dev/null 2>&1 &
xvfb=$!
until [[ -s $tmp/schermo ]]; do
    kill -0 "$xvfb" 2> /dev/null || { echo "schermate: Xvfb non parte" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(< "$tmp/schermo")
export DISPLAY
# Un IDE in un gruppo di processi suo, che alla fine si ferma intero.
avvia() {
    setsid "$@" &
    gruppi+=("$!")
}
mkdir -p "$HOME/.config/codeblocks" "$tmp/p"
cp tools/comune/codeblocks.conf "$HOME/.config/codeblocks/default.conf"
cp main.cpp quoziente.cbp "$tmp/p"
riga=$(grep -n '^    \*q = a / b;$' main.cpp | cut -d: -f1)

# Attende una finestra il cui nome risponde all'espressione (al piu' 60 s) e ne stampa l'id.
finestra() {
    local w fine=$((SECONDS + 60))
    until w=$(xdotool search --name "$1" 2> /dev/null | tail -1) && [[ -n $w ]]; do
        if ((SECONDS >= fine)); then
            local schermo
            schermo=$(mktemp "${TMPDIR:-/tmp}/schermate-errore.XXXXXX.png")
            import -window root "$schermo"
            echo "schermate: nessuna finestra \"$1\" (lo schermo: $schermo)" >&2
            exit 1
        fi
        sleep 0.2
    done
    echo "$w"
}
# Scrive in una finestra: senza window manager il fuoco si da' a mano.
scrivi() {
    xdotool windowfocus --sync "$1"
    xdotool type --delay 60 "$2"
}
clic() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }

until xdotool getdisplaygeometry > /dev/null 2>&1; do sleep 0.1; done
cd "$tmp/p"
avvia codeblocks --no-splash-screen --no-ipc --multiple-instance quoziente.cbp > "$tmp/codeblocks.log" 2>&1
cb=$(finestra '\[quoziente\] - Code::Blocks')
sleep 3
# Sources > main.cpp nell'albero del progetto, poi la riga del breakpoint.
clic 47 264
xdotool mousemove 125 287 click --repeat 2 --delay 80 1
finestra '^main.cpp \[quoziente\]' > /dev/null
xdotool mousemove 600 300 key ctrl+g
sleep 1
xdotool type "$riga"
xdotool key Return
sleep 0.5
xdotool mousemove 600 300 key F5 F8
console=$(finestra '^Program Console$')
sleep 1
scrivi "$console" $'10\n0\n3\n'
sleep 3
# Debug > Debugging windows > Watches, e poi Call stack, accanto al codice.
for voce in 541:Watches 441:'Call stack'; do
    clic 326 12
    clic 394 391
    xdotool key Right
    sleep 0.5
    clic 740 "${voce%%:*}"
    w=$(finestra "^${voce#*:}\$")
    if [[ ${voce#*:} == Watches ]]; then xdotool windowmove "$w" 640 190 windowsize "$w" 530 170; else xdotool windowmove "$w" 640 370 windowsize "$w" 530 130; fi
done
sleep 1.5
import -window root -crop 1180x700+0+0 +repage "PNG8:$uscita/codeblocks-debug.png"

# Continue (F8): il programma finisce; poi Build and run (F9) nella console di Code::Blocks.
xdotool windowfocus --sync "$cb"
xdotool mousemove 400 300 key F8
sleep 2
xdotool windowfocus --sync "$cb"
xdotool mousemove 400 300 key F9
console=$(finestra '^quoziente$')
sleep 1
scrivi "$console" $'10\n0\n3\n'
sleep 2
import -window "$console" "$uscita/codeblocks-console.png"
scrivi "$console" $'\n'
xdotool windowfocus --sync "$cb"
xdotool mousemove 400 300 key ctrl+q
sleep 2
kill -- "-${gruppi[0]}" 2> /dev/null || true

# Geany: Build (F9) e poi Execute (F5), nel terminale che Geany apre.
avvia geany --no-msgwin --new-instance main.cpp > "$tmp/geany.log" 2>&1
g=$(finestra 'main.cpp - .* - Geany')
sleep 2
xdotool windowsize "$g" 900 620
xdotool windowfocus --sync "$g"
xdotool mousemove 450 300 key F9
sleep 3
xdotool windowfocus --sync "$g"
xdotool key F5
terminale=$(finestra '^u?xterm$')
sleep 1
scrivi "$terminale" $'10\n0\n3\n'
sleep 2
import -window "$terminale" "$uscita/geany-execute.png"
echo "schermate: $(ls "$uscita")"
