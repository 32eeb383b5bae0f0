#!/usr/bin/env bash
# Rifà le schermate degli IDE del README (lezione/ide/*.png) con Code::Blocks e
# Geany, come li vede uno studente: un profilo nuovo, uno schermo di 1366 x 768 con
# un window manager (openbox), il progetto in /home/studente/quoziente. Xvfb e
# xdotool fanno lo schermo e le mani:
# - codeblocks-debug.png: quoziente.cbp, i breakpoint su *q = a / b; e su return 0;
#   (F5), Start (F8), No alla domanda Layout changed, la Program Console portata
#   davanti e 10, 0, 3 li', le finestre Watches (allargata)
#   e Call stack, main scelto nella Call stack e &quoz scritto in Watches: lo stesso
#   indirizzo di q;
# - codeblocks-program-console.png: ancora F8, fermo su return 0;, i risultati nella
#   Program Console;
# - codeblocks-console.png: Build and run (F9), il dialogo 10, 0, 3 nella console;
# - geany-execute.png: main.cpp in Geany, Build (F9), Execute (F5).
# /home/studente e' un tmpfs in uno spazio dei mount tutto suo (unshare): nulla resta
# fuori dalla cartella temporanea, e la cartella che le schermate mostrano e' quella di
# uno studente. Si attendono le finestre per nome, il programma fermo nel debugger e
# la Call stack ridisegnata; restano brevi pause perche' una finestra finisca di
# disegnarsi. Ogni testo parte solo verso una finestra che ha il fuoco, e dopo ogni
# risposta main.cpp nell'editor deve essere ancora quello di prima (il titolo di
# Code::Blocks senza "*"): una risposta finita nel sorgente ferma lo strumento. Le
# schermate vanno guardate prima di essere committate.
# Uso: tools/genera/schermate.sh [cartella]   (da qualunque cartella; predefinita
#      lezione/ide; pacchetti codeblocks, geany, xterm, xvfb, xdotool, imagemagick,
#      openbox, util-linux)
set -euo pipefail
uscita=$(realpath -m "${1:-$(dirname "${BASH_SOURCE[0]}")/../../lezione/ide}")
# Gli IDE in inglese, come li racconta il README, qualunque sia la lingua del sistema.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# Le risposte della corsa della lezione, dal suo registro.
mapfile -t risposte < <(jq -r '.risposte[]' lezione/corsa.json)
if [[ ${SCHERMATE_DENTRO:-} != 1 ]]; then
    # Uno spazio dei mount nuovo (da root; altrimenti anche uno spazio utente nuovo).
    opzioni=(--mount)
    ((EUID == 0)) || opzioni+=(--map-root-user)
    exec env SCHERMATE_DENTRO=1 unshare "${opzioni[@]}" "$0" "$uscita"
fi
mkdir -p "$uscita"
# I caratteri degli IDE e di openbox: i soli DejaVu, qualunque altro abbia la macchina.
source tools/comune/caratteri.sh
source tools/comune/pixel.sh
mount -t tmpfs quoziente /home
export HOME=/home/studente
progetto=$HOME/quoziente
# Gli IDE lavorano in una TMPDIR senza spazi, dentro il tmpfs: Geany passa a xterm il
# percorso del suo script senza virgolette. Lo schermo di un errore va invece nella
# TMPDIR di chi ha avviato lo strumento, perche' resti.
fuori=${TMPDIR:-/tmp}
export TMPDIR=$HOME/tmp
mkdir -p "$TMPDIR" "$progetto" "$HOME/.config/codeblocks"
tmp=$(mktemp -d)
fatte=$(mktemp -d)
cp main.cpp quoziente.cbp "$progetto"
cp main.cpp "$tmp/main.cpp"
cp tools/comune/codeblocks.conf "$HOME/.config/codeblocks/default.conf"

# Alla fine si fermano solo i processi avviati qui, per PID: Xvfb, openbox e i gruppi
# di processi degli IDE (con la loro console e gdb).
gruppi=()
fine() {
    local g
    for g in "${gruppi[@]}"; do kill -- "-$g" 2> /dev/null || true; done
    rm -rf "$tmp"
}
trap fine EXIT
# Un processo in un gruppo suo, che alla fine si ferma intero.
avvia() {
    setsid "$@" &
    gruppi+=("$!")
}
# Un X tutto suo: il numero lo sceglie Xvfb fra quelli liberi.
avvia Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3> "$tmp/schermo" > /dev/null 2>&1
fine=$((SECONDS + 30))
until [[ -s $tmp/schermo ]]; do
    ((SECONDS < fine)) || { echo "schermate: Xvfb non ha aperto lo schermo in 30 s" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(< "$tmp/schermo")
export DISPLAY
avvia openbox > "$tmp/openbox.log" 2>&1

# Si ferma con un messaggio e, in un file temporaneo nuovo, lo schermo di quel momento.
errore() {
    local schermo
    schermo=$(mktemp "$fuori/schermate-errore.XXXXXX.png")
    import -window root "$schermo"
    echo "schermate: $1 (lo schermo: $schermo)" >&2
    tail -n 5 "$tmp"/*.log >&2
    exit 1
}
# Attende una finestra il cui nome risponde all'espressione (al piu' 60 s) e ne stampa
# l'id. Si chiede di nuovo a ogni giro: una ricerca mentre un'altra finestra si chiude
# puo' fallire (BadWindow) senza che la finestra cercata manchi.
finestra() {
    local w="" fine=$((SECONDS + 60))
    until [[ -n $w ]]; do
        ((SECONDS < fine)) || errore "nessuna finestra \"$1\""
        w=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | tail -1) || w=""
        [[ -n $w ]] || sleep 0.2
    done
    echo "$w"
}
# Attende che il programma del Debug sia fermo in un breakpoint (stato "t" del
# processo) diverso da quello di prima ($1, un indirizzo; /proc/PID/syscall di un
# processo fermo finisce con il suo program counter), e stampa dove.
fermo() {
    local pid stato pc fine=$((SECONDS + 60))
    while ((SECONDS < fine)); do
        pid=$(cerca "^$progetto/bin/Debug/quoziente")
        if [[ -n $pid ]]; then
            stato=$(awk '{ print $3 }' "/proc/$pid/stat" 2> /dev/null || true)
            pc=$(awk '{ print $NF }' "/proc/$pid/syscall" 2> /dev/null || true)
            if [[ $stato == t && -n $pc && $pc != "${1:-}" ]]; then
                sleep 1 # e Code::Blocks ha aggiornato le sue finestre
                echo "$pc"
                return
            fi
        fi
        sleep 0.2
    done
    errore "il programma non si ferma nel debugger"
}
# Il PID piu' recente di un programma avviato qui: nello spazio dei mount di questo
# script, non in quello di un'altra corsa dello stesso strumento.
cerca() { pgrep --ns $$ --nslist mnt -n -f "$1" || true; }
# Da' il fuoco a una finestra, e attende che l'abbia davvero: sotto carico il window
# manager puo' lasciarlo un attimo a quella di prima, e i tasti finirebbero li'.
attiva() {
    local fine=$((SECONDS + 30))
    until [[ $(xdotool getactivewindow 2> /dev/null) == "$1" ]]; do
        ((SECONDS < fine)) || errore "la finestra $1 non prende il fuoco"
        xdotool windowactivate --sync "$1" 2> /dev/null || true
        sleep 0.2
    done
}
# Il sorgente nell'editor di Code::Blocks non e' cambiato: Code::Blocks mette "*"
# davanti al nome di un file modificato, anche nel titolo della sua finestra.
sorgente_intatto() {
    local titolo
    [[ -n ${cb:-} ]] || return 0
    sleep 0.3 # il titolo cambia poco dopo il tasto, non subito
    titolo=$(xdotool getwindowname "$cb" 2> /dev/null) || return 0
    [[ $titolo != '*'* ]] || errore "$1 e' finito nell'editor di Code::Blocks: main.cpp e' cambiato"
}
# Un comando di xdotool per la tastiera ($2...), che parte solo quando la finestra $1
# ha il fuoco.
tasti() {
    attiva "$1"
    xdotool "${@:2}"
}
# Scrive un testo nella finestra $1; un a capo in fondo e' il tasto Invio (xdotool type
# lo manderebbe come Linefeed, che le finestre di dialogo non prendono per Invio).
scrivi() {
    local testo=${2%$'\n'}
    tasti "$1" type --delay 60 "$testo"
    [[ $testo == "$2" ]] || tasti "$1" key Return
    sorgente_intatto "il testo $(printf %q "$2")"
}
# Risponde alle domande di un programma ($2, l'inizio della sua riga di comando) nella
# finestra $1, una risposta alla volta, come chi legge il prompt: ogni risposta parte
# quando il programma e' fermo a leggere lo stdin (read sul descrittore 0 in
# /proc/PID/syscall) dopo aver letto la risposta di prima (syscr di /proc/PID/io).
rispondi() {
    local finestra=$1 programma=$2 pid letture=-1 n fine
    shift 2
    for risposta in "$@"; do
        fine=$((SECONDS + 60))
        while :; do
            ((SECONDS < fine)) || errore "$programma non chiede la risposta $risposta"
            pid=$(cerca "^$programma")
            if [[ -n $pid ]] && grep -q '^0 0x0 ' "/proc/$pid/syscall" 2> /dev/null; then
                n=$(sed -n 's/^syscr: //p' "/proc/$pid/io")
                ((n > letture)) && break
            fi
            sleep 0.05
        done
        scrivi "$finestra" "$risposta"$'\n'
        letture=$n
    done
}
clic() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
# Debug > Debugging windows > la voce del sottomenu (Watches, Call stack).
finestra_del_debug() { # y della voce, nome
    attiva "$cb"
    clic 326 31
    clic 394 410
    tasti "$cb" key Right
    sleep 0.5
    clic 720 "$1"
    finestra "^$2\$"
}
# Attende che la Call stack, nella sua posizione di sotto, mostri rossa la riga $1 (0 o
# 1), quella del frame scelto: a ogni arresto Code::Blocks la vuota e la riempie quando
# gdb risponde, sotto carico anche qualche secondo dopo.
pila_disegnata() {
    local y=$((525 + 23 * $1)) fine=$((SECONDS + 30))
    until [[ $(import -window root -crop "1x1+706+$y" -depth 8 txt:- 2> /dev/null | tail -1) == *'#FF0000'* ]]; do
        ((SECONDS < fine)) || errore "la Call stack non mostra il frame della riga $1"
        sleep 0.2
    done
}
vai_alla_riga() { # numero
    tasti "$cb" key ctrl+g
    scrivi "$(finestra '^Goto line$')" "$1"$'\n'
    sleep 0.5
}
# La domanda "Layout changed" di Code::Blocks, se compare entro qualche secondo: si
# risponde No, come il README permette. Prima che sia chiusa nessun tasto deve partire.
domanda_del_layout() {
    local w="" largo fine=$((SECONDS + 5))
    while [[ -z $w ]] && ((SECONDS < fine)); do
        w=$(xdotool search --onlyvisible --name '^Layout changed$' 2> /dev/null | tail -1) || w=""
        [[ -n $w ]] || sleep 0.2
    done
    [[ -n $w ]] || return 0
    attiva "$w"
    sleep 0.5 # i pulsanti disegnati
    # No e' il primo dei tre pulsanti allineati a destra: a 237 pixel dal bordo destro
    # della domanda, che e' larga quanto il nome del layout.
    largo=$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^WIDTH=//p')
    xdotool mousemove --window "$w" $((largo - 237)) 75 click 1
    fine=$((SECONDS + 30))
    while xdotool search --onlyvisible --name '^Layout changed$' > /dev/null 2>&1; do
        ((SECONDS < fine)) || errore "la domanda Layout changed non si chiude"
        sleep 0.2
    done
}

cd "$progetto"
avvia codeblocks --no-splash-screen --no-ipc --multiple-instance quoziente.cbp > "$tmp/codeblocks.log" 2>&1
cb=$(finestra '\[quoziente\] - Code::Blocks')
sleep 2
# Sources > main.cpp nell'albero del progetto.
attiva "$cb"
clic 47 283
xdotool mousemove 125 306 click --repeat 2 --delay 80 1
finestra '^main.cpp \[quoziente\]' > /dev/null
xdotool mousemove 700 400
vai_alla_riga "$(grep -n '^    return 0;$' main.cpp | cut -d: -f1)"
tasti "$cb" key F5
vai_alla_riga "$(grep -n '^    \*q = a / b;$' main.cpp | cut -d: -f1)"
tasti "$cb" key F5 F8
# Come nel README: la domanda sul layout, se c'e', poi la Program Console davanti (qui
# attiva, come un clic sul suo pulsante nella barra delle applicazioni) prima di ogni
# risposta. Chiusa la domanda, Code::Blocks torna davanti con il fuoco nell'editor.
console=$(finestra '^Program Console$')
domanda_del_layout
# La prova di tools/controlla/schermate.sh: le risposte vanno dove va chi non porta
# davanti la Program Console, nell'editor, e lo strumento deve fermarsi.
[[ ${SCHERMATE_PROVA:-} != editor ]] || console=$cb
rispondi "$console" "$progetto/bin/Debug/quoziente" "${risposte[@]}"
dove=$(fermo)
attiva "$cb"
watches=$(finestra_del_debug 560 Watches)
pila=$(finestra_del_debug 460 'Call stack')
# Watches si apre piccola (158 x 250): la si allarga, come fa chi la usa.
xdotool windowmove "$watches" 700 200 windowsize "$watches" 600 250
xdotool windowmove "$pila" 700 470 windowsize "$pila" 650 100
sleep 1
# main nella Call stack, poi &quoz nella riga vuota di Watches.
pila_disegnata 0
attiva "$pila"
xdotool mousemove 990 548 click --repeat 2 --delay 80 1
pila_disegnata 1
sleep 1.5
attiva "$watches"
xdotool mousemove 800 384 click 1
sleep 0.5
scrivi "$watches" '&quoz'$'\n'
sleep 1.5
import -window root "PNG8:$fatte/codeblocks-debug.png"

# Ancora F8: fermo su return 0;, i risultati nella Program Console.
tasti "$cb" mousemove 500 450 key F8
fermo "$dove" > /dev/null
pila_disegnata 0
attiva "$console"
sleep 0.5
import -window root "PNG8:$fatte/codeblocks-program-console.png"
tasti "$cb" mousemove 500 450 key F8
# Il programma finisce; poi, forse, di nuovo la domanda sul layout.
fine=$((SECONDS + 60))
while [[ -n $(cerca "^$progetto/bin/Debug/quoziente") ]]; do
    ((SECONDS < fine)) || errore "il programma del Debug non finisce"
    sleep 0.2
done
domanda_del_layout

# Build and run (F9) nella console di Code::Blocks.
tasti "$cb" mousemove 500 450 key F9
terminale=$(finestra '^quoziente$')
rispondi "$terminale" "$progetto/bin/Debug/quoziente" "${risposte[@]}"
sleep 1.5
import -window "$terminale" "$fatte/codeblocks-console.png"
scrivi "$terminale" $'\n'
# Le risposte non sono finite nel sorgente, nemmeno in quello salvato da Build and run.
cmp -s "$tmp/main.cpp" "$progetto/main.cpp" || errore "main.cpp del progetto e' cambiato durante il percorso"
kill -- "-${gruppi[2]}" 2> /dev/null || true
cb=""

# Geany: Build (F9) e poi Execute (F5), nel terminale che Geany apre.
avvia geany --no-msgwin --new-instance main.cpp > "$tmp/geany.log" 2>&1
g=$(finestra 'main.cpp - .* - Geany')
sleep 1.5
tasti "$g" mousemove 450 300 key F9
# Execute quando il programma c'e': la compilazione di Build e' finita.
fine=$((SECONDS + 60))
until [[ -x $progetto/main ]]; do
    ((SECONDS < fine)) || errore "Geany non ha compilato main"
    sleep 0.2
done
sleep 1
tasti "$g" key F5
terminale=$(finestra '^u?xterm$')
rispondi "$terminale" ./main "${risposte[@]}"
sleep 1.5
import -window "$terminale" "$fatte/geany-execute.png"
# Una schermata che a chi la guarda non cambia (sotto la soglia del controllo) resta
# com'era; le altre si scrivono intere, con una copia e poi mv.
for nuova in "$fatte"/*.png; do
    vecchia=$uscita/$(basename "$nuova")
    if [[ -f $vecchia ]] && attuale "$vecchia" "$nuova"; then
        echo "schermate: $(basename "$vecchia"): come prima ($(per_mille "$vecchia" "$nuova") per mille dei pixel diversi), lasciata"
    else
        cp "$nuova" "$vecchia.nuova" && mv "$vecchia.nuova" "$vecchia"
        echo "schermate: $(basename "$vecchia"): rifatta"
    fi
done
