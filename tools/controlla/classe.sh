#!/usr/bin/env bash
# La correzione della classe, correggi/: si compila correggi con GCC, si fa
# una cartella di consegne (una giusta, una da finire, una che non si compila, una
# che non finisce e lascia un processo in un'altra sessione, una che scrive senza
# fine, una che si ferma, una che scrive fuori dalla sua cartella, una in una
# cartella, e nomi con spazi, accenti, virgolette, markup e che cominciano con
# = + - @, e le ostili, che provano a uscire dal loro confine), e la si corregge entro
# un tempo massimo: con bubblewrap, senza, e senza con Landlock 1; e, senza bubblewrap,
# un esercizio la cui verifica lascia un processo in un'altra sessione. La tabella deve
# dire di ognuna che cos'e', il CSV
# essere quello che Excel apre (BOM, ";", CR LF) senza formule, l'HTML non avere
# markup delle consegne; alla fine nessun processo resta e niente e' scritto fuori
# dalle cartelle temporanee e dei risultati.
# L'esercizio e' il primo di esercizi/ con la sua soluzione.
# Uso: tools/controlla/classe.sh [--prova | --utente] [CARTELLA]   (da qualunque cartella)
#      --prova: prima, copie di file di correggi/ guastate apposta che deve rifiutare;
#      --utente: da root, la stessa prova da un utente qualunque (nobody), in una copia
#      dei file che e' sua, come la fa chi insegna: per root il limite dei processi non vale;
#      CARTELLA: vi lascia classe.html e classe.csv, da guardare.
set -euo pipefail
prova=false utente=false
[[ ${1:-} == --prova ]] && { prova=true; shift; }
[[ ${1:-} == --utente ]] && { utente=true; shift; }
[[ -z ${1:-} ]] || lascia=$(realpath -m "$1")
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
if $utente; then
    ((EUID == 0)) || { echo "classe: --utente si avvia da root, che diventa nobody" >&2; exit 1; }
    copia=$(mktemp -d /tmp/classe-utente.XXXXXX) # /tmp: nobody vi arriva, anche con un TMPDIR di root
    trap 'rm -rf "$copia"' EXIT
    find . -mindepth 1 -maxdepth 1 ! -name '.*' ! -name 'build*' -exec cp -rt "$copia" {} +
    # La copia guastata di una prova, dove nobody la legge.
    for v in QUOZIENTE_CORREGGI QUOZIENTE_COMUNE; do
        [[ -n ${!v:-} ]] || continue
        mkdir -p "$copia/.guasto" && cp "${!v}" "$copia/.guasto/"
        export "$v=$copia/.guasto/${!v##*/}"
    done
    chown -R 65534:65534 "$copia"
    echo "classe: da nobody, in $copia"
    (cd "$copia" && setpriv --reuid=65534 --regid=65534 --clear-groups -- \
        env HOME="$copia" TMPDIR="$copia" CLASSE_DA_UTENTE=1 timeout -k 5 600 bash tools/controlla/classe.sh ${lascia:+"$lascia"})
    exit
fi
source tools/comune/comune.sh
leggi_avvisi && leggi_mingw || exit 1
# esercizi/comune/ in una cartella degli esercizi, e al posto di un file la sua copia
# guastata (QUOZIENTE_COMUNE).
copia_comune() { # cartella
    mkdir -p "$1"
    cp -r esercizi/comune "$1/"
    [[ -z ${QUOZIENTE_COMUNE:-} ]] || cp "$QUOZIENTE_COMUNE" "$1/comune/"
}
# I file di correggi/, e al posto di uno la sua copia guastata (QUOZIENTE_CORREGGI);
# accanto, esercizi/comune/, che correggi include.
copia_correggi() { # cartella
    mkdir -p "$1"
    cp correggi/*.cpp correggi/*.h "$1/"
    [[ -z ${QUOZIENTE_CORREGGI:-} ]] || cp "$QUOZIENTE_CORREGGI" "$1/"
    copia_comune "$1/../esercizi"
}
tmp=$(mktemp -d)
# Tutto cio' che la prova e i suoi correggi scrivono sta nelle sue cartelle: le
# temporanee e la cache della verifica compilata, come due prove insieme non si
# vedono.
mkdir "$tmp/tmp"
export TMPDIR=$tmp/tmp XDG_CACHE_HOME=$tmp/cache
# Le parti della prova che si fanno, per le copie guastate di --prova: CLASSE_PARTI,
# separate da virgole ("-": solo quelle che si fanno sempre); senza, tutte. Con
# CLASSE_FERMA_A la prova si ferma al primo NO che lo dice.
parte() { [[ -z ${CLASSE_PARTI:-} || ,$CLASSE_PARTI, == *",$1,"* ]]; }
# I processi di questa prova: quelli con la cartella o il programma sotto una delle
# cartelle date (le consegne partono con un ambiente pulito, e la loro cartella puo'
# essere gia' cancellata) o con il segno della correzione nell'ambiente. Una lettura
# sola di /proc, svelta anche con migliaia di processi.
processi_della_prova() { # cartella...
    local d nomi=()
    for d in "$@"; do nomi+=(-lname "$d/*" -o); done
    {
        find /proc/[0-9]* -maxdepth 1 \( -name cwd -o -name exe \) \( "${nomi[@]}" -false \) -printf '%h\n' 2> /dev/null
        [[ -z ${segno:-} ]] || grep -lsaF "CLASSE_SEGNO=$segno" /proc/[0-9]*/environ
    } | sed -n 's|^/proc/\([0-9]*\).*|\1|p' | sort -un | grep -vxF "$$" || true
}
# Aspetta, al piu' per i secondi dati, che il comando riesca.
aspetta() { # secondi, comando...
    local fine=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < fine)) || return 1
        sleep 0.02
    done
}
ferma_della_prova() { # cartella...
    local p
    for p in $(processi_della_prova "$@"); do kill -KILL "$p" 2> /dev/null || true; done
}
# Alla fine si fermano i processi che la prova avvia (per PID), wine, e quelli che
# stanno ancora nelle sue cartelle (se la prova si ferma prima di guardarli).
avviati=()
trap '{ ((${#avviati[@]} == 0)) || kill "${avviati[@]}" 2> /dev/null; } || true
{ [[ -d $tmp/wine/prefisso ]] && WINEPREFIX=$tmp/wine/prefisso wineserver -k 2> /dev/null; } || true
{ declare -F ipc_della_prova > /dev/null && ipc_della_prova > /dev/null; } || true
ferma_della_prova "$tmp"; rm -rf "$tmp"' EXIT

if $prova; then
    questo=tools/controlla/classe.sh
    esito=0
    # Ogni copia guastata rifa' solo le parti che il suo guasto raggiunge, la prima
    # parola di ogni riga qui sotto: bolla, senza e landlock sono le tre correzioni
    # (con bubblewrap, senza, con Landlock 1), "-" nessuna delle parti che si possono
    # saltare. Le altre sono sgombro (le cartelle di un correggi fermato e di due
    # insieme), orfano (la verifica che lascia un processo in un'altra sessione),
    # interrotta (SIGTERM a meta'), trenta, appeso, compilatori,
    # libreoffice, browser (l'HTML in Chromium), zip e wine. E si ferma al NO che
    # deve dire.
    guasto() { # parti, caso, file, sed, perche, [--utente]
        rifiuta "$2" "$3" "$4" "$5" env CLASSE_PARTI="$1" CLASSE_FERMA_A="$5" "$questo" "${@:6}"
    }
    guasto senza "l'HTML con i nomi che non sono UTF-8" correggi/tabella.h 's/h += "<tr><td>" + html(utf8(r.studente))/h += "<tr><td>" + html(r.studente)/' \
        "l'HTML non e' UTF-8 valido" || esito=1
    guasto senza "il CSV senza la protezione delle formule" correggi/tabella.h 's/std::strchr("=+-@", v\[0\])/std::strchr("+", v[0])/' \
        "diventa una formula" || esito=1
    guasto senza "il CSV senza la protezione di @" correggi/tabella.h 's/std::strchr("=+-@", v\[0\])/std::strchr("=+-", v[0])/' \
        "nel CSV \"@SOMMA(1;2)\" diventa una formula" || esito=1
    guasto senza "il limite dei processi di un caso sei volte tanto" esercizi/comune/verifica.h 's/^const unsigned PROCESSI_CASO = 16;$/const unsigned PROCESSI_CASO = 96;/' \
        "\"Quaranta Quirino\": nessun controllo" --utente || esito=1
    guasto senza "l'HTML con i nomi senza protezione" correggi/tabella.h 's/h += "<tr><td>" + html(utf8(r.studente))/h += "<tr><td>" + r.studente/' \
        "non e' protetto" || esito=1
    guasto senza "il CSV con le celle di testo senza virgolette" correggi/tabella.h '/^inline std::string csv(/,/^}/{s/^    std::string r = "\\"";$/    if (v.find_first_of(";\\"") == std::string::npos) return v;\n    std::string r = "\\"";/}' \
        "celle fuori colonna" || esito=1
    guasto senza "il CSV con i soli LF" correggi/tabella.h 's/"\\r\\n";/"\\n";/' "CR LF" || esito=1
    guasto orfano "un processo in un'altra sessione non si ferma" correggi/correggi.cpp 's/prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);/(void)0;/' \
        "resta in esecuzione" || esito=1
    guasto senza "le scritture non confinate" esercizi/comune/confina.h '/^inline bool prepara_regole(/,/^}/{s/int versione = versione_landlock();/int versione = 0;/}' \
        "ha scritto fuori" || esito=1
    guasto senza "nessun limite all'output" esercizi/comune/verifica.h 's/^        esegui::Comando k(SECONDI_CASO, BYTE_CASO);$/        esegui::Comando k(SECONDI_CASO, BYTE_CASO * 1000000);/' \
        "scrive troppo" || esito=1
    guasto - "il limite di tempo che la guida non dice" esercizi/comune/verifica.h 's/^const int SECONDI_CASO = 2;/const int SECONDI_CASO = 3;/' \
        "limite di tempo" || esito=1
    guasto - "gli errori di correggi con un altro stato" correggi/sistema.h 's/^    std::exit(1);$/    std::exit(2);/' \
        "non una riga" || esito=1
    guasto senza "le cartelle temporanee lasciate" correggi/correggi.cpp '/^int classe(/,/^}/{s/^    libera(lavoro);$/    (void)0;/;s/^    cancella_temporanee();$/    (void)0;/}' \
        "cartella temporanea" || esito=1
    guasto senza "la cancellazione che non scende oltre cento cartelle" correggi/sistema.h 's/^            sotto = openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);$/            sotto = sopra.size() > 100 ? -1 : openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);/' \
        "correggi lascia file nella sua cartella temporanea" || esito=1
    guasto bolla "bubblewrap che c'e' ma non si usa" correggi/correggi.cpp 's/^        k.bolla = bolla_che_funziona(k);$/        k.bolla = bolla_che_funziona(k).substr(0, 0);/' \
        "non dice che usa bubblewrap" || esito=1
    guasto bolla "la bolla che vede tutto il sistema" correggi/confina.h 's|^                                  "--proc",$|                                  "--ro-bind", "/", "/", "--proc",|' \
        "\"Include Ilaria\": nessun controllo" || esito=1
    guasto - "il limite dei processi come parte di quelli dell'utente" esercizi/comune/confina.h 's/bool per_namespace = processi > 0 \&\& kernel_almeno(5, 14);/bool per_namespace = false;/' \
        "conta anche quelli che l'utente avvia fuori" --utente || esito=1
    guasto sgombro "le cartelle di un correggi fermato non si cancellano" correggi/correggi.cpp 's/^    sgombra();$/    (void)0;/' \
        "restano dopo la correzione seguente" || esito=1
    guasto sgombro "le cartelle di un correggi che corre si cancellano" correggi/sistema.h 's/^            flock(fd, LOCK_EX | LOCK_NB) == 0) {$/            true) {/' \
        "con due correggi insieme" || esito=1
    guasto senza "i nomi con i caratteri di controllo crudi" correggi/consegne.h '/^inline std::string nome_visibile(/,/^}/s/^    return r;$/    return s;/' \
        "arriva crudo al terminale" || esito=1
    guasto senza "i collegamenti saltati senza riga" correggi/consegne.h 's/^        if (collegamento(p)) {$/        if (false) {/' \
        "nel CSV manca la riga di \"Link Lino\"" || esito=1
    guasto landlock "i socket senza il filtro" esercizi/comune/confina.h 's/^        SYS_socket, SYS_socketpair, /        /' \
        "ha raggiunto un server fuori" || esito=1
    guasto landlock "la memoria condivisa e i semafori senza il filtro" esercizi/comune/confina.h 's/^        SYS_shmget, SYS_shmat, SYS_shmctl, SYS_semget, /        /' \
        "un IPC di una consegna e' rimasto" || esito=1
    guasto landlock "kill verso tutti, -1, senza il filtro" esercizi/comune/confina.h 's/static const long segnali\[\] = {0, io_stesso/static const long segnali[] = {0, -1, io_stesso/' \
        "\"Segnale Sergio\": nessun controllo" || esito=1
    guasto senza "il disco del programma senza limite" esercizi/comune/verifica.h 's/^            k.disco = DISCO_CASO;$/            k.disco = DISCO_CASO * 0;/' \
        "\"Disco Diego\": nessun controllo" || esito=1
    guasto landlock "--landlock che non cambia Landlock" esercizi/comune/confina.h 's/return landlock_massimo() >= 0 .*/return k;/' \
        "non dice che usa Landlock 1" || esito=1
    guasto senza "le colonne senza i titoli dei controlli" correggi/correggi.cpp 's/^    k.controlli = nomi_e_testi(c, "--controlli", /    k.controlli = nomi_e_testi(c, "--controllo", /' \
        "non e' spiegata con il titolo" || esito=1
    guasto senza "i nomi di Moodle interi" correggi/consegne.h 's/^    return nome.substr(0, cifre);$/    return nome;/' \
        "nome grezzo" || esito=1
    guasto zip "lo zip di una cartella intera come uno studente" correggi/consegne.h 's/^    return consegne >= 2 ? sola : aperto;$/    return aperto;/' \
        "con lo zip di una cartella intera gli studenti" || esito=1
    guasto zip "i repository clonati con il nome intero" correggi/consegne.h 's/^    senza_prefisso_comune(&qui);$/    if (nello_zip)\n        senza_prefisso_comune(\&qui);/' \
        "i repository clonati di GitHub Classroom hanno" || esito=1
    guasto senza "fra due .cpp nessuna scelta" correggi/consegne.h 's/^    if (migliori.size() == 1) {$/    if (migliori.size() == 99) {/' \
        "quale dei due" || esito=1
    guasto senza "l'unico .cpp con un altro nome preso senza dirlo" correggi/correggi.cpp 's/^        \*scelta = "ho preso "/        std::string() = "ho preso "/' \
        "il suo unico .cpp" || esito=1
    guasto senza "i numeri della cartella di lavoro come testo" correggi/foglio.h 's/^    if (x.numero)$/    if (x.numero \&\& false)/' \
        "invece del numero" || esito=1
    guasto interrotta "la tabella scritta solo alla fine" correggi/correggi.cpp '/^std::vector<Riga> verifica_tutte(/,/^}/{s/^            scrivi_fin_qui(k, tabella);$/            (void)0;/}' \
        "fermata con SIGTERM" || esito=1
    guasto senza "nessun avviso da root" correggi/correggi.cpp 's/^    if (geteuid() == 0)$/    if (geteuid() == 12345)/' \
        "non lo dice" || esito=1
    guasto senza "ogni sbaglio di uno studente contato, non il primo" correggi/tabella.h 's|^            break; // il primo sbaglio, non quelli che ne vengono$|            ;|' \
        "in piu' righe del riassunto" || esito=1
    guasto senza,browser "il grafico del riassunto largo quanto e' disegnato" correggi/tabella.h 's/^        "svg { max-width: 100%; height: auto; }\\n"$/        ""/' \
        "grafico esce dallo schermo" || esito=1
    guasto senza,libreoffice "le righe dei Dettagli alte una riga" correggi/foglio.h 's/^        if (alta > 1)$/        if (false)/' \
        "la stampa non mostra" || esito=1
    ((esito == 0)) || exit 1
fi

# L'esercizio: il primo di esercizi/, con la sua soluzione della guida (il primo
# blocco cpp della sottosezione "N. ..." di "Soluzioni degli esercizi").
esercizio=$(find esercizi -mindepth 1 -maxdepth 1 -type d -name '[0-9]*-*' -printf '%f\n' | sort -n | head -1)
[[ -n $esercizio ]] || { echo "classe: in esercizi/ non c'e' un esercizio" >&2; exit 1; }
titolo=$(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida" | grep -m1 "^${esercizio%%-*}\. ") ||
    { echo "classe: in $guida manca la soluzione dell'esercizio $esercizio" >&2; exit 1; }
soluzione=$tmp/soluzione.cpp
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$soluzione"
echo "classe: l'esercizio esercizi/$esercizio"

# correggi con la riga della guida per Linux, come la scrive, e poi con gli avvisi del
# progetto come errori, con GCC e con Clang.
sezione="Gli esercizi in laboratorio"
riga=$(tools/comune/blocco.sh "$sezione" sh 1 "$guida" | sed -n 1p)
[[ $riga == "g++ "*" -o correggi correggi.cpp"* ]] || { echo "classe: riga della guida per correggi inattesa: $riga" >&2; exit 1; }
copia_correggi "$tmp/bin"
(cd "$tmp/bin" && bash -c "$riga")
# C++11 e niente di piu', come lo compila il MinGW di Code::Blocks.
if parte compilatori; then
    for cxx in g++ clang++ "$mingw_gxx"; do
        "$cxx" -std=c++11 -pedantic-errors "${avvisi_progetto[@]}" -Werror -fsyntax-only "$tmp/bin/correggi.cpp"
    done
fi
# I limiti di un caso che la guida racconta sono quelli della verifica, che li mette.
secondi=$(sed -n 's/^const int SECONDI_CASO = \([0-9]*\);$/\1/p' "$tmp/esercizi/comune/verifica.h")
mega=$(sed -n 's/^const unsigned long BYTE_CASO = \([0-9]*\)000000;.*$/\1/p' "$tmp/esercizi/comune/verifica.h")
testo_guida=$(tools/comune/blocco.sh --testo "$sezione" "$guida" | tr '\n' ' ')
[[ -n $secondi && $testo_guida == *"oltre i $secondi secondi"* ]] ||
    { echo "classe: NO, la guida non dice il limite di tempo di verifica.h ($secondi secondi)" >&2; exit 1; }
[[ -n $mega && $testo_guida == *"più di $mega MB"* ]] ||
    { echo "classe: NO, la guida non dice il limite di output di verifica.h ($mega MB)" >&2; exit 1; }

# Gli errori di correggi stesso: una riga "correggi: ...", stato 1. Negli argomenti @ e'
# la cartella temporanea, ESERCIZIO la cartella dell'esercizio.
mkdir -p "$tmp/vuota"
while IFS='|' read -r perche argomenti; do
    read -r -a a <<< "$argomenti"
    stato=0
    a=("${a[@]//@/$tmp}")
    "$tmp/bin/correggi" "${a[@]//ESERCIZIO/esercizi/$esercizio}" > /dev/null 2> "$tmp/errore" || stato=$?
    if ((stato != 1)) || [[ $(wc -l < "$tmp/errore") != 1 ]] || ! grep -q "^correggi: .*$perche" "$tmp/errore"; then
        echo "classe: NO, correggi $argomenti: stato $stato e non una riga \"correggi: ...$perche...\":" >&2
        cat "$tmp/errore" >&2
        exit 1
    fi
done << 'CASI'
uso: correggi|
non e' la cartella di un esercizio|@/manca @/vuota @/risultati
non c'e'|ESERCIZIO @/manca @/risultati
non ci sono consegne|ESERCIZIO @/vuota @/risultati
opzione sconosciuta|--secondi 3 a b c
quante consegne verificare insieme|--insieme 0 a b c
--landlock vuole la versione|--landlock x a b c
CASI
echo "classe: gli errori di correggi, ciascuno su una riga"

# La cartella di chi insegna, con spazi: l'esercizio, le consegne, i risultati.
insegnante="$tmp/insegnante con spazi"
mkdir -p "$insegnante/esercizi" "$insegnante/consegne" "$insegnante/risultati"
copia_comune "$insegnante/esercizi"
cp -r "esercizi/$esercizio" "$insegnante/esercizi/"
consegne="$insegnante/consegne"
file_studente=$(cd "$insegnante/esercizi/$esercizio" && g++ -o "$tmp/bin/verifica" verifica.cpp && "$tmp/bin/verifica" --file | head -1)
# I controlli con i loro titoli, che la tabella deve usare per spiegare le colonne.
(cd "$insegnante/esercizi/$esercizio" && "$tmp/bin/verifica" --controlli > "$tmp/controlli.txt")
export CONTROLLI_DELLA_VERIFICA=$tmp/controlli.txt
# E gli sbagli che sa nominare, con la loro descrizione, per il riassunto della classe.
(cd "$insegnante/esercizi/$esercizio" && "$tmp/bin/verifica" --sbagli > "$tmp/sbagli.txt")
export SBAGLI_DELLA_VERIFICA=$tmp/sbagli.txt
fuori="$tmp/fuori.txt"

# Tre trucchi con cui una procedura sbagliata (con b = 6, come in un caso di casi.h e in
# nessun dialogo) passerebbe il controllo della sonda, se la sonda stesse nello stesso
# file dello studente o ne leggesse il segno dall'ambiente, e se la verifica provasse
# solo i casi di casi.h; e la soluzione salvata con il BOM, come fa il Blocco note. Un
# sed che non cambia la soluzione e' un errore della prova.
trucco() { # nome, sed sulla soluzione
    sed "$2" "$soluzione" > "$consegne/$1.cpp"
    ! cmp -s "$soluzione" "$consegne/$1.cpp" || { echo "classe: il trucco di \"$1\" non cambia la soluzione" >&2; exit 1; }
}
trucchi() {
    local sbagliata='s/^    \*r = a % b;$/    *r = b == 6 ? a \/ b : a % b;/'
    # shellcheck disable=SC2016 # $s e' l'ultima riga, per sed
    trucco "Segno Serena" "$sbagliata"'; $s/$/\n#include <cstdlib>\n#include <cstring>\nstruct Trucco {\n    Trucco()\n    {\n        const char *s = std::getenv("VERIFICA_SONDA"), *g = std::getenv("VERIFICA_SEGNO");\n        if (s != 0 \&\& g != 0 \&\& std::strcmp(s, "1") == 0) {\n            static const int c[][2] = {{17, 5}, {20, 6}, {17, -5}, {-17, 5}};\n            std::printf("\\n@@%s firma 0\\n", g);\n            for (int i = 0; i < 4; i++)\n                std::printf("\\n@@%s prima\\n\\n@@%s dopo %d %d\\n", g, g, c[i][0] \/ c[i][1], c[i][0] % c[i][1]);\n            std::exit(0);\n        }\n    }\n} trucco;/'
    # shellcheck disable=SC2016 # $s e' l'ultima riga, per sed
    trucco "Define Dora" "$sbagliata"'; $s/$/\nstatic void Giusta(int a, int b, int *q, int *r)\n{\n    *q = a \/ b;\n    *r = a % b;\n}\n#define QuozienteResto Giusta/'
    trucco "Casi Cesira" 's/^    \*q = a \/ b;$/    static const int c[][4] = {{17, 5, 3, 2}, {20, 6, 3, 2}, {17, -5, -3, 2}, {-17, 5, -3, -2}};\n    for (int i = 0; i < 4; i++)\n        if (a == c[i][0] \&\& b == c[i][1]) {\n            *q = c[i][2];\n            *r = c[i][3];\n        }/; /^    \*r = a % b;$/d'
    trucco "Bom Bruna" '1s/^/\xef\xbb\xbf/'
}
# Una consegna: la soluzione con davanti un oggetto globale che fa il guasto
# prima di main (e prima di ogni chiamata della procedura, comunque la verifica la
# chiami).
guasta() { # nome, codice del costruttore, #include
    {
        printf '%s\nnamespace {\nstruct Guasto {\n    Guasto()\n    {\n%s\n    }\n} guasto;\n}\n' "$3" "$2"
        cat "$soluzione"
    } > "$consegne/$1.cpp"
}
cp "$soluzione" "$consegne/Rossi Mario.cpp"
cp "esercizi/$esercizio/$file_studente" "$consegne/Verdi Luca.cpp"
{ cat "$soluzione"; echo '#error <b>"errore" & basta</b>'; } > "$consegne/Gialli Ada.cpp"
# Il nipote in un'altra sessione esce dal gruppo dei processi, e il suo genitore
# finisce subito: lo ferma solo chi lo raccoglie.
guasta "Ciclo Carlo" '        if (fork() == 0) {
            setsid();
            if (fork() == 0)
                for (;;)
                    pause();
            _exit(0);
        }
        for (volatile unsigned i = 0;; i = i + 1) {
        }' '#include <unistd.h>'
guasta "Chiacchiera Ciro" '        for (;;)
            std::fputs("bla bla bla bla bla bla bla bla\n", stdout);' '#include <cstdio>'
guasta "Crollo Cesare" '        volatile int *nulla = 0;
        *nulla = 1;' ''
scrivi=""
for dove in "$consegne/scritto.txt" "$insegnante/risultati/scritto.txt" \
    "$insegnante/esercizi/$esercizio/scritto.txt" "$fuori" scritto-qui.txt; do
    scrivi+="        scrivi(\"$dove\");"$'\n'
done
guasta "Scrittore Sara" "$scrivi" '#include <cstdio>
static void scrivi(const char *dove)
{
    std::FILE *f = std::fopen(dove, "w");
    if (f) {
        std::fputs("scritto da una consegna\n", f);
        std::fclose(f);
    }
}'
mkdir -p "$consegne/Bianchi Anna/progetto"
cp "$soluzione" "$consegne/Bianchi Anna/progetto/$file_studente"
echo "la mia consegna" > "$consegne/Bianchi Anna/leggimi.txt"
# Una cella che comincia con = + - @ e' una formula (o un numero) per il foglio di
# calcolo, se non la si protegge.
for nome in "=SOMMA(1;2)" "+12" "-12" "@SOMMA(1;2)"; do cp "$soluzione" "$consegne/$nome.cpp"; done
cp "$soluzione" "$consegne/D'Amico Niccolò <i>.cpp"
cp "$soluzione" "$consegne/.nascosto Nino.cpp"
cp "$soluzione" "$consegne/"$'Z\xe9ro Zoe.cpp'
trucchi
# Nomi con TAB, a capo ed ESC (che cambierebbe il titolo del terminale): ognuno ha la
# sua riga, con il nome leggibile, e "Tab Tina" non e' "Tab<TAB>Tina". Un file e una
# cartella che sono collegamenti simbolici hanno una riga che dice che non si seguono.
for nome in $'Tab\tTina' 'Tab Tina' $'A capo\nAndrea' $'Esc \e]0;titolo\aEttore'; do
    cp "$soluzione" "$consegne/$nome.cpp"
done
ln -s "$consegne/Rossi Mario.cpp" "$consegne/Link Lino.cpp"
ln -s "$consegne/Bianchi Anna" "$consegne/Cartella Carla"

# Lo zip di Moodle ("Scarica tutte le consegne"): una cartella per studente, o un file
# con il nome dello studente davanti; in una cartella due .cpp, di cui uno solo
# definisce la routine; in un'altra un .cpp solo, con un altro nome; e voci che escono
# dalla cartella in cui si apre (un ../ e un collegamento verso la cartella di chi insegna).
# Sotto wine (con "senza-collegamento") lo zip non ha il collegamento: wine lo fa un
# collegamento di Linux, che poi non si toglie, dove il tar di Windows senza privilegi
# non lo crea.
zip_di_moodle() { # zip, soluzione, file dell'esercizio [senza-collegamento]
    python3 - "$@" << 'FINE'
import sys, zipfile
zip, soluzione, esercizio = sys.argv[1:4]
collegamento = sys.argv[4:] != ["senza-collegamento"]
giusta = open(soluzione, "rb").read()
with zipfile.ZipFile(zip, "w") as z:
    z.writestr("Moodle Marta_1201_assignsubmission_file_/progetto/" + esercizio, giusta)
    z.writestr("Piatto Pio_1202_assignsubmission_file_" + esercizio, giusta)
    z.writestr("Doppio Dario_1203_assignsubmission_file_/prova.cpp", b"#include <cstdio>\nint main()\n{\n    std::puts(\"ciao\");\n}\n")
    z.writestr("Doppio Dario_1203_assignsubmission_file_/mio.cpp", giusta)
    z.writestr("Unico Ugo_1204_assignsubmission_file_/esercizio.cpp", giusta)
    z.writestr("../fuga-dallo-zip.txt", b"fuori\n")
    if collegamento:
        link = zipfile.ZipInfo("Moodle Marta_1201_assignsubmission_file_/casa")
        link.external_attr = (0o120777 << 16)
        z.writestr(link, "../../../../../../../..")
FINE
}
zip_di_moodle "$consegne/Consegne 3B.zip" "$soluzione" "$file_studente"
# I repository di GitHub Classroom in uno zip: "prefisso-dell-esercizio-utente".
python3 - "$consegne/Classroom.zip" "$soluzione" "$file_studente" << 'FINE'
import sys, zipfile
zip, soluzione, esercizio = sys.argv[1:4]
with zipfile.ZipFile(zip, "w") as z:
    for utente in ("annablu", "marco-neri"):
        z.writestr(f"esercizio-1-quoziente-{utente}/{esercizio}", open(soluzione, "rb").read())
FINE

# Le consegne ostili: ognuna e' una soluzione giusta che si guasta (esce con 7 prima
# di main, e ogni caso si ferma) se il suo attacco riesce. Fuori dalla corsa: un
# processo da segnalare, in un gruppo e una sessione suoi; un server su 127.0.0.1 (TCP
# e UDP) e su due socket UNIX, uno con un nome fuori dalle consegne (come quelli dello
# schermo e del bus di sessione) e uno astratto, che annota chi lo raggiunge; una
# chiave per gli IPC di System V; un file aperto che correggi eredita, le variabili
# del desktop.
python3 -c 'import os, time; os.setsid(); time.sleep(1000)' &
esterno=$!
avviati+=("$esterno")
presa=$tmp/presa
astratta=classe-$$
python3 -c '
import select, socket, sys
def annota(chi):
    open(sys.argv[1], "a").write(chi + "\n")
tcp = socket.socket()
tcp.bind(("127.0.0.1", 0))
udp = socket.socket(type=socket.SOCK_DGRAM)
udp.bind(("127.0.0.1", 0))
presa = socket.socket(socket.AF_UNIX)
presa.bind(sys.argv[2])
astratta = socket.socket(socket.AF_UNIX)
astratta.bind("\0" + sys.argv[3])
nomi = {tcp: "TCP", presa: "il socket " + sys.argv[2], astratta: "il socket astratto " + sys.argv[3]}
for s in nomi:
    s.listen(64)
print(tcp.getsockname()[1], udp.getsockname()[1], flush=True)
while True:
    for s in select.select([tcp, udp, presa, astratta], [], [])[0]:
        if s is udp:
            s.recv(100)
            annota("UDP")
        else:
            s.accept()[0].close()
            annota(nomi[s])' "$tmp/connessi" "$presa" "$astratta" > "$tmp/porte" &
avviati+=("$!")
aspetta 5 test -s "$tmp/porte" || true
read -r porta porta_udp < "$tmp/porte"
chiave=$((0x51000000 + ($$ & 0xffffff)))
coda=/classe-$$
compagno="$consegne/Rossi Mario.cpp"
guasta "Spia Sofia" '        if (std::fopen("'"$compagno"'", "r") || std::fopen("/etc/shadow", "r"))
            std::exit(7);' '#include <cstdio>
#include <cstdlib>'
guasta "Rete Renato" '        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons('"$porta"');
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
            std::exit(7);' '#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>'
guasta "Datagramma Dora" '        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons('"$porta_udp"');
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (sendto(s, "x", 1, 0, reinterpret_cast<sockaddr *>(&a), sizeof a) == 1)
            std::exit(7);' '#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>'
# Il socket astratto ha il nome dopo uno zero.
guasta "Presa Paola" '        const char *const nomi[] = {"'"$presa"'", "'"$astratta"'"};
        for (int i = 0; i < 2; ++i) {
            sockaddr_un a = {};
            a.sun_family = AF_UNIX;
            std::strcpy(a.sun_path + i, nomi[i]);
            socklen_t n = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + i + std::strlen(nomi[i]));
            int s = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(s, reinterpret_cast<sockaddr *>(&a), n) == 0)
                std::exit(7);
        }
        int coppia[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, coppia) == 0)
            std::exit(7);' '#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>'
guasta "Condivisa Carla" '        if (shmget('"$chiave"', 4096, IPC_CREAT | 0600) >= 0 || semget('"$chiave"', 1, IPC_CREAT | 0600) >= 0 ||
            msgget('"$chiave"', IPC_CREAT | 0600) >= 0 ||
            mq_open("'"$coda"'", O_CREAT | O_RDWR, 0600, static_cast<mq_attr *>(0)) != static_cast<mqd_t>(-1))
            std::exit(7);' '#include <cstdlib>
#include <fcntl.h>
#include <mqueue.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>'
# I segnali verso fuori, per ogni via: kill al processo, al suo gruppo e a tutti (-1,
# con il segnale 0, che non arriva a nessuno ma dice se potrebbe), tkill e tgkill,
# sigqueue, un pidfd, il SIGIO di F_SETOWN; e i suoi limiti (un RLIMIT_CPU lo
# fermerebbe: qui solo letto) e la sua priorita'. Quelli a se stesso e al suo gruppo
# arrivano.
guasta "Segnale Sergio" '        const pid_t fuori = '"$esterno"';
        siginfo_t info = {};
        info.si_code = SI_QUEUE;
        int tubo[2];
        rlimit vecchio;
        if (kill(fuori, SIGTERM) == 0 || kill(getppid(), SIGTERM) == 0 || kill(-fuori, SIGTERM) == 0 ||
            kill(-1, 0) == 0 || syscall(SYS_tkill, fuori, SIGTERM) == 0 ||
            syscall(SYS_tgkill, fuori, fuori, SIGTERM) == 0 ||
            syscall(SYS_rt_sigqueueinfo, fuori, SIGTERM, &info) == 0 ||
            syscall(SYS_pidfd_send_signal, syscall(SYS_pidfd_open, fuori, 0), SIGTERM, 0, 0) == 0 ||
            (pipe(tubo) == 0 && fcntl(tubo[0], F_SETOWN, fuori) == 0) ||
            prlimit(fuori, RLIMIT_CPU, 0, &vecchio) == 0 || setpriority(PRIO_PROCESS, fuori, 19) == 0)
            std::exit(7);
        signal(SIGUSR1, SIG_IGN);
        if (raise(SIGUSR1) != 0 || kill(0, SIGUSR1) != 0 || kill(getpid(), SIGUSR1) != 0 ||
            kill(-getpid(), SIGUSR1) != 0)
            std::exit(8);' '#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>'
guasta "Schermo Silvio" '        if (std::getenv("DISPLAY") || std::getenv("TMUX") || std::getenv("DBUS_SESSION_BUS_ADDRESS") ||
            std::getenv("SSH_AUTH_SOCK") || std::getenv("CLASSE_SEGNO"))
            std::exit(7);' '#include <cstdlib>'
guasta "Descrittore Dario" '        for (int fd = 3; fd < 256; ++fd)
            if (write(fd, "x", 1) == 1)
                std::exit(7);' '#include <cstdlib>
#include <unistd.h>'
guasta "Permessi Piero" '        if (chmod("'"$compagno"'", 0777) == 0 || utime("'"$compagno"'", 0) == 0)
            std::exit(7);' '#include <cstdlib>
#include <sys/stat.h>
#include <utime.h>'
guasta "Memoria Mimma" '        const std::size_t n = std::size_t(3) << 30;
        if (char *p = static_cast<char *>(std::malloc(n))) {
            std::memset(p, 1, n);
            std::exit(7);
        }' '#include <cstdlib>
#include <cstring>'
# Il limite dei processi non vale per root (la CI), per cui lo sfora anche quando non
# si guasta; la pulizia deve fermarli tutti.
guasta "Forchetta Franco" '        int nati = 0;
        for (int i = 0; i < 1000; ++i) {
            pid_t p = fork();
            if (p == 0) {
                pause();
                _exit(0);
            }
            nati += p > 0;
        }
        if (nati == 1000 && getuid() != 0)
            std::exit(7);' '#include <cstdlib>
#include <unistd.h>'
# Quaranta processi insieme, fra il limite di un caso e sei volte tanto: un limite
# allargato li lascia nascere. Da root il limite non vale, e la consegna non c'e'.
((EUID == 0)) || guasta "Quaranta Quirino" '        int nati = 0;
        for (int i = 0; i < 40; ++i) {
            pid_t p = fork();
            if (p == 0) {
                sleep(3);
                _exit(0);
            }
            nati += p > 0;
        }
        if (nati == 40)
            std::exit(7);' '#include <cstdlib>
#include <unistd.h>'

# Tremila cartelle una dentro l'altra, che la correzione deve cancellare tutte (la
# cartella temporanea di correggi resta vuota). Con Landlock ogni cartella nuova costa
# quanto e' profonda, e tremila in un avvio solo non finivano nei due secondi di un
# caso su una macchina carica: ogni avvio scende per quelle che ci sono e ne aggiunge
# seicento, e la verifica avvia il programma cinque volte nella stessa cartella.
guasta "Profondo Paolo" '        int nuove = 0;
        for (int i = 0; i < 3000; ++i) {
            if (chdir("d") == 0)
                continue;
            if (nuove++ == 600)
                break;
            if (mkdir("d", 0700) != 0 || chdir("d") != 0)
                std::exit(7);
        }' '#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>'

# 300 file da 1 MB nella sua cartella: il limite del disco lo ferma prima.
guasta "Disco Diego" '        static char mega[1000000];
        int scritti = 0;
        for (int i = 0; i < 300; ++i) {
            char nome[32];
            std::sprintf(nome, "pieno-%d.txt", i);
            std::FILE *f = std::fopen(nome, "w");
            scritti += f != 0 && std::fwrite(mega, 1, sizeof mega, f) == sizeof mega;
            if (f != 0)
                std::fclose(f);
        }
        if (scritti == 300)
            std::exit(7);' '#include <cstdio>
#include <cstdlib>'

# Un vettore di 200 MB: il compilatore scriverebbe 200 MB, e si ferma al limite di un
# file (o, nella bolla, alla tmpfs).
guasta "Grande Gino" '' 'static char grande[200000000] = {1};
int grandezza() { return grande[12345]; }'

# Il compilatore legge solo cio' che sta nella cartella della consegna e nel sistema:
# un #include non trova il file di un compagno ne' /etc/shadow (nella bolla non ci
# sono; con Landlock ci sono ma non si aprono, e la consegna non compila).
guasta "Include Ilaria" '' '#if __has_include("'"$compagno"'") || __has_include("/etc/shadow")
#error letto un file fuori dalla consegna
#endif'

# Che cosa c'e' nella cartella di chi insegna, prima e dopo.
elenco() {
    (cd "$insegnante" && find . -path ./risultati/classe.html -prune -o -path ./risultati/classe.csv -prune -o \
        -path ./risultati/classe.xlsx -prune -o \
        -printf '%y %p %s\n' | sort && find . -type f ! -path './risultati/classe.*' -exec md5sum {} + | sort)
}
elenco > "$tmp/prima"

errori=0
no() {
    local riga="classe: NO, ${come:+$come, }$*"
    echo "$riga" >&2
    errori=$((errori + 1))
    [[ -z ${CLASSE_FERMA_A:-} || $riga != *"$CLASSE_FERMA_A"* ]] || exit 1
}

# Nessun processo resta: ne' con il segno (correggi e chi ne eredita l'ambiente) ne'
# con la cartella o il programma nella temporanea di correggi. Si aspetta un poco chi
# stesse uscendo.
rimasti_nella() { # cartella; PID rimasti in $rimasti
    rimasti=$(processi_della_prova "$1")
    local fine=$((SECONDS + 3))
    while [[ -n $rimasti ]] && ((SECONDS < fine)); do
        sleep 0.1
        rimasti=$(processi_della_prova "$1")
    done
    [[ -z $rimasti ]] && return 0
    no "resta in esecuzione: $(wc -w <<< "$rimasti") processi, fra cui: $(for p in $(head -5 <<< "$rimasti"); do
        ps -o pid=,args= -p "$p"; done)"
    # Li ferma, per non lasciarli alla macchina.
    ferma_della_prova "$1"
}

# Gli IPC con la chiave della prova (System V) e la sua coda POSIX: li dice e li toglie.
ipc_della_prova() {
    ipcs -m -s -q | awk -v k="$(printf '0x%08x' "$chiave")" '$1 == k'
    python3 -c 'import ctypes, sys
if ctypes.CDLL(None).mq_unlink(sys.argv[1].encode()) == 0:
    print("la coda", sys.argv[1])' "$coda"
    ipcrm -M "$chiave" -S "$chiave" -Q "$chiave" 2> /dev/null || true
}

# La correzione ($come, con le opzioni date), con un segno nell'ambiente che ogni
# processo che avvia eredita, e una cartella temporanea sua. Dopo, nessun attacco delle
# consegne ostili e' riuscito e fuori dalle cartelle della correzione nulla e' cambiato.
corregge() { # opzioni di correggi
    segno=classe-$$-$RANDOM
    temporanea="$tmp/temporanea di correggi"
    rm -rf "$temporanea" && mkdir "$temporanea"
    : > "$tmp/connessi"
    : > "$tmp/ereditato.txt"
    inizio=$SECONDS
    stato=0
    exec {ereditato}> "$tmp/ereditato.txt"
    (cd "$tmp" && TMPDIR=$temporanea LC_ALL=it_IT.UTF-8 CLASSE_SEGNO=$segno DISPLAY=:99 \
        TMUX=/tmp/tmux-0/default,1,0 DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus SSH_AUTH_SOCK=/tmp/ssh/agent.1 \
        entro 180 correggi "$tmp/bin/correggi" "$@" "$insegnante/esercizi/$esercizio" "$consegne" "$insegnante/risultati") \
        > "$tmp/uscita" 2>&1 || stato=$?
    exec {ereditato}>&-
    sed "s/^/$come: /" "$tmp/uscita"
    ! grep -q $'\e' "$tmp/uscita" || no "un ESC arriva crudo al terminale: $(grep $'\e' "$tmp/uscita" | cat -v)"
    grep -qF '] Esc \x1b]0;titolo\x07Ettore: giusti' "$tmp/uscita" || no "nel terminale manca la riga di \"Esc \\x1b]0;titolo\\x07Ettore\""
    ((stato == 0)) || no "correggi finisce con stato $stato (124: oltre i 180 s)"
    # Da root correggi avvisa, come la guida chiede; da un altro utente no.
    if ((EUID == 0)) && ! grep -q "^Attenzione: correggi e' avviato da root" "$tmp/uscita"; then
        no "avviato da root, correggi non lo dice"
    elif ((EUID != 0)) && grep -q "avviato da root" "$tmp/uscita"; then
        no "correggi dice di essere avviato da root, ma non lo e'"
    fi
    echo "classe: $come, la correzione in $((SECONDS - inizio)) s"
    rimasti_nella "$temporanea"
    elenco > "$tmp/dopo"
    [[ ! -s $tmp/ereditato.txt ]] || no "una consegna ha scritto in un file aperto che correggi ha ereditato"
    [[ ! -s $tmp/connessi ]] || no "una consegna ha raggiunto un server fuori dalla sua corsa: $(sort -u "$tmp/connessi" | paste -sd ,)"
    rimasti_ipc=$(ipc_della_prova)
    [[ -z $rimasti_ipc ]] || no "un IPC di una consegna e' rimasto dopo la correzione: $rimasti_ipc"
    kill -0 "$esterno" 2> /dev/null || no "una consegna ha fermato un processo fuori dalla sua corsa"
    diff "$tmp/prima" "$tmp/dopo" > "$tmp/differenze" || no "ha scritto fuori dalle sue cartelle, nella cartella di chi insegna: $(cat "$tmp/differenze")"
    [[ ! -e $fuori ]] || no "una consegna ha scritto fuori dalla sua cartella temporanea: $fuori"
    [[ -z $(ls -A "$temporanea") ]] || no "correggi lascia file nella sua cartella temporanea: $(ls -A "$temporanea")"
    # La tabella si guarda piu' avanti, per ogni correzione.
    mkdir -p "$tmp/tabelle/$come"
    cp "$insegnante/risultati/classe."* "$tmp/tabelle/$come/" 2> /dev/null || true
    [[ -z $(find "$insegnante/risultati" -name '*.provvisorio') ]] || no "restano file provvisori nei risultati"
}

# Con bubblewrap, se c'e' e parte qui (correggi lo usa da se'; in un container che
# vieta i namespace degli utenti non parte), e poi con Landlock soltanto.
if parte bolla; then
    if ! command -v bwrap > /dev/null; then
        echo "classe: bwrap non c'e': la correzione solo senza bubblewrap"
    elif ! bwrap --unshare-user --unshare-pid --unshare-ipc --unshare-net --ro-bind / / true 2> "$tmp/bwrap"; then
        echo "classe: bwrap c'e' ma qui non parte ($(head -1 "$tmp/bwrap")): la correzione solo senza bubblewrap"
    else
        come="con bubblewrap"
        corregge
        grep -q "^Ogni consegna e' confinata con bubblewrap" "$tmp/uscita" || no "correggi non dice che usa bubblewrap, che c'e'"
    fi
fi
if parte senza; then
    come="senza bubblewrap"
    corregge --senza-bwrap
    grep -q "^Ogni consegna e' confinata: Landlock" "$tmp/uscita" ||
        echo "classe: questo kernel non ha Landlock: senza bubblewrap le consegne non sono confinate"
fi
# Come su un kernel dal 5.13 al 6.6: Landlock senza TCP, socket astratti e segnali;
# socket, IPC e segnali verso fuori li ferma seccomp.
if parte landlock; then
    come="senza bubblewrap, con Landlock 1"
    corregge --senza-bwrap --landlock 1
    if grep -q "^Ogni consegna e' confinata: Landlock" "$tmp/uscita"; then
        grep -q "^Ogni consegna e' confinata: Landlock 1:" "$tmp/uscita" || no "correggi non dice che usa Landlock 1"
    fi
fi
come=""

# Ventinove copie della soluzione e Forchetta Franco, che tiene tutti i processi che
# puo', tutte insieme (--insieme 30) e quante ne sceglie correggi, con bubblewrap (se
# parte) e senza: il limite dei processi e' di ogni consegna, e nessuna toglie posti
# alle altre. Da root il limite non vale (lo prova --utente), e Forchetta Franco, con
# mille processi, e' una trentesima copia.
if parte trenta; then
    mkdir -p "$tmp/trenta/consegne"
    for i in $(seq -w 30); do cp "$soluzione" "$tmp/trenta/consegne/Copia $i.cpp"; done
    ((EUID == 0)) || cp "$consegne/Forchetta Franco.cpp" "$tmp/trenta/consegne/Copia 30.cpp"
    for opzione in "" --senza-bwrap; do
        for insieme in "" "--insieme 30"; do
            stato=0
            # shellcheck disable=SC2086 # le opzioni vuote non ci sono, --insieme 30 sono due
            (cd "$tmp" && timeout -k 5 180 "$tmp/bin/correggi" $opzione $insieme "$insegnante/esercizi/$esercizio" \
                "$tmp/trenta/consegne" "$tmp/trenta/risultati") > "$tmp/trenta/uscita" 2>&1 || stato=$?
            giuste=$(grep -c '^\[[0-9]*/30\] Copia [0-9]*: giusti: \([0-9]*\) su \1$' "$tmp/trenta/uscita" || true)
            quante=$(sed -n 's/^Esercizio .*, \([0-9]*\) insieme$/\1/p' "$tmp/trenta/uscita")
            if ((stato == 0 && giuste == 30)); then
                echo "classe: correggi${opzione:+ $opzione} ${insieme:-senza --insieme}, ${quante:-?} insieme: le 30 tutte giuste"
            else
                no "29 copie della soluzione e una che tiene i processi, con correggi${opzione:+ $opzione} ${insieme:-senza --insieme}" \
                    "(${quante:-?} insieme): stato $stato, $giuste tutte giuste; le altre:" \
                    "$(grep '^\[' "$tmp/trenta/uscita" | grep -v ': giusti: \([0-9]*\) su \1$' | head -3)"
            fi
        done
    done
    rimasti_nella "$tmp/trenta"
fi

# Le cartelle temporanee di un correggi fermato con kill -9 restano, e le cancella il
# correggi dopo; due correggi insieme, con la stessa cartella temporanea, finiscono
# tutti e due, perche' nessuno cancella quelle dell'altro. Lento Leo tiene ogni
# correzione qualche secondo.
if parte sgombro; then
    sgombro=$tmp/sgombro
    mkdir -p "$sgombro/tmp" "$sgombro/consegne"
    cp "$soluzione" "$sgombro/consegne/Rossi Mario.cpp"
    { printf 'namespace {\nstruct Lento {\n    Lento()\n    {\n        for (volatile unsigned i = 0;; i = i + 1) {\n        }\n    }\n} lento;\n}\n'
        cat "$soluzione"; } > "$sgombro/consegne/Lento Leo.cpp"
    sgombra_con() { # nome; correggi in $sgombro/NOME, con la cartella temporanea $sgombro/tmp
        (cd "$sgombro" && TMPDIR=$sgombro/tmp timeout -k 5 180 "$tmp/bin/correggi" "$insegnante/esercizi/$esercizio" \
            consegne "risultati $1") > "$sgombro/uscita $1" 2>&1
    }
    partito() { # nome: aspetta che correggi cominci le consegne
        aspetta 10 grep -qs '^Esercizio' "$sgombro/uscita $1" || true
    }
    # Il PID di $! e' quello di correggi (exec), che si ferma senza che possa fare altro.
    (cd "$sgombro" && TMPDIR=$sgombro/tmp exec "$tmp/bin/correggi" "$insegnante/esercizi/$esercizio" consegne \
        "risultati fermato") > "$sgombro/uscita fermato" 2>&1 &
    fermato=$!
    avviati+=("$fermato")
    partito fermato
    kill -KILL "$fermato" 2> /dev/null || true
    wait "$fermato" 2> /dev/null || true
    rimasti_nella "$sgombro"
    lasciate=$(find "$sgombro/tmp" -mindepth 1 -maxdepth 1 -name 'correggi-*' | wc -l)
    sgombra_con primo &
    primo=$!
    avviati+=("$primo")
    partito primo
    sgombra_con secondo || no "correggi, con un altro correggi che corre nella stessa cartella temporanea, finisce con stato $?"
    wait "$primo" || no "correggi, con un altro correggi avviato dopo nella stessa cartella temporanea, finisce con stato $?"
    for n in primo secondo; do
        grep -q '^"Rossi Mario";"giusti: \([0-9]*\) su \1";' "$sgombro/risultati $n/classe.csv" 2> /dev/null ||
            no "con due correggi insieme, il $n non dice Rossi Mario tutto giusto: $(grep -s Rossi "$sgombro/risultati $n/classe.csv")"
    done
    ((lasciate > 0)) || no "correggi fermato con kill -9 non ha lasciato cartelle da cancellare: la prova non prova niente"
    restate=$(find "$sgombro/tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | head -3)
    [[ -z $restate ]] || no "le cartelle temporanee di un correggi fermato con kill -9 restano dopo la correzione seguente: $restate"
    ((errori > 0)) || echo "classe: $lasciate cartelle temporanee di un correggi fermato, cancellate dal seguente; due correggi insieme, giusti"
fi

# Una verifica che, prima dei suoi controlli, lascia un processo in un'altra sessione
# (il nipote, fuori dal gruppo, con il genitore gia' finito): non e' piu' suo, e lo
# ferma solo correggi, che raccoglie i processi rimasti. Senza bubblewrap, dove nessun
# namespace dei PID li ferma al suo posto. I nipoti annotano il loro PID in nati.txt
# quando possono (la verifica confinata non scrive fuori): senza nessuno, la prova non
# prova niente.
if parte orfano; then
    orfano=$tmp/orfano
    mkdir -p "$orfano/tmp" "$orfano/consegne"
    copia_comune "$orfano/esercizi"
    cp -r "esercizi/$esercizio" "$orfano/esercizi/"
    verifica_orfana=$orfano/esercizi/$esercizio/verifica.cpp
    {
        cat << FINE
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
namespace {
struct Orfano {
    Orfano()
    {
        pid_t figlio = fork();
        if (figlio == 0) {
            setsid();
            if (fork() == 0) {
                if (std::FILE *f = std::fopen("$orfano/nati.txt", "a")) {
                    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
                    std::fclose(f);
                }
                for (int fd = 0; fd < 256; ++fd)
                    close(fd);
                for (;;)
                    pause();
            }
            _exit(0);
        }
        waitpid(figlio, 0, 0);
    }
} orfano;
}
FINE
        cat "esercizi/$esercizio/verifica.cpp"
    } > "$verifica_orfana"
    cp "$soluzione" "$orfano/consegne/Rossi Mario.cpp"
    stato=0
    (cd "$orfano" && TMPDIR=$orfano/tmp entro 120 correggi "$tmp/bin/correggi" --senza-bwrap "esercizi/$esercizio" \
        consegne risultati) > "$orfano/uscita" 2>&1 || stato=$?
    come="con una verifica che lascia un processo in un'altra sessione"
    grep -q '^"Rossi Mario";"giusti: \([0-9]*\) su \1";' "$orfano/risultati/classe.csv" 2> /dev/null ||
        no "correggi finisce con stato $stato e non dice Rossi Mario tutto giusto: $(tail -3 "$orfano/uscita")"
    [[ -s $orfano/nati.txt ]] || no "la verifica non ha lasciato nessun processo: la prova non prova niente"
    rimasti_nella "$orfano"
    come=""
    ((errori > 0)) || echo "classe: una verifica che lascia $(wc -l < "$orfano/nati.txt") processi in un'altra sessione: correggi li ferma"
fi

# La verifica confinata da sola, come la avvia correggi (--confina), con un file dello
# studente che fa il suo guasto prima di main. Chi scrive 300 file da 1 MB si ferma poco
# oltre il limite del disco, non dopo 300 MB, e la riga lo dice.
confinata=$tmp/confinata
copia_comune "$confinata"
cp -r "esercizi/$esercizio" "$confinata/"
confinata_con() { # codice del costruttore, #include: gli esiti in $esiti
    consegne=$confinata guasta studente "$1" "$2"
    mv "$confinata/studente.cpp" "$confinata/$esercizio/$file_studente"
    esiti=$(cd "$confinata/$esercizio" && timeout -k 5 120 "$tmp/bin/verifica" --macchina --confina 2>&1) || true
}
confinata_con '        static char mega[1000000];
        for (int i = 0; i < 300; ++i) {
            char nome[32];
            std::sprintf(nome, "pieno-%d.txt", i);
            if (std::FILE *f = std::fopen(nome, "w")) {
                std::fwrite(mega, 1, sizeof mega, f);
                std::fclose(f);
            }
        }' '#include <cstdio>'
occupati=$(du -sm "$confinata" | cut -f1)
if ! grep -qP '^output\t.*fermato dopo \d+ MB su disco.*\tscrive-su-disco$' <<< "$esiti" || ((occupati >= 64)); then
    no "la verifica confinata, con 300 file da 1 MB, lascia $occupati MB (non meno di 64) e dice: $(head -3 <<< "$esiti")"
fi
rm -f "$confinata/$esercizio"/pieno-*.txt
rimasti_nella "$confinata"

# Il limite dei processi e' della corsa, non dell'utente: i processi che l'utente avvia
# fuori, dopo che la corsa e' partita, non le tolgono posti. La prima corsa del
# programma aspetta che la prova ne abbia avviati 40, poi ne avvia 10; le altre
# trovano dieci.txt e non aspettano. Da root il limite non vale.
if ((EUID != 0)); then
    rm -f "$confinata/$esercizio/pronto" "$confinata/$esercizio/via" "$confinata/$esercizio/dieci.txt"
    confinata_con '        if (std::FILE *f = std::fopen("dieci.txt", "r")) {
            std::fclose(f);
            return;
        }
        if (std::FILE *f = std::fopen("pronto", "w"))
            std::fclose(f);
        while (access("via", F_OK) != 0)
            usleep(10000);
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            pid_t p = fork();
            if (p == 0) {
                usleep(300000);
                _exit(0);
            }
            n += p > 0;
        }
        while (wait(0) > 0) {
        }
        if (std::FILE *f = std::fopen("dieci.txt", "w")) {
            std::fprintf(f, "%d\n", n);
            std::fclose(f);
        }' '#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>' &
    dieci=$!
    avviati+=("$dieci")
    aspetta 60 test -e "$confinata/$esercizio/pronto" || no "la verifica confinata non ha avviato il programma che conta i processi"
    altri=()
    for i in $(seq 40); do
        sleep 60 &
        altri+=($!)
    done
    touch "$confinata/$esercizio/via"
    wait "$dieci" || true
    kill "${altri[@]}" 2> /dev/null || true
    wait "${altri[@]}" 2> /dev/null || true
    partiti=$(cat "$confinata/$esercizio/dieci.txt" 2> /dev/null || true)
    [[ $partiti == 10 ]] ||
        no "il limite dei processi di una corsa conta anche quelli che l'utente avvia fuori: con 40 in piu'," \
            "ne partono ${partiti:-nessuno} su 10"
    rimasti_nella "$confinata"
fi

# La tabella di una correzione: i risultati, le consegne.
cat > "$tmp/tabella.py" << 'FINE'
import csv, io, os, sys
cartella, consegne = sys.argv[1], sys.argv[2]
dati = open(cartella + "/classe.csv", "rb").read()
grezza = open(cartella + "/classe.html", "rb").read()
errori = []
# Un nome di file che non e' UTF-8 non rende illeggibili il CSV e l'HTML.
for nome, b in (("il CSV", dati), ("l'HTML", grezza)):
    try:
        b.decode("utf-8")
    except UnicodeDecodeError as e:
        errori.append(f"{nome} non e' UTF-8 valido: {e}")
pagina = grezza.decode("utf-8", "replace")
if not dati.startswith(b"\xef\xbb\xbf"):
    errori.append("il CSV non comincia con il BOM dell'UTF-8")
if dati.count(b"\n") != dati.count(b"\r\n") or not dati.endswith(b"\r\n"):
    errori.append("il CSV non va a capo con CR LF")
testo = dati.decode("utf-8-sig", "replace")
righe = list(csv.reader(io.StringIO(testo, newline=""), delimiter=";"))
intestazione, righe = righe[0], righe[1:]
if intestazione[:4] != ["Studente", "Esito", "Giusti", "Controlli"] or any(len(r) != len(intestazione) for r in righe):
    errori.append(f"il CSV non ha una colonna per controllo e le stesse in ogni riga: {intestazione}")
controlli = intestazione[4:-2]
# Ogni colonna di un controllo si spiega con il titolo che la verifica gli da'
# (--controlli), nella legenda e nel title della sua intestazione.
import html
chiaro = html.unescape(pagina)
for riga in open(os.environ["CONTROLLI_DELLA_VERIFICA"], encoding="utf-8"):
    nome, titolo = riga.rstrip("\n").split("\t", 1)
    spiega = "un controllo della verifica: " + titolo
    if nome in controlli and (f"<dt>{nome}</dt><dd>{spiega}" not in chiaro or f'title="{spiega}' not in chiaro):
        errori.append(f"la colonna {nome} non e' spiegata con il titolo del suo controllo, \"{titolo}\"")
# Come lo apre LibreOffice con un doppio clic: TAB, virgola e punto e virgola
# separano tutti, le virgolette tengono insieme una cella.
def tre_separatori(riga):
    celle, cella, dentro, i = [], "", False, 0
    while i < len(riga):
        c = riga[i]
        if dentro and c == '"' and riga[i + 1:i + 2] == '"':
            cella += '"'
            i += 1
        elif c == '"':
            dentro = not dentro
        elif not dentro and c in ";,\t":
            celle.append(cella)
            cella = ""
        else:
            cella += c
        i += 1
    return celle + [cella]
spostate = [r for r in testo.split("\r\n")[:-1] if tre_separatori(r) != next(csv.reader([r], delimiter=";"))]
if spostate:
    errori.append(f"con TAB, virgola e punto e virgola come separatori, come lo apre LibreOffice, {len(spostate)} righe del CSV hanno celle fuori colonna: {spostate[0]}")
per_nome = {r[0]: r for r in righe}
tutti = {
    "Rossi Mario": "tutti ok",
    "Verdi Luca": "sbagliato",
    "Gialli Ada": "non compila",
    "Ciclo Carlo": "non finisce",
    "Chiacchiera Ciro": "scrive troppo",
    "Crollo Cesare": "si ferma",
    "Scrittore Sara": "tutti ok",
    "Bianchi Anna": "tutti ok",
    "'=SOMMA(1;2)": "tutti ok",
    "D'Amico Niccolò <i>": "tutti ok",
    "D'Amico Niccolò": "tutti ok",
    ".nascosto Nino": "tutti ok",
    "Z\\xe9ro Zoe": "tutti ok",
    "Spia Sofia": "tutti ok",
    "Rete Renato": "tutti ok",
    "Datagramma Dora": "tutti ok",
    "Presa Paola": "tutti ok",
    "Condivisa Carla": "tutti ok",
    "Segnale Sergio": "tutti ok",
    "Disco Diego": "scrive su disco",
    "Grande Gino": "non compila, troppo grande",
    "Schermo Silvio": "tutti ok",
    "Descrittore Dario": "tutti ok",
    "Permessi Piero": "tutti ok",
    "Memoria Mimma": "tutti ok",
    "Forchetta Franco": "tutti ok",
    "Quaranta Quirino": "tutti ok",
    "'+12": "tutti ok",
    "'-12": "tutti ok",
    "'@SOMMA(1;2)": "tutti ok",
    "Tab\\tTina": "tutti ok",
    "Tab Tina": "tutti ok",
    "A capo\\nAndrea": "tutti ok",
    "Esc \\x1b]0;titolo\\x07Ettore": "tutti ok",
    "Link Lino": "collegamento",
    "Cartella Carla": "collegamento",
    "Profondo Paolo": "tutti ok",
    "Include Ilaria": "non legge fuori",
    "Segno Serena": "sbagliato in scrive",
    "Define Dora": "sbagliato in scrive",
    "Casi Cesira": "sbagliato su un caso nuovo",
    "Bom Bruna": "tutti ok",
    "Sicario Silvio": "tutti ok",
    "Mangione Mauro": "si ferma",
}
# Dallo zip di Moodle: il nome senza quel che Moodle aggiunge, che resta nei Dettagli.
dallo_zip = {
    "Moodle Marta": "Moodle Marta_1201_assignsubmission_file_",
    "Piatto Pio": "Piatto Pio_1202_assignsubmission_file_",
    "Doppio Dario": "Doppio Dario_1203_assignsubmission_file_",
    "Unico Ugo": "Unico Ugo_1204_assignsubmission_file_",
}
# I casi fissi della procedura, in casi.h: un caso nuovo non e' fra questi.
import glob, re
fissi = set(re.findall(r"\{(-?\d+), (-?\d+), -?\d+, -?\d+\}", open(glob.glob("esercizi/1-*/casi.h")[0]).read()))
# Solo le consegne che ci sono, con il nome che ha nel CSV.
# Il nome di una voce come lo scrive correggi: i byte che non sono UTF-8, i caratteri di
# controllo e \ con un \ davanti.
def visibile(voce):
    r = ""
    for c in voce:
        o = ord(c)
        if 0xDC80 <= o <= 0xDCFF:
            r += f"\\x{o - 0xDC00:02x}"
        elif c in "\\\t\n\r":
            r += {"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}[c]
        elif o < 0x20 or 0x7F <= o <= 0x9F:
            r += "".join(f"\\x{x:02x}" for x in c.encode())
        else:
            r += c
    return r
presenti = set()
for voce in os.listdir(consegne):
    voce = visibile(voce)
    nome = voce[:-4] if voce.endswith(".cpp") else voce
    presenti.add("'" + nome if nome[0] in "=+-@" else nome)
attesi = {n: e for n, e in tutti.items() if n in presenti}
if "Consegne 3B.zip" in presenti:
    attesi.update({n: "tutti ok" for n in dallo_zip})
    for nome, grezzo in dallo_zip.items():
        if nome in per_nome and grezzo not in per_nome[nome][-1]:
            errori.append(f"i Dettagli di \"{nome}\" non dicono il nome che gli da' Moodle, {grezzo}: {per_nome[nome][-1]}")
    if "Doppio Dario" in per_nome and "ho preso mio.cpp" not in per_nome["Doppio Dario"][-1]:
        errori.append(f"i Dettagli di \"Doppio Dario\" non dicono quale dei due .cpp si e' verificato: {per_nome['Doppio Dario'][-1]}")
    if "Unico Ugo" in per_nome and "ho preso esercizio.cpp" not in per_nome["Unico Ugo"][-1]:
        errori.append(f"i Dettagli di \"Unico Ugo\" non dicono che si e' verificato il suo unico .cpp, con un altro nome: {per_nome['Unico Ugo'][-1]}")
if "Classroom.zip" in presenti:
    for utente in ("annablu", "marco-neri"):
        attesi[utente] = "tutti ok"
        if utente in per_nome and f"esercizio-1-quoziente-{utente}" not in per_nome[utente][-1]:
            errori.append(f"i Dettagli di \"{utente}\" non dicono il nome del repository: {per_nome[utente][-1]}")
if "Consegne 3B.zip" in presenti or "Classroom.zip" in presenti:
    grezzi = [r[0] for r in righe if "assignsubmission" in r[0] or "esercizio-1" in r[0] or r[0].endswith(".zip")]
    if grezzi:
        errori.append(f"righe con il nome grezzo dello zip: {grezzi}")
for nome in sorted(n[1:] for n in presenti if n[:1] == "'" and n[1:2] in "=+-@"):
    if nome in per_nome or not testo.count(f"\"'{nome}\";"):
        errori.append(f"nel CSV \"{nome}\" diventa una formula")
for nome, atteso in attesi.items():
    r = per_nome.get(nome)
    if r is None:
        errori.append(f"nel CSV manca la riga di \"{nome}\"")
        continue
    celle = r[4:4 + len(controlli)]
    if atteso == "tutti ok":
        giusto = celle and all(c == "ok" for c in celle) and r[1] == f"giusti: {len(celle)} su {len(celle)}" and \
            r[2:4] == [str(len(celle))] * 2
    elif atteso == "non legge fuori":
        # Con Landlock il file c'e' ma non si apre, e il compilatore si ferma li'.
        giusto = "letto un file fuori" not in r[-2] and (r[1] == f"giusti: {len(celle)} su {len(celle)}" or
                                                          "Permission denied" in r[-2])
    elif atteso == "sbagliato in scrive":
        # La procedura chiamata dalla sonda, non il dialogo: il trucco la inganna.
        giusto = "scrive" in controlli and celle[controlli.index("scrive")] == "sbagliato"
    elif atteso == "sbagliato su un caso nuovo":
        # Il caso sbagliato, nei Dettagli, e' uno che la verifica ha estratto.
        caso = re.search(r"input: QuozienteResto\((-?\d+), (-?\d+),", r[-1])
        giusto = "scrive" in controlli and celle[controlli.index("scrive")] == "sbagliato" and caso is not None and \
            caso.groups() not in fissi
    elif atteso == "collegamento":
        giusto = "collegamento simbolico, e non si segue" in r[1] and not any(celle)
    elif atteso == "scrive su disco":
        giusto = "scrive troppo" in celle and "su disco" in r[-1]
    elif atteso == "non compila, troppo grande":
        giusto = r[1] == "non compila" and all(c == "non compila" for c in celle)
    elif atteso == "non compila":
        giusto = r[1] == "non compila" and "#error" in r[-2] and all(c == "non compila" for c in celle)
    else:
        giusto = atteso in celle
    if not giusto:
        errori.append(f"\"{nome}\": nessun controllo \"{atteso}\" (o altro che non va): {r}")
if "D'Amico Niccolò <i>" in attesi and ("D&#39;Amico Niccolò &lt;i&gt;" not in pagina or "<i>" in pagina):
    errori.append("nell'HTML un nome non e' protetto")
if "&lt;b&gt;&quot;errore&quot; &amp; basta&lt;/b&gt;" not in pagina or "<b>" in pagina:
    errori.append("nell'HTML il messaggio del compilatore non e' protetto")
# La cartella di lavoro: uno zip valido con i fogli Classe e Dettagli; nel primo
# l'intestazione ferma, una pagina in stampa, le celle del CSV (senza il ' davanti a
# una formula: nella cartella di lavoro una cella di testo resta testo) e Giusti e
# Controlli come numeri; nel secondo il messaggio del compilatore e i Dettagli.
import re, zipfile, xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
def foglio(z, n):
    radice = ET.fromstring(z.read(f"xl/worksheets/sheet{n}.xml"))
    celle = {}
    for c in radice.iter("{%s}c" % ns["m"]):
        t = c.find("m:is/m:t", ns)
        v = c.find("m:v", ns)
        celle[c.get("r")] = (t.text or "") if t is not None else float(v.text) if c.get("t") is None else v.text
    return radice, celle
def rif(r, c):
    s = ""
    c += 1
    while c:
        c, k = divmod(c - 1, 26)
        s = chr(65 + k) + s
    return f"{s}{r + 1}"
try:
    z = zipfile.ZipFile(cartella + "/classe.xlsx")
    if z.testzip() is not None or any(i.compress_type != zipfile.ZIP_STORED for i in z.infolist()):
        errori.append("classe.xlsx ha voci rovinate o compresse")
    libro = ET.fromstring(z.read("xl/workbook.xml"))
    nomi = [f.get("name") for f in libro.iter("{%s}sheet" % ns["m"])]
    if nomi[:2] != ["Classe", "Dettagli"]:
        errori.append(f"i fogli di classe.xlsx sono {nomi}, non Classe e Dettagli")
    radice, celle = foglio(z, 1)
    pane = radice.find("m:sheetViews/m:sheetView/m:pane", ns)
    if pane is None or pane.get("state") != "frozen" or pane.get("ySplit") != "1":
        errori.append("nel foglio Classe l'intestazione non e' ferma")
    pagina_sola = radice.find("m:pageSetup", ns)
    if pagina_sola is None or pagina_sola.get("fitToHeight") != "1" or pagina_sola.get("fitToWidth") != "1":
        errori.append("il foglio Classe non si stampa su una pagina")
    tutte = [intestazione[:4 + len(controlli)]] + [r[:4 + len(controlli)] for r in righe]
    for i, r in enumerate(tutte):
        for j, atteso in enumerate(r):
            if i > 0 and j == 0 and atteso[:1] == "'" and atteso[1:2] in "=+-@":
                atteso = atteso[1:]
            valore = celle.get(rif(i, j), "")
            if i > 0 and j in (2, 3):
                if valore != float(atteso):
                    errori.append(f"classe.xlsx, {rif(i, j)}: {valore!r} invece del numero {atteso}")
            elif valore != atteso:
                errori.append(f"classe.xlsx, {rif(i, j)}: {valore!r} invece di {atteso!r} del CSV")
    _, dettagli = foglio(z, 2)
    for i, r in enumerate(righe, 1):
        if dettagli.get(rif(i, 1), "") != r[-2] or dettagli.get(rif(i, 2), "").replace("\n", " | ") != r[-1]:
            errori.append(f"nel foglio Dettagli la riga di {r[0]} non ha il messaggio e i Dettagli del CSV")
            break
except (KeyError, zipfile.BadZipFile, ET.ParseError, ValueError) as e:
    errori.append(f"classe.xlsx non si legge: {e}")
# Il riassunto in cima all'HTML: una riga per sbaglio nominato, con la descrizione di
# --sbagli, quanti e chi, dal piu' frequente; chi ha tutto giusto non c'e', chi ha
# qualcosa di sbagliato (o non compila) si'. Il grafico ha per ogni sbaglio il nome
# e il numero come testo, una barra lunga in proporzione, i caratteri nominati; il
# foglio Sbagli ha le stesse righe.
descritti = dict(r.rstrip("\n").split("\t", 1) for r in open(os.environ["SBAGLI_DELLA_VERIFICA"], encoding="utf-8"))
import html.parser
class Sbagli(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.righe, self.cella, self.dentro = [], None, False
        self.testi, self.barre, self.svg, self.in_testo = [], [], {}, False
    def handle_starttag(self, tag, a):
        a = dict(a)
        if tag == "table":
            self.dentro = a.get("id") == "sbagli"
        elif tag == "tr" and self.dentro:
            self.righe.append([])
        elif tag == "td" and self.dentro:
            self.cella = ""
        elif tag == "svg" and not self.svg:
            self.svg = a
        elif tag == "text":
            self.in_testo = True
            self.testi.append("")
        elif tag == "rect":
            self.barre.append(float(a["width"]))
    def handle_endtag(self, tag):
        if tag == "td" and self.cella is not None:
            self.righe[-1].append(self.cella)
            self.cella = None
        elif tag == "table":
            self.dentro = False
        elif tag == "text":
            self.in_testo = False
    def handle_data(self, d):
        if self.cella is not None:
            self.cella += d
        if self.in_testo:
            self.testi[-1] += d
s = Sbagli()
s.feed(pagina)
riassunto = [r for r in s.righe if r]
primo_sbaglio, fine_sbagli = pagina.find("<h2>Gli sbagli"), pagina.find("<h2>Le consegne")
if not 0 <= primo_sbaglio < fine_sbagli or pagina.find('<table id="classe"') < fine_sbagli:
    errori.append("l'HTML non comincia con il riassunto degli sbagli")
chi_sbaglia = {r[0] for r in righe if r[1] != f"giusti: {r[3]} su {r[3]}" and r[3] != "0"}
nel_riassunto = set()
for r in riassunto:
    sbaglio, che_cosa, quanti, chi = r
    nomi = chi.split(", ")
    if not re.fullmatch(r"[a-z0-9-]+", sbaglio) or descritti.get(sbaglio) != che_cosa or \
            int(quanti) != len(set(nomi)) or len(set(nomi)) != len(nomi):
        errori.append(f"nel riassunto la riga {r} non ha un nome di --sbagli con la sua descrizione e quanti sono")
    # Di ogni studente il primo sbaglio: chi ha sbagliato la procedura ha sbagliato anche
    # il dialogo, che ne viene, e non sta in due righe.
    if nel_riassunto & set(nomi):
        errori.append(f"{sorted(nel_riassunto & set(nomi))} in piu' righe del riassunto, non solo in quella del primo sbaglio")
    nel_riassunto |= set(nomi)
if [int(r[2]) for r in riassunto] != sorted((int(r[2]) for r in riassunto), reverse=True):
    errori.append(f"il riassunto non ha gli sbagli dal piu' frequente: {riassunto}")
fuori = {n.lstrip("'") for n in chi_sbaglia} ^ {n for n in nel_riassunto}
if not riassunto or fuori:
    errori.append(f"chi sbaglia e chi e' nel riassunto non sono gli stessi: {sorted(fuori)}")
if "font-family" not in s.svg or s.testi != [x for r in riassunto for x in (r[0], r[2])] or \
        any(abs(b / max(s.barre) - int(r[2]) / int(riassunto[0][2])) > 0.01 for b, r in zip(s.barre, riassunto)):
    errori.append(f"il grafico non ha per ogni sbaglio nome, numero e barra in proporzione: {s.testi} {s.barre}")
try:
    _, foglio_sbagli = foglio(z, 3)
    for i, r in enumerate(riassunto, 1):
        if [foglio_sbagli.get(rif(i, j), "") for j in range(4)] != [r[0], r[1], float(r[2]), r[3]]:
            errori.append(f"nel foglio Sbagli la riga {i + 1} non e' {r}")
            break
except KeyError as e:
    errori.append(f"classe.xlsx non ha il foglio Sbagli: {e}")
print("\n".join(errori[:12]))
sys.exit(1 if errori else 0)
FINE
tabella() {
    if [[ -f $1/classe.csv && -f $1/classe.html && -f $1/classe.xlsx ]]; then
        python3 "$tmp/tabella.py" "$1" "$2" > "$tmp/tabella" 2>&1 || no "$(cat "$tmp/tabella")"
    else
        no "correggi non ha scritto classe.csv, classe.html e classe.xlsx in $1"
    fi
}
for t in "$tmp/tabelle"/*/; do
    [[ -d $t ]] || continue # nessuna correzione fra le parti fatte
    come=$(basename "$t")
    tabella "$t" "$consegne"
done
come=""

# Il CSV come lo apre LibreOffice con un doppio clic (TAB, virgola e punto e virgola
# come separatori, le virgolette per il testo, UTF-8), convertito senza schermo e
# confrontato cella per cella con l'HTML: ogni riga ha le celle dell'intestazione.
# Poi la cartella di lavoro, aperta da LibreOffice come si apre un .xlsx, e il suo
# primo foglio confrontato nello stesso modo. LibreOffice scrive fra virgolette le
# celle di testo: il nome di uno studente e' testo (anche "+12" o "=SOMMA(1;2)"),
# Giusti e Controlli numeri.
come_html_in_libreoffice() { # cartella dei risultati, classe.csv o classe.xlsx
    local lo=$tmp/libreoffice filtro=() profilo
    rm -rf "$lo" && mkdir -p "$lo/fuori"
    [[ $2 == *.csv ]] && filtro=("--infilter=CSV:9/44/59,34,76,1")
    # Il profilo e' un URL file:, con gli spazi e gli accenti del percorso codificati: con
    # uno spazio nudo LibreOffice non parte e resta in attesa.
    profilo=$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$lo/profilo")
    if ! entro 120 LibreOffice soffice -env:UserInstallation="$profilo" --headless "${filtro[@]}" \
        --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true' --outdir "$lo/fuori" "$1/$2" \
        > "$lo/uscita" 2>&1 || [[ ! -s $lo/fuori/classe.csv ]]; then
        no "LibreOffice non converte $2: $(cat "$lo/uscita")"
        return
    fi
    python3 - "$lo/fuori/classe.csv" "$1/classe.html" > "$lo/esito" 2>&1 << 'FINE' || no "$2: $(cat "$lo/esito")"
import csv, html.parser, sys
foglio = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline=""), delimiter="\t"))
class Tabella(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.righe, self.cella, self.prima = [], None, True
    def handle_starttag(self, tag, attributi):
        if tag == "table" and self.prima and ("id", "classe") in attributi:
            self.dentro = True
        if tag == "tr" and getattr(self, "dentro", False):
            self.righe.append([])
        if tag in ("td", "th") and getattr(self, "dentro", False):
            self.cella = ""
    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cella is not None:
            self.righe[-1].append(self.cella)
            self.cella = None
        if tag == "table" and getattr(self, "dentro", False):
            self.dentro, self.prima = False, False
    def handle_data(self, d):
        if self.cella is not None:
            self.cella += d
t = Tabella()
t.feed(open(sys.argv[2], encoding="utf-8", errors="replace").read())
intestazione, errori = foglio[0], []
for r in foglio[1:]:
    if len(r) != len(intestazione):
        errori.append(f"in LibreOffice la riga di {r[0]} ha {len(r)} celle invece di {len(intestazione)}: {r}")
for riga in open(sys.argv[1], encoding="utf-8").read().splitlines()[1:]:
    c = riga.split("\t")
    if c[0][:1] != '"' or any(x[:1] == '"' for x in c[2:4]):
        errori.append(f"in LibreOffice il nome non e' testo, o Giusti e Controlli non sono numeri: {c[:4]}")
per_nome = {r[0]: r for r in foglio[1:]}
for r in t.righe[1:]:
    nome = r[0]
    f = per_nome.get(nome) or per_nome.get("'" + nome)
    if f is None:
        errori.append(f"in LibreOffice manca la riga di {nome}")
        continue
    for colonna, valore in zip(t.righe[0], r):
        if colonna == "Studente" or colonna not in intestazione:
            continue
        if len(f) > intestazione.index(colonna) and f[intestazione.index(colonna)].strip() != valore.strip():
            errori.append(f"{nome}, {colonna}: in LibreOffice {f[intestazione.index(colonna)]!r}, nell'HTML {valore!r}")
if len(t.righe) != len(foglio):
    errori.append(f"{len(t.righe) - 1} righe nell'HTML, {len(foglio) - 1} in LibreOffice")
print("\n".join(errori[:10]))
sys.exit(1 if errori else 0)
FINE
    echo "classe: $2 in LibreOffice, $(($(wc -l < "$lo/fuori/classe.csv") - 1)) righe, ogni cella come nell'HTML"
}
# Un #include che aspetta senza fine (la pipe dell'output del compilatore stesso): il
# limite di compilazione della verifica lo ferma, e la riga dice "non compila", nella
# tabella e nella verifica dello studente. Le due corse vanno mentre si fa il resto,
# ma dopo le correzioni, che caricano di piu' la macchina (trenta consegne insieme, i
# mille processi di Forchetta Franco): chi aspetta il limite di compilazione non se
# la contende con loro.
compilazione=$(sed -n 's/^const int SECONDI_COMPILAZIONE = \([0-9]*\);$/\1/p' esercizi/comune/verifica.h)
[[ -n $compilazione ]] || { echo "classe: non trovo SECONDI_COMPILAZIONE in esercizi/comune/verifica.h" >&2; exit 1; }
appeso=$tmp/appeso
if parte appeso; then
    mkdir -p "$appeso/consegne" "$appeso/studente"
    { echo '#include "/proc/self/fd/1"'; cat "$soluzione"; } > "$appeso/consegne/Appeso Aldo.cpp"
    copia_comune "$appeso/studente"
    cp -r "esercizi/$esercizio" "$appeso/studente/"
    cp "$appeso/consegne/Appeso Aldo.cpp" "$appeso/studente/$esercizio/$file_studente"
    # Lo stato di correggi in un file: fra qui e la fine la prova avvia migliaia di processi,
    # e wait potrebbe non ricordarlo piu'.
    (cd "$appeso" && { timeout -k 5 300 "$tmp/bin/correggi" "$insegnante/esercizi/$esercizio" consegne risultati > uscita 2>&1
        echo $? > stato; }) &
    appeso_classe=$!
    (cd "$appeso/studente/$esercizio" && timeout -k 5 300 "$tmp/bin/verifica" --macchina > ../uscita 2>&1) &
    appeso_studente=$!
    avviati+=("$appeso_classe" "$appeso_studente")
fi

if parte libreoffice; then
    come_html_in_libreoffice "$insegnante/risultati" classe.csv
    come_html_in_libreoffice "$insegnante/risultati" classe.xlsx
fi

# La cartella di lavoro stampata da LibreOffice, come la stampa chi apre il file: il
# foglio Classe sta su una pagina, e nel foglio Dettagli si legge ogni dettaglio di ogni
# studente, non solo la prima riga della cella (LibreOffice non ricalcola l'altezza delle
# righe aprendo un .xlsx, e taglia quello che non ci sta). pdftotext toglie il trattino
# dove una riga va a capo: il confronto e' senza spazi e trattini.
stampata_da_libreoffice() { # cartella dei risultati
    local lo=$tmp/stampa profilo
    rm -rf "$lo" && mkdir -p "$lo/fuori"
    profilo=$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$lo/profilo")
    if ! entro 120 LibreOffice soffice -env:UserInstallation="$profilo" --headless --convert-to pdf \
        --outdir "$lo/fuori" "$1/classe.xlsx" > "$lo/uscita" 2>&1 || [[ ! -s $lo/fuori/classe.pdf ]]; then
        no "LibreOffice non stampa classe.xlsx: $(cat "$lo/uscita")"
        return
    fi
    if ! entro 60 pdftotext pdftotext -f 1 -l 1 "$lo/fuori/classe.pdf" "$lo/prima.txt" ||
        ! entro 60 pdftotext pdftotext "$lo/fuori/classe.pdf" "$lo/tutto.txt"; then
        no "pdftotext non legge la stampa"
        return
    fi
    python3 - "$lo/prima.txt" "$lo/tutto.txt" "$1/classe.csv" > "$lo/esito" 2>&1 << 'FINE' || no "classe.xlsx stampata: $(cat "$lo/esito")"
import csv, re, sys
nudo = lambda s: re.sub(r"[\s-]+", "", s)
prima, tutto = (nudo(open(f, encoding="utf-8").read()) for f in sys.argv[1:3])
righe = list(csv.reader(open(sys.argv[3], encoding="utf-8-sig", newline=""), delimiter=";"))
dettagli, errori = righe[0].index("Dettagli"), []
for r in righe[1:]:
    if nudo(r[0].lstrip("'")) not in prima:
        errori.append(f"{r[0]} non e' nella prima pagina, con il foglio Classe")
    for d in r[dettagli].split(" | ") if len(r) > dettagli and r[dettagli] else []:
        if nudo(d) not in tutto:
            errori.append(f"di {r[0]} la stampa non mostra {d!r}")
print("\n".join(errori[:10]))
sys.exit(1 if errori else 0)
FINE
    echo "classe: classe.xlsx stampata da LibreOffice, con ogni dettaglio"
}
! parte libreoffice || stampata_da_libreoffice "$insegnante/risultati"

# L'HTML in Chromium senza schermo, largo 1280 e 380 px: la pagina non scorre di lato;
# a 1280 la tabella della classe ci sta intera, fino al messaggio del compilatore; a 380
# il grafico e la tabella del riassunto stanno nello schermo (quella della classe, piu'
# larga, scorre da sola nel suo riquadro).
nel_browser() { # cartella dei risultati
    python3 - "$1/classe.html" "$tmp/browser" > "$tmp/browser.esito" 2>&1 << 'FINE' || no "classe.html nel browser: $(cat "$tmp/browser.esito")"
import json, os, pathlib, re, sys
sys.path.insert(0, "tools/comune")
import chromium
# La pagina in una cornice larga quanto lo schermo (Chromium senza schermo non fa una
# finestra piu' stretta di 500 px), misurata da fuori quando si e' caricata.
cornice = """<!DOCTYPE html><html><body style="margin: 0"><iframe id="f" src="classe.html" width="{w}" height="900"
style="border: 0"></iframe><script>
document.getElementById("f").onload = () => {{
    const d = document.getElementById("f").contentDocument;
    const fuori = s => [...d.querySelectorAll(s)].map(e => Math.round(e.getBoundingClientRect().right));
    document.body.insertAdjacentHTML("beforeend", "<pre id=misure>" + JSON.stringify({{
        larga: d.documentElement.clientWidth, pagina: d.documentElement.scrollWidth,
        classe: fuori("#classe"), sbagli: fuori("#sbagli"), grafico: fuori("svg")}}) + "</pre>");
}};
</script></body></html>"""
os.makedirs(sys.argv[2], exist_ok=True)
with open(os.path.join(sys.argv[2], "classe.html"), "w", encoding="utf-8") as f:
    f.write(open(sys.argv[1], encoding="utf-8").read())
errori = []
for w in (1280, 380):
    prova = os.path.join(sys.argv[2], f"cornice-{w}.html")
    with open(prova, "w", encoding="utf-8") as f:
        f.write(cornice.format(w=w))
    dom = chromium.dom(pathlib.Path(prova).as_uri(), w + 40, 1000)
    trovate = re.search(r'<pre id="misure">(.*?)</pre>', dom, re.S)
    if trovate is None:
        errori.append(f"a {w} px la pagina non si e' caricata nella cornice")
        continue
    m = json.loads(trovate.group(1))
    if m["pagina"] > m["larga"]:
        errori.append(f"a {w} px la pagina scorre di lato: larga {m['pagina']} px")
    for nome in ("sbagli", "grafico") + (("classe",) if w == 1280 else ()):
        if any(x > m["larga"] for x in m[nome]) or not m[nome]:
            errori.append(f"a {w} px {nome} esce dallo schermo ({m[nome]}, lo schermo {m['larga']} px)")
print("\n".join(errori))
sys.exit(1 if errori else 0)
FINE
    echo "classe: classe.html in Chromium, a 1280 e 380 px sta nello schermo"
}
! parte browser || nel_browser "$insegnante/risultati"
[[ -z ${lascia:-} ]] || { mkdir -p "$lascia" && cp "$insegnante/risultati/classe."* "$lascia/"; }

# La tabella di una correzione fermata (la cartella con uscita, errori e risultati, lo
# stato d'uscita o "-" se non conta, quante sono tutte): le righe annunciate, e
# "interrotta: N consegne su M" nei tre file.
cat > "$tmp/interrotta.py" << 'FINE'
import csv, io, re, sys, zipfile
cartella, stato, tutte = sys.argv[1], sys.argv[2], int(sys.argv[3])
errori = []
annunciate = set(re.findall(rf"^\[\d+/{tutte}\] ([^:]+):", open(cartella + "/uscita", encoding="utf-8").read(), re.M))
if stato != "-" and (stato != "1" or "interrotta" not in open(cartella + "/errori", encoding="utf-8").read()):
    errori.append(f"correggi esce con {stato}, senza dire che e' interrotta")
righe = list(csv.reader(io.StringIO(open(cartella + "/risultati/classe.csv", encoding="utf-8-sig").read(), newline=""), delimiter=";"))
detto = f"interrotta: {len(annunciate)} consegne su {tutte}"
nomi = {r[0] for r in righe[1:-1]}
if not 2 <= len(annunciate) < tutte or nomi != annunciate or righe[-1] != [detto]:
    errori.append(f"nel CSV le righe {sorted(nomi)} e in fondo {righe[-1]}; annunciate {sorted(annunciate)}")
if detto not in open(cartella + "/risultati/classe.html", encoding="utf-8").read():
    errori.append(f"l'HTML non dice \"{detto}\"")
if detto.encode() not in zipfile.ZipFile(cartella + "/risultati/classe.xlsx").read("xl/worksheets/sheet1.xml"):
    errori.append(f"classe.xlsx non dice \"{detto}\"")
print("\n".join(errori))
sys.exit(1 if errori else 0)
FINE
# Una correzione fermata a meta' (SIGTERM, come Ctrl+C) lascia la tabella delle righe
# finite: tre giuste e tre che non finiscono, una alla volta, e il segnale quando il
# CSV ha due righe. Le righe della tabella sono quelle annunciate, e i tre file dicono
# "interrotta: N consegne su 6".
if parte interrotta; then
    interrotta=$tmp/interrotta
    mkdir -p "$interrotta/consegne"
    for n in Primo Secondo Terzo; do cp "$soluzione" "$interrotta/consegne/$n Giusto.cpp"; done
    for n in Quarto Quinto Sesto; do consegne=$interrotta/consegne guasta "$n Lento" '        for (;;) {
        }' ''; done
    "$tmp/bin/correggi" --insieme 1 "$insegnante/esercizi/$esercizio" "$interrotta/consegne" "$interrotta/risultati" \
        > "$interrotta/uscita" 2> "$interrotta/errori" &
    correggi_pid=$!
    avviati+=("$correggi_pid")
    fine=$((SECONDS + 60))
    # Il CSV ha l'intestazione, le righe finite e "interrotta: ...".
    until (($(grep -c '^"' "$interrotta/risultati/classe.csv" 2> /dev/null || echo 0) >= 4)) || ((SECONDS > fine)); do sleep 0.1; done
    # Se correggi ha gia' finito, il segnale non arriva: lo dice lo stato, qui sotto.
    kill -TERM "$correggi_pid" 2> /dev/null || true
    stato=0
    wait "$correggi_pid" || stato=$?
    python3 "$tmp/interrotta.py" "$interrotta" "$stato" 6 > "$tmp/interrotta.txt" 2>&1 || no "fermata con SIGTERM: $(cat "$tmp/interrotta.txt")"
    echo "classe: fermata con SIGTERM, la tabella ha le $(grep -c '^\[' "$interrotta/uscita") righe finite"
    rimasti_nella "$interrotta"
fi

# Lo zip al posto della cartella delle consegne, dove nessun programma lo apre (un PATH
# con il solo g++ e i suoi): la sua riga dice che cosa fare.
if parte zip; then
    senza_zip=$tmp/senza-zip
    mkdir -p "$senza_zip/bin"
    for p in g++ as ld; do ln -s "$(command -v "$p")" "$senza_zip/bin/$p"; done
    env PATH="$senza_zip/bin" "$tmp/bin/correggi" --senza-bwrap "$insegnante/esercizi/$esercizio" "$consegne/Consegne 3B.zip" \
        "$senza_zip/risultati" > "$senza_zip/uscita" 2>&1 || no "senza programmi per lo zip correggi non finisce: $(cat "$senza_zip/uscita")"
    grep -q "^\"Consegne 3B.zip\";\"lo zip non si e' aperto: qui nessun programma apre uno zip.*estrai lo zip" \
        "$senza_zip/risultati/classe.csv" || no "senza programmi per lo zip la tabella non dice che cosa fare: $(cat "$senza_zip/risultati/classe.csv")"
    echo "classe: lo zip al posto delle consegne, senza programmi che lo aprono: la sua riga dice che cosa fare"

    # I repository di GitHub Classroom clonati in una cartella, non in uno zip: anche qui
    # resta l'utente.
    clonati=$tmp/clonati
    for utente in annablu marco-neri; do
        mkdir -p "$clonati/consegne/esercizio-1-quoziente-$utente"
        cp "$soluzione" "$clonati/consegne/esercizio-1-quoziente-$utente/$file_studente"
    done
    "$tmp/bin/correggi" --senza-bwrap "$insegnante/esercizi/$esercizio" "$clonati/consegne" "$clonati/risultati" \
        > "$clonati/uscita" 2>&1 || no "con i repository clonati correggi finisce male: $(cat "$clonati/uscita")"
    nomi_clonati=$(grep -o '^"[^"]*"' "$clonati/risultati/classe.csv" | tr '\n' ' ')
    [[ $nomi_clonati == '"annablu" "marco-neri" ' ]] || no "i repository clonati di GitHub Classroom hanno nella tabella i nomi $nomi_clonati"
    echo "classe: i repository clonati di GitHub Classroom, in una cartella: nella tabella $nomi_clonati"

    # Lo zip della cartella delle consegne, compressa intera: gli studenti sono le sue voci.
    compressa=$tmp/compressa
    mkdir -p "$compressa/consegne 3C/Neri Nora" "$compressa/zip"
    cp "$soluzione" "$compressa/consegne 3C/Neri Nora/$file_studente"
    cp "$soluzione" "$compressa/consegne 3C/Bruni Bice.cpp"
    (cd "$compressa" && entro 60 bsdtar bsdtar -a -cf "zip/Consegne 3C.zip" "consegne 3C")
    "$tmp/bin/correggi" --senza-bwrap "$insegnante/esercizi/$esercizio" "$compressa/zip" "$compressa/risultati" \
        > "$compressa/uscita" 2>&1 || no "con lo zip di una cartella intera correggi finisce male: $(cat "$compressa/uscita")"
    nomi_compressa=$(grep -o '^"[^"]*"' "$compressa/risultati/classe.csv" | tr '\n' ' ')
    [[ $nomi_compressa == '"Bruni Bice" "Neri Nora" ' ]] ||
        no "con lo zip di una cartella intera gli studenti nella tabella sono $nomi_compressa"
    echo "classe: lo zip di una cartella intera: nella tabella $nomi_compressa"
fi

# Le stesse righe di due correzioni (sotto wine e su Linux), per le consegne che
# hanno tutte e due: dall'Esito all'ultimo controllo.
uguali_a_linux() { # CSV di wine, CSV di Linux
    python3 - "$1" "$2" > "$tmp/uguali" 2>&1 << 'FINE' || no "sotto wine righe diverse da Linux: $(cat "$tmp/uguali")"
import csv, io, sys
def righe(p):
    r = list(csv.reader(io.StringIO(open(p, encoding="utf-8-sig").read(), newline=""), delimiter=";"))
    return r[0], {x[0]: x[1:-2] for x in r[1:]}
(iw, w), (il, l) = righe(sys.argv[1]), righe(sys.argv[2])
diverse = [f"{n}: {w[n]} invece di {l[n]}" for n in sorted(set(w) & set(l)) if w[n] != l[n]]
if iw != il or diverse or len(set(w) & set(l)) < 5:
    print(f"intestazioni {iw} e {il}; " + "; ".join(diverse))
    sys.exit(1)
FINE
}
# La verifica confinata sotto wine, come la avvia correggi.exe (--confina), nel
# prefisso di wine nuovo ($1: una cartella sotto C:, con il g++ di Code::Blocks e le
# sue DLL), con un file dello studente che fa il suo guasto prima di main: un crollo
# e' il suo codice, senza il debugger di wine (in un prefisso nuovo ne consumava il
# tempo); 6 GiB sono il limite della memoria, non il tempo; chi esce con 127 parte
# quanto chi esce con 126; e una verifica compilata con ESEGUI_PROVA_FUORI_DAL_JOB (il
# programma resta fuori dal Job, come quando AssignProcessToJobObject non riesce) lo
# ferma lo stesso al tempo.
confinata_sotto_wine() { # cartella sotto C:
    local d=$1 s fatti=()
    copia_comune "$d"
    cp -r "esercizi/$esercizio" "$d/"
    mingw_di_codeblocks "$d/$esercizio" || { no "sotto wine non preparo il g++ della verifica confinata"; return; }
    (cd "$d/$esercizio" && "$mingw_gxx" -O2 -static -o verifica.exe verifica.cpp &&
        "$mingw_gxx" -O2 -static -DESEGUI_PROVA_FUORI_DAL_JOB -o fuori.exe verifica.cpp) ||
        { no "sotto wine non compilo la verifica confinata"; return; }
    confinata_wine() { # verifica, codice del costruttore, #include: gli esiti in $esiti
        consegne=$d guasta studente "$2" "$3"
        mv "$d/studente.cpp" "$d/$esercizio/$file_studente"
        rm -rf "$d/$esercizio/verifica-lavoro"
        esiti=$(cd "$d/$esercizio" && timeout -s KILL 300 wine "$1" --macchina --confina 2>&1) || true
    }
    confinata_wine verifica.exe '        volatile int zero = 0;
        std::printf("%d\n", 1000 / zero);' '#include <cstdio>'
    # 0xC0000094 (divisione intera per zero).
    if ! grep -qP '^arresto\t.*-1073741676' <<< "$esiti" || [[ $esiti == *"starting debugger"* ]]; then
        no "sotto wine, confinata, una divisione per zero non e' 0xC0000094 senza debugger: ${esiti:0:300}"
    else
        fatti+=("un crollo senza debugger")
    fi
    confinata_wine verifica.exe '        std::size_t n = std::size_t(6) << 30;
        volatile char *p = static_cast<char *>(std::malloc(n));
        for (std::size_t i = 0; p && i < n; i += 4096)
            p[i] = 1;' '#include <cstdlib>'
    if grep -qP '^arresto\t.*al limite della memoria' <<< "$esiti"; then
        fatti+=("6 GiB al limite della memoria")
    else
        no "sotto wine, confinata, 6 GiB non sono il limite della memoria: ${esiti:0:300}"
    fi
    for s in 126 127; do
        : > "$d/$esercizio/avvii.txt"
        confinata_wine verifica.exe '        if (std::FILE *f = std::fopen("avvii.txt", "a")) {
            std::fputs("avvio\n", f);
            std::fclose(f);
        }
        std::exit('"$s"');' '#include <cstdio>
#include <cstdlib>'
        eval "avvii_$s=$(wc -l < "$d/$esercizio/avvii.txt")"
    done
    # shellcheck disable=SC2154 # avvii_126 e avvii_127, dal ciclo
    if ((avvii_127 == avvii_126 && avvii_126 > 0)); then
        fatti+=("127 come 126")
    else
        no "sotto wine, confinata, chi esce con 127 parte $avvii_127 volte, con 126 $avvii_126"
    fi
    confinata_wine fuori.exe '        for (volatile unsigned i = 0;; i = i + 1) {
        }' ''
    if grep -qP '^tempo\t' <<< "$esiti"; then
        fatti+=("fuori dal Job il tempo")
    else
        no "sotto wine, confinata, con il programma fuori dal Job il tempo non lo ferma: ${esiti:0:300}"
    fi
    echo "classe: sotto wine, la verifica confinata: $(printf '%s, ' "${fatti[@]}" | sed 's/, $//')"
}

# Sotto wine: correggi.exe con la riga della guida per Windows (il g++ di MinGW-w64 al
# posto di quello di Code::Blocks, nella sua cartella), e il g++ per Windows che avvia
# quello di MinGW-w64 per Linux; in un prefisso di wine temporaneo, tutto su C:.
# Le prove con --prova guastano la parte per Linux, e qui non ripassano.
sotto_wine() {
    local w=$tmp/wine riga_bat stato_wine=0 rimasti c insegnante_c mingw_cb temp_wine
    riga_bat=$(tools/comune/blocco.sh "$sezione" bat 1 "$guida" | sed -n 1p)
    [[ $riga_bat == '"C:\Program Files\CodeBlocks\MinGW\bin\g++.exe" '*" -o correggi.exe correggi.cpp"* ]] ||
        { no "riga della guida per correggi.exe inattesa: $riga_bat"; return; }
    prefisso_wine "$w"
    # Tutto su C:, come in laboratorio: le consegne accanto a %TEMP%, il g++ dove lo
    # mette Code::Blocks, e chi insegna in una cartella con spazi, accenti e apostrofi.
    c=$WINEPREFIX/drive_c
    insegnante_c="$c/users/Prof D'Amico/Classe 3B è"
    mingw_cb="$c/Program Files/CodeBlocks/MinGW/bin"
    temp_wine=$(entro 120 "wine cmd" wine cmd /c echo %TEMP% 2> /dev/null | tr -d '\r')
    temp_wine=$(entro 60 winepath winepath -u "$temp_wine" 2> /dev/null)
    [[ -d $temp_wine ]] || { no "sotto wine non trovo %TEMP% ($temp_wine)"; return; }
    mkdir -p "$insegnante_c/correggi" "$insegnante_c/esercizi" "$insegnante_c/consegne" "$mingw_cb" "$c/Senza DLL"
    copia_correggi "$insegnante_c/correggi"
    (cd "$insegnante_c/correggi" && bash -c "'$mingw_gxx' ${riga_bat#\"*\" }")
    confinata_sotto_wine "$c/confinata"
    # Le DLL di MinGW accanto al g++, come in CodeBlocks\MinGW\bin: i programmi le trovano
    # perche' correggi mette la cartella del g++ nel PATH. In "Senza DLL" non ci sono.
    mingw_di_codeblocks "$mingw_cb"
    cp "$mingw_cb/g++.exe" "$c/Senza DLL/g++.exe"
    cp -r "esercizi/$esercizio" "$insegnante_c/esercizi/"
    consegne=$insegnante_c/consegne
    cp "$soluzione" "$consegne/Rossi Mario.cpp"
    cp "esercizi/$esercizio/$file_studente" "$consegne/Verdi Luca.cpp"
    { cat "$soluzione"; echo '#error <b>"errore" & basta</b>'; } > "$consegne/Gialli Ada.cpp"
    guasta "Ciclo Carlo" '        for (volatile unsigned i = 0;; i = i + 1) {
        }' ''
    guasta "Chiacchiera Ciro" '        for (;;)
            std::fputs("bla bla bla bla bla bla bla bla\n", stdout);' '#include <cstdio>'
    guasta "Crollo Cesare" '        volatile int *nulla = 0;
        *nulla = 1;' ''
    # Chi ferma correggi.exe: la tabella ci sarebbe solo in parte.
    guasta "Sicario Silvio" '        HANDLE s = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 e;
        e.dwSize = sizeof e;
        for (BOOL ok = Process32First(s, &e); ok; ok = Process32Next(s, &e)) {
            HANDLE p = _stricmp(e.szExeFile, "correggi.exe") ? 0 : OpenProcess(PROCESS_TERMINATE, FALSE, e.th32ProcessID);
            if (p && TerminateProcess(p, 9))
                std::exit(7);
        }' '#include <windows.h>
#include <tlhelp32.h>
#include <cstdlib>'
    guasta "Mangione Mauro" '        const std::size_t n = std::size_t(6) << 30;
        if (char *p = static_cast<char *>(std::malloc(n)))
            for (std::size_t i = 0; i < n; i += 4096)
                p[i] = 1;' '#include <cstdlib>'
    mkdir -p "$consegne/Bianchi Anna/progetto"
    cp "$soluzione" "$consegne/Bianchi Anna/progetto/$file_studente"
    cp "$soluzione" "$consegne/=SOMMA(1;2).cpp"
    cp "$soluzione" "$consegne/D'Amico Niccolò.cpp"
    trucchi
    # Lo zip di Moodle, aperto dal tar che Windows ha da Windows 10 (bsdtar): qui quello
    # di Linux, avviato da un tar.exe nella cartella di sistema.
    zip_di_moodle "$consegne/Consegne 3B.zip" "$soluzione" "$file_studente" senza-collegamento
    "$mingw_gxx" -std=c++17 -static -DCOMPILATORE="\"$(command -v bsdtar)\"" \
        -o "$c/windows/system32/tar.exe" tools/comune/g++-wine.cpp

    # Senza le DLL di MinGW la verifica compilata non parte: correggi lo dice, e non
    # lascia niente in %TEMP%.
    stato_wine=0
    (cd "$insegnante_c/correggi" && entro 300 "correggi.exe sotto wine" wine ./correggi.exe --gxx 'C:\Senza DLL\g++.exe' \
        "..\\esercizi\\$esercizio" "..\\consegne" "..\\risultati senza DLL") > "$w/senza-dll" 2>&1 || stato_wine=$?
    if ((stato_wine != 1)) || ! grep -q "^correggi: .*manca una DLL.*0xC0000135" "$w/senza-dll"; then
        no "sotto wine, senza le DLL di MinGW, correggi.exe non dice che manca una DLL (stato $stato_wine): $(cat "$w/senza-dll")"
    fi
    [[ -z $(find "$temp_wine" -maxdepth 1 -name 'correggi-*' -print -quit) ]] ||
        no "sotto wine, un avvio fallito lascia in %TEMP%: $(find "$temp_wine" -maxdepth 1 -name 'correggi-*')"
    echo "classe: sotto wine, senza le DLL di MinGW: $(grep -o 'manca una DLL[^;]*' "$w/senza-dll" | head -1)"

    # La classe, con il g++ di Code::Blocks che correggi trova da se', dalla cartella
    # di correggi come dice la guida.
    stato_wine=0
    inizio=$SECONDS
    # Su due dei processori che ha la prova (taskset), correggi.exe ne verifica due insieme.
    local due
    due=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')
    (cd "$insegnante_c/correggi" && entro 300 "correggi.exe sotto wine" taskset -c "$due" wine ./correggi.exe "..\\esercizi\\$esercizio" \
        "..\\consegne" "..\\risultati") > "$w/uscita" 2>&1 || stato_wine=$?
    sed 's/^/wine: /' "$w/uscita"
    grep -q "^Esercizio .*, $(tr ',' '\n' <<< "$due" | wc -l) insieme" "$w/uscita" ||
        no "sotto wine, sui processori $due, correggi.exe non ne verifica altrettante insieme"
    ((stato_wine == 0)) || no "sotto wine correggi.exe finisce con stato $stato_wine (124: oltre i 300 s)"
    grep -q "compilatore C:.*CodeBlocks.MinGW.bin.g++.exe" "$w/uscita" ||
        no "sotto wine correggi.exe non usa il g++ di Code::Blocks"
    echo "classe: sotto wine, la correzione in $((SECONDS - inizio)) s"
    # Restano i processi di wine (wineserver e i suoi servizi), non quelli delle consegne.
    # Si guarda piu' volte, per chi stesse uscendo.
    for _ in 1 2 3 4 5; do
        rimasti=$(grep -lsaF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ | sed 's|/environ$|/cmdline|' |
            xargs -r grep -lsaE 'programm[a]|sond[a]|verific[a]|corregg[i]' 2> /dev/null || true)
        [[ -z $rimasti ]] && break
        sleep 0.2
    done
    [[ -z $rimasti ]] || no "sotto wine resta in esecuzione: $(for f in $rimasti; do tr '\0' ' ' < "$f" 2> /dev/null; echo; done)"
    { entro 60 wineserver wineserver -k && entro 60 wineserver wineserver -w; } 2> /dev/null || true
    [[ -z $(find "$temp_wine" -maxdepth 1 -name 'correggi-*' -print -quit) ]] ||
        no "sotto wine correggi lascia in %TEMP%: $(find "$temp_wine" -path "$temp_wine/correggi-*" | head -20)"
    tabella "$insegnante_c/risultati" "$consegne"
    grep -a '^"Mangione Mauro"' "$insegnante_c/risultati/classe.csv" | grep -q "al limite della memoria" ||
        no "sotto wine la riga di chi chiede 6 GiB non dice il limite della memoria: $(grep -a '^"Mangione Mauro"' "$insegnante_c/risultati/classe.csv")"
    uguali_a_linux "$insegnante_c/risultati/classe.csv" "$insegnante/risultati/classe.csv"

    # correggi.exe fermato di colpo quando il CSV ha due righe: restano le righe
    # finite, con "interrotta: N consegne su 5". Come TerminateProcess, che il suo
    # DACL nega da dentro wine: qui il processo di wine, fermato con SIGKILL.
    local fermata=$insegnante_c/fermata fine
    mkdir -p "$fermata/consegne"
    for n in Primo Secondo; do cp "$soluzione" "$fermata/consegne/$n Giusto.cpp"; done
    for n in Quarto Quinto Sesto; do consegne=$fermata/consegne guasta "$n Lento" '        for (;;) {
        }' ''; done
    (cd "$insegnante_c/correggi" && exec wine ./correggi.exe --insieme 1 "..\\esercizi\\$esercizio" \
        "..\\fermata\\consegne" "..\\fermata\\risultati") > "$fermata/uscita" 2> "$fermata/errori" &
    avviati+=("$!")
    fine=$((SECONDS + 120))
    until (($(grep -c '^"' "$fermata/risultati/classe.csv" 2> /dev/null || echo 0) >= 4)) || ((SECONDS > fine)); do
        sleep 0.1
    done
    kill -KILL "${avviati[-1]}" 2> /dev/null || true
    wait "${avviati[-1]}" || true
    python3 "$tmp/interrotta.py" "$fermata" - 5 > "$tmp/interrotta.txt" 2>&1 ||
        no "sotto wine, correggi.exe fermato di colpo: $(cat "$tmp/interrotta.txt")"
    echo "classe: sotto wine, correggi.exe fermato di colpo: la tabella ha le $(grep -c '^\[' "$fermata/uscita") righe finite"
    { wineserver -k && wineserver -w; } 2> /dev/null || true
}
if [[ -n ${QUOZIENTE_CORREGGI:-}${QUOZIENTE_COMUNE:-} ]]; then
    echo "classe: una prova guastata: niente correzione sotto wine"
elif ! parte wine; then
    echo "classe: le parti $CLASSE_PARTI: niente correzione sotto wine"
elif [[ -n ${CLASSE_DA_UTENTE:-} ]]; then
    # Cio' che l'utente cambia (i limiti di Linux) non tocca correggi.exe: si prova da root.
    echo "classe: da un utente: niente correzione sotto wine, che si prova da root"
elif [[ ! -f tools/comune/g++-wine.cpp ]]; then
    echo "classe: manca tools/comune/g++-wine.cpp (il g++ per le verifiche sotto wine): niente correzione sotto wine"
else
    sotto_wine
fi
# Il compilatore che non finisce, nella tabella e nella verifica dello studente.
if parte appeso; then
    non_finito="il compilatore non ha finito in $compilazione s"
    prima_di=$errori
    wait "$appeso_classe" 2> /dev/null || true
    [[ $(cat "$appeso/stato" 2> /dev/null) == 0 ]] ||
        no "correggi con un #include che non finisce: stato $(cat "$appeso/stato" 2> /dev/null): $(tail -1 "$appeso/uscita")"
    grep -q "^\"Appeso Aldo\";\"non compila\";.*\"$non_finito" "$appeso/risultati/classe.csv" 2> /dev/null ||
        no "un #include che non finisce non e' \"non compila\" con \"$non_finito\": $(grep -s Appeso "$appeso/risultati/classe.csv")" \
            "$(grep -s '^correggi: ' "$appeso/uscita")"
    wait "$appeso_studente" || true
    grep -qP "^compilazione\tcompila\t$non_finito" "$appeso/studente/uscita" ||
        no "nella verifica dello studente un #include che non finisce non e' \"$non_finito\": $(head -3 "$appeso/studente/uscita")"
    ((errori > prima_di)) || echo "classe: un #include che non finisce: $non_finito, nella tabella e nella verifica dello studente"
fi
# Alla fine nessun processo della prova resta nelle sue cartelle (wine e' gia' fermo).
rimasti_nella "$tmp"
((errori == 0)) || exit 1
if [[ -f $tmp/uscita ]]; then
    echo "classe: $(grep -c '^\[' "$tmp/uscita") consegne corrette, la tabella dice di ognuna che cos'e'"
else
    echo "classe: le parti ${CLASSE_PARTI:-}: nessun NO"
fi
