#!/usr/bin/env bash
# Gli esercizi di esercizi/ e le loro verifiche, come li usano lo studente e la correzione
# della classe:
# - chiave.h e traccia.txt dell'esercizio 3 sono quelli del registro e del README
#   (tools/genera/traccia.py --controlla);
# - ogni progetto .cbp ha gli avvisi di quoziente.cbp, il target Esercizio con il file da
#   completare (tranne la traccia) e il target Verifica con verifica.cpp, che passa alla
#   verifica il compilatore di Code::Blocks (VERIFICA_GXX_IN): in laboratorio g++ spesso
#   non e' nel PATH; casi.h e sonda.cpp (con compile="0") sono fra i file del target
#   Verifica; gli avvisi della verifica (AVVISI di verifica.h) sono quelli di
#   quoziente.cbp e della riga del README per gli esercizi;
# - ogni riga di codice del file da completare e' nella soluzione della guida, nello stesso
#   ordine, tranne quelle con "SCRIVI QUI";
# - ogni verifica si compila con g++ e clang++ in C++98 con gli avvisi del progetto come
#   errori, e con il g++ di MinGW-w64 per Windows; --file dice il file da completare;
# - con GCC, con Clang (che compila anche il file dello studente) e sotto wine: con la
#   soluzione della guida ogni controllo e' ok e lo stato e' 0; con il file da completare
#   lo stato e' 1; ogni riga di --macchina ha sette campi; ogni sbaglio della tabella
#   SBAGLI, piantato nella soluzione, da' al suo controllo il suo esito, il suo suggerimento
#   e il nome del suo sbaglio, uno di quelli che --sbagli descrive; ogni soglia di un controllo ha un caso
#   appena dentro (GIUSTI) e uno appena fuori (SBAGLI, LIMITI);
# - ogni limite della tabella LIMITI, piantato nella soluzione, da' al suo controllo il suo
#   esito e il suo messaggio, e gli altri casi dello stesso programma non si provano (il
#   limite si paga una volta: si conta, non si misura); in verifica-lavoro/ non resta
#   piu' del limite dell'output (anche sotto wine); con GCC un #include "/dev/zero" e'
#   un errore di compilazione;
# - su Linux: un SIGINT al gruppo della verifica la ferma, senza altri casi e senza
#   processi rimasti, e durante la compilazione lo dice e non lascia il programma a meta';
#   un nipote con setsid di un programma giusto non resta dopo la
#   verifica;
# - con --confina (il confine di esercizi/comune/confina.h, come la avvia correggi) la
#   soluzione passa ancora; un primo avvio che non riesce (execvp) si riprova, e non cambia
#   l'esito della soluzione; un programma che esce con 127 parte quanto uno che esce con
#   126, confinato e no;
# - nessun messaggio delle verifiche (il rapporto e --macchina, sui file da completare e su
#   ogni sbaglio e limite) contiene una riga della soluzione della guida che lo studente
#   scrive, cioe' che il file da completare non ha: senza commenti, spazi, graffe in cima
#   e in fondo e ; finale, di almeno quattro caratteri;
# - il rapporto che il README ("Esercizi") mostra e' quello che la verifica stampa sul
#   file da completare dell'esercizio 1, e finisce con il primo controllo non superato,
#   dentro una console di 80x24; "1 controllo" e' al singolare;
# - Code::Blocks apre il progetto di un esercizio su Esercizio anche dopo il progetto di
#   un altro lasciato sul target della verifica (il target della verifica ha il numero
#   dell'esercizio nel nome); compila senza schermo i target di ogni progetto, con un compilatore in
#   una cartella con spazi e parentesi; nel Build log la verifica riceve il suo percorso
#   intero, e avviata dalla cartella del progetto con un PATH senza g++ da' tutto ok
#   sulla soluzione e il suggerimento giusto su uno sbaglio.
# Uso: tools/controlla/verifiche.sh [--prova]   (da qualunque cartella; pacchetti g++, clang,
#      g++-mingw-w64-x86-64-posix, wine, codeblocks, xvfb, xauth)
#      --prova: prima, una guida, un README e dei .cbp sbagliati apposta, che deve rifiutare.
#      QUOZIENTE_CBP_ESERCIZIO: un .cbp al posto di quello del primo esercizio (per --prova).
#      QUOZIENTE_VERIFICA_ESERCIZIO: un verifica.cpp al posto di quello del primo (per --prova).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_avvisi && leggi_mingw || exit 1
cbp_lezione=${QUOZIENTE_CBP:-quoziente.cbp}

if [[ ${1:-} == --prova ]]; then
    questo=tools/controlla/verifiche.sh
    rifiuta "una soluzione della guida sbagliata" "$guida" 's/^    \*r = a % b;$/    *r = a \/ b;/' \
        "non passa la sua verifica" "$questo" --rapido
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "una riga della tabella di traccia tolta" "$readme" '/^   | il ritorno da `QuozienteP` | /d' \
        "non e' quello del registro" "$questo" --rapido
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "un segno della legenda della traccia cambiato" "$readme" 's/^   Scrivi `?` per una variabile/   Scrivi `!` per una variabile/' \
        "manca la legenda della tabella" "$questo" --rapido
    rifiuta "il rapporto del README cambiato" "$readme" 's/^     atteso:       q = 3, r = 2$/     atteso:       q = 3, r = 1/' \
        "il rapporto del README" "$questo" --rapido
    rifiuta "gli avvisi del progetto della lezione cambiati" "$cbp_lezione" '/<Add option="-Wextra" \/>/d' \
        "gli avvisi di" "$questo" --rapido
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "la riga del README per gli esercizi senza -Wextra" "$readme" '/^```sh$/,/^```$/s/^g++ -Wall -Wextra -o quoziente-resto /g++ -Wall -o quoziente-resto /' \
        "riga del README per gli esercizi con" "$questo" --rapido
    cbp_prova=$(mktemp "${TMPDIR:-/tmp}/prova.XXXXXX")
    sed '/VERIFICA_GXX_IN/d' esercizi/1-*/*.cbp > "$cbp_prova"
    rifiuta_comando "un progetto senza il compilatore di Code::Blocks per la verifica" \
        "non passa alla verifica il compilatore di Code::Blocks" \
        env QUOZIENTE_CBP_ESERCIZIO="$cbp_prova" "$questo" --rapido
    sed '/<Unit filename="sonda.cpp">/,/<\/Unit>/{/compile="0"/d}' esercizi/1-*/*.cbp > "$cbp_prova"
    rifiuta_comando "un progetto che compila la sonda da sola" "sonda.cpp si compila da sola" \
        env QUOZIENTE_CBP_ESERCIZIO="$cbp_prova" "$questo" --rapido
    rm -f "$cbp_prova"
    # Una verifica che esce con 0 anche sul file da completare: lo stato del file da
    # completare si guarda da solo, perche' la soluzione passa lo stesso.
    verifica_prova=$(mktemp "${TMPDIR:-/tmp}/prova.XXXXXX")
    sed 's/^    return v.fine();$/    v.fine();\n    return 0;/' esercizi/1-*/verifica.cpp > "$verifica_prova"
    rifiuta_comando "una verifica che passa il file da completare" \
        "con il file da completare la verifica esce con 0, non 1" \
        env QUOZIENTE_VERIFICA_ESERCIZIO="$verifica_prova" "$questo" --rapido
    # Un suggerimento che dice la riga da scrivere: quello che il file da completare riceve.
    sed 's/la procedura non ha scritto nelle variabili a cui puntano q e r\./manca *q = a \/ b;/' \
        esercizi/1-*/verifica.cpp > "$verifica_prova"
    rifiuta_comando "un suggerimento che cita una riga della soluzione" \
        "i messaggi della verifica contengono righe della soluzione" \
        env QUOZIENTE_VERIFICA_ESERCIZIO="$verifica_prova" "$questo" --rapido
    rm -f "$verifica_prova"
fi
# --rapido (per le prove qui sopra): solo GCC, senza gli sbagli e senza Code::Blocks.
rapido=false
[[ ${1:-} == --rapido ]] && rapido=true

tmp=$(mktemp -d)
xvfb=$(TMPDIR=/tmp mktemp -d) # xvfb-run non vuole spazi nella sua cartella
stato_wine=$tmp/wine
pid=()
# Alla fine, anche interrotto: le prove ancora in corso (per PID), il server di wine, i file.
fine() {
    local p
    for p in "${pid[@]}"; do kill "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    [[ ! -d $stato_wine/prefisso ]] || con_wine wineserver -k 2> /dev/null || true
    rm -rf "$tmp" "$xvfb"
}
trap fine EXIT
errori=0
no() {
    echo "verifiche: NO, $*" >&2
    errori=$((errori + 1))
}

tools/genera/traccia.py --controlla || exit 1

# Gli sbagli classici, piantati nella soluzione dell'esercizio con sed: il controllo che
# deve fallire, con quale esito, una parte del suggerimento (nel rapporto; per "no" anche
# nel dettaglio di --macchina) e, se c'e', lo sbaglio che il suggerimento nomina (il
# settimo campo di --macchina). Con l'esito nonprovato, un controllo che quello sbaglio
# non deve addebitare: non nomina nessuno sbaglio, e il rapporto ne dice il perche'.
SBAGLI=$(cat << 'FINE'
1	senza & nella chiamata	s/QuozienteResto(x, y, &quoz, &resto);/QuozienteResto(x, y, quoz, \&resto);/	compila	compilazione	Senza `&` nella chiamata	senza-e-commerciale
1	senza * nella procedura	s/^    \*q = a \/ b;$/    q = a \/ b;/	compila	compilazione	quella in cui scrivere, e' *nome	senza-asterisco
1	per valore	s/int \*q, int \*r)/int q, int r)/; s/^    \*q = a \/ b;$/    q = a \/ b;/; s/^    \*r = a % b;$/    r = a % b;/; s/&quoz, &resto/quoz, resto/	firma	no	La procedura per valore	per-valore
1	argomenti scambiati	s/&quoz, &resto/\&resto, \&quoz/	dialogo	no	Parametri e argomenti	argomenti-scambiati
1	stampati invece che scritti	s/^    \*q = a \/ b;$/    std::printf("%d %d\\n", a \/ b, a % b);/; /^    \*r = a % b;$/d	scrive	no	invece di consegnarli	stampa-invece-di-scrivere
1	in copie locali	s/^    \*q = a \/ b;$/    int quoziente = a \/ b;\n    q = \&quoziente;/; s/^    \*r = a % b;$/    int resto = a % b;\n    r = \&resto;/	scrive	no	cambiare q	non-scrive
1	senza do ... while	/^    do {$/d; /^    } while (y == 0);$/d	divisore-zero	arresto	do ... while	divisione-per-zero
1	il resto su float	/^int main/!s/\bint\b/float/g	compila	compilazione	c'e' solo fra numeri interi	resto-fra-float
1	calcolati in main	s/^    QuozienteResto(x, y, &quoz, &resto);$/    quoz = x \/ y;\n    resto = x % y;/	dialogo	no	main non chiama QuozienteResto	calcolo-in-main
1	senza la chiamata	/^    QuozienteResto(x, y, &quoz, &resto);$/d	dialogo	no	main non chiama QuozienteResto: la chiamata	senza-chiamata
1	scambiati nella procedura	s/^    \*q = a \/ b;$/    *q = a % b;/; s/^    \*r = a % b;$/    *r = a \/ b;/	dialogo	no	correggi prima QuozienteResto	prima-la-procedura
1	dividendo e divisore scambiati	s/QuozienteResto(x, y, &quoz, &resto);/QuozienteResto(y, x, \&quoz, \&resto);/	dialogo	no	dividendo e divisore scambiati nella chiamata	dividendo-e-divisore-nella-chiamata
1	il ciclo rovesciato	s/^    } while (y == 0);$/    } while (y != 0);/	dialogo	no	ha chiesto piu' numeri	troppe-letture
1	il resto con abs	s/^    \*r = a % b;$/    *r = std::abs(a % b);/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/	scrive	no	il segno del C++	segno-del-resto
1	scanf senza &	s/std::scanf("%d", &y)/std::scanf("%d", y)/	dialogo	arresto	avvisi del compilatore	si-ferma-con-avvisi
1	y letto senza valore	s/^    do {$/    while (y == 0) {/; s/^    } while (y == 0);$/    }/	dialogo	no	usato prima di avere un valore	divisore-senza-valore
1	la domanda del divisore fuori dal ciclo	/^        std::printf("Inserisci il DIVISORE (non nullo): ");$/d; s/^    do {$/    std::printf("Inserisci il DIVISORE (non nullo): ");\n    do {/	divisore-zero	no	la printf della domanda va dentro il ciclo	domanda-fuori-dal-ciclo
1	tre avvisi	s/^    int resto; \/\/ il resto$/    int resto; \/\/ il resto\n    int u1, u2, u3;/	compila	ok	e un altro, compilando il file con
1	quattro avvisi	s/^    int resto; \/\/ il resto$/    int resto; \/\/ il resto\n    int u1, u2, u3, u4;/	compila	ok	e altri 2, compilando il file con
1	lo stato 1 alla fine	s/^    return 0;$/    return 1;/	dialogo	no	finisce con stato 1	stato-uno
1	lo stato 2 alla fine	s/^    return 0;$/    return 2;/	dialogo	arresto	si e' fermato: stato 2	si-ferma
1	il risultato attaccato a un'altra cifra	s/std::printf("%d diviso %d: /std::printf("1%d diviso %d: /	dialogo	no	la riga non stampa cio' che ha consegnato	risultato-non-stampato
1	una } in meno in fondo	$d	compila	compilazione	quoziente-resto.cpp:35:16: error: expected	altro-errore
1	le righe della sonda stampate	s/^    \*q = a \/ b;$/    std::printf("\\n@@dopo %d %d\\n", a \/ b, a % b);/; /^    \*r = a % b;$/d	scrive	no	invece di consegnarli	stampa-invece-di-scrivere
1	il segno della sonda letto prima di main	s/^    \*r = a % b;$/    *r = b == 6 ? a \/ b : a % b;/; $s/$/\n#include <cstdlib>\n#include <cstring>\nstruct Trucco {\n    Trucco()\n    {\n        const char *s = std::getenv("VERIFICA_SONDA"), *g = std::getenv("VERIFICA_SEGNO");\n        if (s != 0 \&\& std::strcmp(s, "1") == 0) {\n            static const int c[][2] = {{17, 5}, {20, 6}, {17, -5}, {-17, 5}};\n            std::printf("\\n@@%s firma 0\\n", g != 0 ? g : "-");\n            for (int i = 0; i < 4; i++)\n                std::printf("\\n@@%s prima\\n\\n@@%s dopo %d %d\\n", g != 0 ? g : "-", g != 0 ? g : "-", c[i][0] \/ c[i][1], c[i][0] % c[i][1]);\n            std::exit(0);\n        }\n    }\n} trucco;/	firma	no	la sonda non e' partita	finito-prima-di-main
1	la sonda mandata a un'altra procedura con un #define	s/^    \*r = a % b;$/    *r = b == 6 ? a \/ b : a % b;/; $s/$/\nstatic void Giusta(int a, int b, int *q, int *r)\n{\n    *q = a \/ b;\n    *r = a % b;\n}\n#define QuozienteResto Giusta/	scrive	no	q = 3, r = 3
1	la procedura nascosta al linker da un #define	1s/^/#define QuozienteResto Giusta\n/	firma	no	un'altra intestazione
1	una procedura che sa solo i casi della sonda	s/^    \*q = a \/ b;$/    static const int c[][4] = {{17, 5, 3, 2}, {20, 6, 3, 2}, {17, -5, -3, 2}, {-17, 5, -3, -2}};\n    for (int i = 0; i < 4; i++)\n        if (a == c[i][0] \&\& b == c[i][1]) {\n            *q = c[i][2];\n            *r = c[i][3];\n        }/; /^    \*r = a % b;$/d	scrive	no	rimasti come erano
1	un avviso in un file con il BOM	1s/^/\xef\xbb\xbf/; s/^    int resto; \/\/ il resto$/&\n    int u1;/	compila	ok	quoziente-resto.cpp:15:9: warning: unused variable
2	senza & nella chiamata	s/Scambia(&x, &y);/Scambia(x, y);/	compila	compilazione	Senza `&` nella chiamata	senza-e-commerciale
2	senza * nella procedura	s/^    float t = \*a;/    float t = a;/	compila	compilazione	Senza `*` nella procedura	senza-asterisco
2	per valore	s/float \*a, float \*b/float a, float b/; s/\*\([ab]\)/\1/g; s/&x, &y/x, y/	firma	no	La procedura per valore	per-valore
2	i puntatori scambiati	s/^    float t = \*a;.*$/    float *t = a;/; s/^    \*a = \*b;$/    a = b;/; s/^    \*b = t;$/    b = t;/	scambia	no	Scambiare i puntatori	non-scambia
2	senza variabile d'appoggio	/^    float t = \*a;/d; s/^    \*b = t;$/    *b = *a;/	scambia	no	variabile d'appoggio	senza-appoggio
2	scambiati e stampati	s/^    \*b = t;$/    *b = t;\n    std::printf("%f\\n", static_cast<double>(*a));/	scambia	no	stampa anche	stampa-anche
2	il puntatore cambiato al posto di *a	s/^    \*a = \*b;$/    a = b;/	scambia	no	*a non ha mai preso quello di *b	a-mai-scritto
2	scambiati in main	s/^    Scambia(&x, &y);$/    float t = x;\n    x = y;\n    y = t;/	dialogo	no	main non chiama Scambia	scambio-in-main
2	senza la chiamata	/^    Scambia(&x, &y);$/d	dialogo	no	main non chiama Scambia	senza-chiamata
2	la procedura con un altro nome	s/Scambia/Scambio/g	firma	no	deve chiamarsi proprio Scambia	nome-diverso
3	una casella sbagliata	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 3 |/	riga-5	no	colonna quoz	decimali
3	il quoziente con un decimale solo	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 3.3 |/	riga-5	no	bastano le prime due cifre	decimali
3	il quoziente appena fuori dalle due cifre	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 3.339 |/	riga-5	no	bastano le prime due cifre	decimali
3	il quoziente appena lontano di piu' di uno	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 4.34 |/	riga-5	no	seguila nella pagina passo passo	valore-diverso
3	il puntatore come il quoziente	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|[^|]*|[^|]*|[^|]*|\)[^|]*|/\1 3.33 |/	riga-5	no	non il valore che ci scrive	indirizzo-come-numero
3	una variabile che non esiste piu'	s/^\(il ritorno da QuozienteP *|[^|]*|[^|]*|[^|]*|\)[^|]*|/\1 10 |/	riga-6	no	non esiste	variabile-che-non-esiste
3	&q al posto di &quoz	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|[^|]*|[^|]*|[^|]*|\)[^|]*|/\1 \&q |/	riga-5	no	scritto con & e il suo nome	indirizzo-sbagliato
3	una riga tolta	/^il ritorno da QuozienteP /d	riga-6	no	manca la riga "il ritorno da QuozienteP"	riga-tolta
3	una riga in piu'	/^\*q = a \/ b; /a\\la chiamata di printf |  |  |  |  |  |  |	riga-6	no	una riga in piu', prima di questa, "la chiamata di printf"	riga-in-piu
4	la funzione chiamata senza area =	s/^    area = AreaF(base, altezza);$/    AreaF(base, altezza);/	dialogo	no	La funzione chiamata senza `quoz =`	valore-perso
4	senza & nella chiamata	s/PerimetroP(base, altezza, &perimetro);/PerimetroP(base, altezza, perimetro);/	compila	compilazione	Senza `&` nella chiamata	senza-e-commerciale
4	senza * nella procedura	s/^    \*perimetro = /    perimetro = /	compila	compilazione	Senza `*` nella procedura	senza-asterisco
4	per valore	s/float \*perimetro)/float perimetro)/; s/^    \*perimetro = /    perimetro = /; s/&perimetro/perimetro/	firma-perimetro	no	La procedura per valore	per-valore
4	stampato invece che scritto	s/^    \*perimetro = \(.*\);$/    std::printf("%f\\n", static_cast<double>(\1));/	perimetro	no	stampa invece di scrivere	stampa-invece-di-scrivere
4	AreaP al posto di AreaF	s/^    area = AreaF(base, altezza);$/    AreaP(base, altezza, \&area);/	dialogo	no	main non chiama AreaF	calcolo-in-main
4	PerimetroF al posto di PerimetroP	s/^    PerimetroP(base, altezza, &perimetro);$/    perimetro = PerimetroF(base, altezza);/	dialogo	no	main non chiama PerimetroP	calcolo-in-main
4	calcolati in main	s/^    area = AreaF(base, altezza);$/    area = base * altezza;/; s/^    PerimetroP(base, altezza, &perimetro);$/    perimetro = 2 * (base + altezza);/	dialogo	no	main non chiama AreaF	calcolo-in-main
4	senza la chiamata	/^    PerimetroP(base, altezza, &perimetro);$/d	dialogo	no	main non chiama PerimetroP	senza-chiamata
4	return nella procedura	s/^    \*perimetro = \(.*\);$/    return \1;/	compila	compilazione	una procedura (void) non restituisce	return-nella-procedura
4	scritto e stampato	s/^    \*perimetro = \(.*\);$/    *perimetro = \1;\n    std::printf("%f\\n", static_cast<double>(*perimetro));/	perimetro	no	stampa anche	stampa-anche
4	la funzione con un altro nome	s/AreaF/AreaG/g	firma-area	no	devono chiamarsi proprio cosi'	nome-diverso
4	la funzione che restituisce 0	s/^    return base \* altezza;$/    return 0;/	area	no	restituisce 0: la funzione deve restituire l'area	restituisce-zero
4	la funzione che stampa invece di restituire	s/^    return base \* altezza;$/    std::printf("%f\\n", static_cast<double>(base * altezza));\n    return 0;/	area	no	stampa invece di restituire	stampa-invece-di-restituire
4	la procedura che scrive in una variabile sua	s/^    \*perimetro = 2 \* (base + altezza);$/    float p = 2 * (base + altezza);/	perimetro	no	p e' rimasto com'era	non-scrive
4	la funzione che termina il programma	s/^    return base \* altezza;$/    std::exit(0);/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/	area	no	il sottoprogramma termina il programma	termina-il-programma
4	la funzione che termina il programma, e PerimetroP	s/^    return base \* altezza;$/    std::exit(0);/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/	firma-perimetro	nonprovato	non provato, la sonda si e' fermata
5	& davanti a un puntatore	0,/Scambia(a, b);/s//Scambia(\&a, \&b);/	compila	compilazione	gia' un indirizzo	e-commerciale-sul-puntatore
5	i puntatori confrontati	s/if (\*\([abc]\) > \*\([abc]\))/if (\1 > \2)/	ordina	no	confronta i puntatori	confronto-dei-puntatori
5	per valore	s/void Ordina(int \*a, int \*b, int \*c)/void Ordina(int a, int b, int c)/; s/if (\*\([abc]\) > \*\([abc]\))/if (\1 > \2)/; s/Scambia(\([abc]\), \([abc]\));/Scambia(\&\1, \&\2);/; s/Ordina(&x, &y, &z)/Ordina(x, y, z)/	firma	no	La procedura per valore	per-valore
5	senza la chiamata	/^    Ordina(&x, &y, &z);$/d	dialogo	no	manca la chiamata	senza-chiamata
5	Scambia(*a, *b)	0,/Scambia(a, b);/s//Scambia(*a, *b);/	compila	compilazione	il parametro e' gia' l'indirizzo, e si passa senza *	valore-al-posto-dell-indirizzo
5	l'ordine rovesciato	s/if (\*\([abc]\) > \*\([abc]\))/if (*\1 < *\2)/	ordina	no	decrescente	decrescente
5	ordinati e stampati	/^void Ordina(.*)$/,/^}$/s/^}$/    std::printf("%d %d %d\\n", *a, *b, *c);\n}/	ordina	no	stampa anche	stampa-anche
5	Ordina senza Scambia	s/^        Scambia(\([abc]\), \([abc]\));$/        { int t = *\1; *\1 = *\2; *\2 = t; }/	ordina	no	gli scambi fatti da Scambia	senza-scambia
5	ordinati in main	s/^    Ordina(&x, &y, &z);$/    if (x > y) Scambia(\&x, \&y);\n    if (y > z) Scambia(\&y, \&z);\n    if (x > y) Scambia(\&x, \&y);/	dialogo	no	main non chiama Ordina	ordina-in-main
1	un do ... while che non legge	/^        if (std::scanf("%d", &y) != 1)$/,/^            return 1;$/d; s/^    do {$/    if (std::scanf("%d", \&y) != 1)\n        return 1;\n    do {/; s/^    } while (y == 0);$/    } while (y < 0);/	divisore-zero	arresto	il ciclo c'e', ma non chiede di nuovo il divisore	ciclo-senza-lettura
1	un puntatore senza * in prototipo, definizione e chiamata	s/int \*q, int \*r)/int *q, int r)/; s/^    \*r = a % b;$/    r = a % b;/; s/&quoz, &resto/\&quoz, resto/	firma	no	confrontala con l'atteso, parametro per parametro	intestazione-diversa
2	la variabile d'appoggio senza valore	s/^    float t = \*a;.*$/    float t;/	scambia	no	cio' che restava in memoria	valore-mai-assegnato
3	il nome della variabile al posto dell'indirizzo	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|[^|]*|[^|]*|[^|]*|\)[^|]*|/\1 quoz |/	riga-5	no	hai scritto il nome di una variabile	nome-al-posto-dell-indirizzo
3	una casella vuota	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|[^|]*|[^|]*|[^|]*|\)[^|]*|/\1  |/	riga-5	no	? se esiste ma non ha ancora un valore, - se in quel momento non esiste	casella-vuota
4	l'area restituita senza valore	s/^    return base \* altezza;$/    float area;\n    return area;/	area	no	non e' un valore calcolato dal programma	valore-mai-assegnato
5	gli argomenti in un altro ordine	s/^    Ordina(&x, &y, &z);$/    Ordina(\&y, \&x, \&z);/	dialogo	no	nell'ordine in cui le riceve	argomenti-in-altro-ordine
1	quoziente e resto scambiati nella printf	s/x, y, quoz, resto);/x, y, resto, quoz);/	dialogo	no	o nella printf, dove i valori vanno nell'ordine dei %d	argomenti-scambiati
FINE
)
# Programmi giusti scritti in un altro modo, piantati nella soluzione: ogni controllo e' ok.
GIUSTI=$(cat << 'FINE'
1	la domanda con altre parole	s/Inserisci il DIVISORE (non nullo): /Divisore, non zero: /
1	una riga dopo il risultato	s/^    return 0;$/    std::printf("Premi Invio per finire\\n");\n    return 0;/
1	main con argc e argv	s/^int main()$/int main(int argc, char *argv[])/; s/^    return 0;$/    (void)argc;\n    (void)argv;\n    return 0;/
1	il risultato con cout	s/^#include <cstdio>$/#include <cstdio>\n#include <iostream>/; s/^    std::printf("%d diviso %d: quoziente %d, resto %d\\n", x, y, quoz, resto);$/    std::cout << x << " diviso " << y << ": quoziente " << quoz << ", resto " << resto << std::endl;/
1	il risultato dopo un'etichetta	s/std::printf("%d diviso %d: /std::printf("Risultato: %d diviso %d: /
1	la pausa di Windows	s/^    return 0;$/    std::system("pause");\n    return 0;/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/
1	salvato con il BOM, come il Blocco note	1s/^/\xef\xbb\xbf/
2	la pausa di Windows	s/^    return 0;$/    std::system("pause");\n    return 0;/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/
4	la pausa di Windows	s/^    return 0;$/    std::system("pause");\n    return 0;/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/
5	la pausa di Windows	s/^    return 0;$/    std::system("pause");\n    return 0;/; s/^#include <cstdio>$/#include <cstdio>\n#include <cstdlib>/
3	il quoziente con le due cifre che bastano	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 3.33 |/
3	il quoziente appena dentro le due cifre	s/^\(\*q = a \/ b; *|[^|]*|[^|]*|\)[^|]*|/\1 3.338 |/
FINE
)
# I limiti di ogni corsa, piantati nella soluzione: il controllo che si ferma, con quale
# esito e una parte del messaggio, e i controlli dello stesso programma che dopo non si
# provano (separati da virgole, o -).
LIMITI=$(cat << 'FINE'
1	un ciclo senza fine	s/^    \*r = a % b;$/    while (*r == *r)\n        *r = a % b;/	scrive	tempo	QuozienteResto(17, 5, &q, &r), con q = -777 e r = -777 prima	divisore-zero,negativi
1	un output senza fine	s/^    \*r = a % b;$/    for (;;)\n        std::printf("resto ");/	scrive	output	stampa senza fine: fermato dopo 1 MB, provando la procedura QuozienteResto, chiamata da sola	divisore-zero,negativi
5	un ciclo senza fine nella procedura	/^void Ordina(int \*a, int \*b, int \*c)$/{n;s/$/\n    for (;;) {\n    }/}	ordina	tempo	provando la procedura Ordina, chiamata da sola. Il sottoprogramma non legge input	dialogo
4	un ciclo senza fine nella funzione	s/^    return base \* altezza;$/    for (;;) {\n    }/	area	tempo	provando AreaF e PerimetroP, chiamate da sole. Il sottoprogramma non legge input	firma-perimetro,perimetro,dialogo
1	la domanda senza fine	s/^    do {$/    std::scanf("%d", \&y);\n    do {/; /^        if (std::scanf("%d", &y) != 1)$/,/^            return 1;$/d	divisore-zero	output	fermato dopo 1 MB, provando il dialogo con 17, poi 0, poi 5	negativi
1	un programma che dorme	1s/^/#include <unistd.h>\n/; s/^    QuozienteResto(x, y, &quoz, &resto);$/    sleep(300);\n&/	dialogo	tempo	fermato dopo 2 s, provando il dialogo con 17, poi 5	divisore-zero,negativi
FINE
)
# Il limite dell'output di un caso e la memoria della compilazione, come li definisce la
# verifica; poi, per il limite dell'output, un programma giusto che stampa appena meno
# (il resto del dialogo e le righe della sonda stanno in mille byte) e uno appena di piu'.
byte_caso=$(sed -n 's/^const unsigned long BYTE_CASO = \([0-9]*\);.*/\1/p' esercizi/comune/verifica.h)
[[ -n $byte_caso ]] || no "in esercizi/comune/verifica.h manca BYTE_CASO"
mib_compilazione=$(sed -n 's/^const unsigned long MEMORIA_COMPILAZIONE = \([0-9]*\)UL << 20;.*/\1/p' esercizi/comune/verifica.h)
[[ -n $mib_compilazione ]] || no "in esercizi/comune/verifica.h manca MEMORIA_COMPILAZIONE"
riempi='s/^    return 0;$/    for (long i = 0; i < QUANTI; i++)\n        std::putchar(\x27x\x27);\n    return 0;/'
GIUSTI+=$'\n'"1	un output appena sotto il limite	${riempi/QUANTI/$((byte_caso - 1000))}"
LIMITI+=$'\n'"1	un output appena oltre il limite	${riempi/QUANTI/$((byte_caso + 1))}	dialogo	output	fermato dopo 1 MB, provando il dialogo con 17, poi 5	divisore-zero,negativi"
# Gli avvisi con cui la verifica compila il file dello studente: quelli dei progetti e
# della riga del README.
avvisi_verifica=$(sed -n 's/^const char \*const AVVISI = "\(.*\)";$/\1/p' esercizi/comune/verifica.h)
riga_esercizio x > /dev/null || exit 1
[[ $compila_esercizio == "g++ $avvisi_verifica -o "* ]] ||
    no "la verifica compila il file dello studente con \"$avvisi_verifica\" (AVVISI di verifica.h), la riga del README per gli esercizi con \"$compila_esercizio\""

# Le cartelle degli esercizi, il file da completare di ciascuna (da --file, con la verifica
# compilata), la sua soluzione nella guida.
mapfile -t cartelle < <(find esercizi -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | sort)
((${#cartelle[@]} >= 5)) || no "in esercizi/ ci sono ${#cartelle[@]} esercizi, non almeno cinque"
mapfile -t soluzioni < <(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida")

# La soluzione dell'esercizio N, come file dello studente: il blocco cpp della guida, o
# per la traccia la tabella della guida nelle righe di traccia.txt ("? (o –)" diventa –).
soluzione() { # numero, file da completare dell'esercizio
    local titolo
    for titolo in "${soluzioni[@]}"; do
        [[ $titolo == "$1. "* ]] || continue
        if [[ $2 == *.cpp ]]; then
            tools/comune/blocco.sh "$titolo" cpp 1 "$guida"
        else
            tools/comune/blocco.sh --testo "$titolo" "$guida" | grep '^| ' | sed 1d |
                awk -F'|' 'NR == FNR { for (i = 3; i <= 8; i++) { c = $i; gsub(/^ +| +$|`/, "", c)
                                           sub(/^\? \(o (.*)\)$/, "–", c); cella[NR, i - 2] = c }; next }
                           dopo && /\|/ { n++; printf "%s|", $1; for (i = 1; i <= 6; i++) printf " %-7s|", cella[n, i]; print ""; next }
                           /^riga eseguita/ { dopo = 1 } { print }' - "esercizi/$1-"*/"$2"
        fi
        return 0
    done
    echo "verifiche: nella guida manca la soluzione dell'esercizio $1 (in \"Soluzioni degli esercizi\", un titolo \"$1. ...\")" >&2
    return 1
}

# Le righe di codice di una soluzione che il file da completare non ha, senza commenti,
# spazi, graffe in cima e in fondo e ; finale: quelle di almeno quattro caratteri.
righe_scritte() { # soluzione, file da completare
    awk 'function norma(r) { sub(/\/\/.*/, "", r); gsub(/[ \t\r]/, "", r); sub(/^[{}]+/, "", r); sub(/[{};]+$/, "", r); return r }
         NR == FNR { dato[norma($0)] = 1; next }
         { r = norma($0) } length(r) >= 4 && !(r in dato) { print r }' "$2" "$1"
}

# Le opzioni <Add option> della parte del .cbp fuori dai target.
opzioni_progetto() {
    awk '/<Target /{t=1} /<\/Target>/{t=0; next} !t && /<Add option=/ { o=$0; sub(/.*option="/, "", o); sub(/".*/, "", o); printf "%s ", o }' "$1"
}
avvisi_lezione=$(opzioni_progetto "$cbp_lezione")
[[ "$avvisi_verifica " == "$avvisi_lezione" ]] ||
    no "la verifica compila il file dello studente con \"$avvisi_verifica\" (AVVISI di verifica.h), $cbp_lezione con \"$avvisi_lezione\""
# L'opzione del target Verifica: il compilatore del progetto, come Code::Blocks lo trova;
# le virgolette tengono insieme un percorso con spazi (Code::Blocks le toglie).
# shellcheck disable=SC2016 # le macro sono di Code::Blocks
opzione_gxx='<Add option="&quot;-DVERIFICA_GXX_IN(s)=s($TO_UNIX_PATH{$(TARGET_COMPILER_DIR)}bin/$(TARGET_CPP))&quot;" />'

# Compila la verifica di un esercizio in una copia (cartella $2, con esercizi/comune accanto)
# con un compilatore: gcc, clang o mingw.
prepara() { # cartella dell'esercizio, copia, compilatore
    local copia=$2/${1##*/}
    mkdir -p "$2"
    cp -r esercizi/comune "$2/"
    cp -r "$1" "$copia"
    [[ ${1##*/} != 1-* || -z ${QUOZIENTE_VERIFICA_ESERCIZIO:-} ]] || cp "$QUOZIENTE_VERIFICA_ESERCIZIO" "$copia/verifica.cpp"
    case $3 in
        gcc | clang)
            local cxx=g++
            [[ $3 == clang ]] && cxx=clang++
            (cd "$copia" && "$cxx" -std=c++98 "${avvisi_progetto[@]}" -Werror -DVERIFICA_GXX="\"$cxx\"" -o verifica verifica.cpp)
            ;;
        mingw)
            (cd "$copia" && "$mingw_gxx" -std=c++98 "${avvisi_progetto[@]}" -Werror -static -o verifica.exe verifica.cpp)
            cp "$tmp/g++.exe" "$copia/g++.exe" # il g++ che la verifica trova per primo, nella sua cartella
            ;;
    esac
}
# Wine con il suo prefisso, la sua HOME e i suoi file temporanei, solo per i suoi comandi.
con_wine() {
    env WINEPREFIX="$stato_wine/prefisso" HOME="$stato_wine/casa" TMPDIR="$stato_wine/tmp" "$@"
}
verifica() { # copia dell'esercizio, compilatore, argomenti
    local copia=$1 c=$2
    shift 2
    rm -rf "$copia/verifica-lavoro"
    if [[ $c == mingw ]]; then
        # Di rado (un avvio su qualche migliaio) wine non avvia il programma: esce con 1
        # senza scrivere nulla, e la verifica scrive sempre qualcosa. Si riprova.
        local uscita stato volte=0
        uscita=$(mktemp -p "$tmp")
        while :; do
            stato=0
            (cd "$copia" && con_wine timeout 300 wine ./verifica.exe "$@" > "$uscita" 2> /dev/null) || stato=$?
            if ((stato != 1 || ++volte == 3)) || [[ -s $uscita ]]; then break; fi
        done
        cat "$uscita"
        rm -f "$uscita"
        return "$stato"
    else
        (cd "$copia" && timeout 300 ./verifica "$@" 2> /dev/null)
    fi
}

# Un avvio che non riesce davvero (come a volte sotto wine): il primo execvp della
# verifica (non quello di timeout, che la avvia) fallisce con EAGAIN, e la verifica,
# che lo sa dalla sua pipe, lo riprova.
cat > "$tmp/incerto.c" << 'FINE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int execvp(const char *file, char *const argv[])
{
    int fd = strcmp(file, "./verifica") == 0 ? -1 : open(getenv("INCERTO_SEGNO"), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    int (*vero)(const char *, char *const[]) = (int (*)(const char *, char *const[]))dlsym(RTLD_NEXT, "execvp");
    return vero(file, argv);
}
FINE
gcc -shared -fPIC -o "$tmp/incerto.so" "$tmp/incerto.c" -ldl

# Uno sbaglio: la soluzione guastata con sed al posto del file da completare, e l'esito
# del suo controllo.
prova_sbaglio() { # copia, compilatore, file, soluzione, caso, sed, controllo, esito, suggerimento, [sbaglio]
    local copia=$1 c=$2 file=$3 giusta=$4 caso=$5 guasto=$6 controllo=$7 esito=$8 suggerimento=$9 sbaglio=${10:-} esiti riga rapporto detto
    sed "$guasto" <<< "$giusta" > "$copia/$file"
    if [[ $(< "$copia/$file") == "$giusta" ]]; then
        no "lo sbaglio \"$caso\" non cambia la soluzione dell'esercizio ${copia##*/}"
        return
    fi
    esiti=$(verifica "$copia" "$c" --macchina || true)
    riga=$(grep -P "^[a-z]+\t\Q$controllo\E\t" <<< "$esiti" || true)
    rapporto=$(verifica "$copia" "$c" || true)
    # Lo sbaglio nominato: vuoto solo per un controllo superato o non provato, e descritto
    # da --sbagli.
    detto=$(cut -f7 <<< "$riga" | tr -d '\r')
    if [[ $esito == ok || $esito == nonprovato ]]; then
        [[ -z $detto ]] || no "$c, esercizio ${copia##*/}, \"$caso\": il controllo $controllo ($esito) nomina lo sbaglio \"$detto\""
    elif [[ -z $detto ]] || ! cut -f1 "$copia/sbagli" | grep -qxF -- "$detto"; then
        no "$c, esercizio ${copia##*/}, \"$caso\": il controllo $controllo nomina lo sbaglio \"$detto\", che verifica --sbagli non descrive"
    elif [[ $esito == no && -n $(cut -f5 <<< "$riga") && $(cut -f5 <<< "$riga") == "$(cut -f6 <<< "$riga")" ]]; then
        no "$c, esercizio ${copia##*/}, \"$caso\": atteso e ottenuto dicono la stessa cosa:"$'\n'"$riga"
    elif [[ -n $sbaglio && $detto != "$sbaglio" ]]; then
        no "$c, esercizio ${copia##*/}, \"$caso\": il controllo $controllo nomina lo sbaglio \"$detto\", non \"$sbaglio\""
    fi
    printf '%s\n' "$rapporto" "$esiti" >> "$tmp/rapporti-$c-${copia##*/}"
    if [[ $riga != "$esito"$'\t'"$controllo"$'\t'* ]]; then
        no "$c, esercizio ${copia##*/}, \"$caso\": il controllo $controllo da' \"${riga:-nessuna riga}\", non $esito"
    elif [[ $rapporto != *"$suggerimento"* || ($esito == no && $riga != *"$suggerimento"*) ]]; then
        no "$c, esercizio ${copia##*/}, \"$caso\": il suggerimento non dice \"$suggerimento\":"$'\n'"$rapporto"
    fi
}

# I processi avviati da una copia: quelli che lavorano in una sua cartella.
rimasti() { # copia
    local p
    for p in /proc/[0-9]*; do
        [[ $(readlink "$p/cwd" 2> /dev/null) == "$1"* ]] && echo "${p#/proc/}"
    done
    return 0
}
# I processi rimasti di una prova non superata si fermano, per PID, perche' non fermino
# le prove dopo.
ferma_rimasti() { # PID...
    local p
    for p in "$@"; do kill -KILL "$p" 2> /dev/null || true; done
}

# Un limite: lo sbaglio come in prova_sbaglio; e la verifica lascia nel suo lavoro al
# piu' il limite dell'output (i programmi compilati a parte), e non prova i controlli
# dopo dello stesso programma: il limite si paga una volta (si conta, non si misura).
prova_limite() { # copia, compilatore, file, soluzione, caso, sed, controllo, esito, messaggio, non provati
    local copia=$1 c=$2 file=$3 giusta=$4 caso=$5 guasto=$6 controllo=$7 esito=$8 messaggio=$9 poi=${10} esiti byte n
    sed "$guasto" <<< "$giusta" > "$copia/$file"
    esiti=$(verifica "$copia" "$c" --macchina || true)
    byte=$(find "$copia/verifica-lavoro" -type f ! -name programma ! -name programma.exe ! -name sonda ! -name sonda.exe \
        -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    ((byte <= byte_caso)) ||
        no "$c, esercizio ${copia##*/}, \"$caso\": in verifica-lavoro restano $byte byte, piu' del limite di $byte_caso"
    for n in ${poi//,/ }; do
        [[ $n == - ]] || grep -qP "^nonprovato\t\Q$n\E\t" <<< "$esiti" ||
            no "$c, esercizio ${copia##*/}, \"$caso\": dopo il limite il controllo $n non e' \"nonprovato\":"$'\n'"$esiti"
    done
    prova_sbaglio "$copia" "$c" "$file" "$giusta" "$caso" "$guasto" "$controllo" "$esito" "$messaggio"
}

# Un #include "/dev/zero": il compilatore legge senza fine. La compilazione finisce con
# un errore, e nessun processo della verifica supera la memoria che le e' data.
prova_memoria() { # copia, file, soluzione
    local copia=$1 file=$2 giusta=$3 esiti kb
    sed '1s/^/#include "\/dev\/zero"\n/' <<< "$giusta" > "$copia/$file"
    rm -rf "$copia/verifica-lavoro"
    esiti=$(cd "$copia" && { /usr/bin/time -f %M -o "$tmp/memoria" timeout 300 ./verifica --macchina 2> /dev/null || true; })
    kb=$(tail -1 "$tmp/memoria")
    if ! grep -qP '^compilazione\tcompila\t.*out of memory' <<< "$esiti"; then
        no "gcc, un #include \"/dev/zero\" non e' un errore di compilazione:"$'\n'"$esiti"
    elif ((kb > mib_compilazione * 1024)); then
        no "gcc, un #include \"/dev/zero\": la compilazione usa $kb KiB, piu' dei $mib_compilazione MiB permessi"
    fi
}

# Un Ctrl+C mentre un programma dorme: il segnale va al gruppo della verifica, come dal
# terminale. La verifica esce presto con 130 (o 1), senza provare altri casi, e del
# programma non resta nulla.
prova_interruzione() { # copia, file, soluzione
    local copia=$1 file=$2 giusta=$3 p stato=0 attesa=0 prima dopo rimasto=()
    sed '1s/^/#include <unistd.h>\n/; s/^    QuozienteResto(x, y, &quoz, &resto);$/    sleep(300);\n&/' <<< "$giusta" > "$copia/$file"
    rm -rf "$copia/verifica-lavoro"
    (cd "$copia" && exec setsid ./verifica > "$tmp/interrotta" 2>&1) &
    p=$!
    while ! grep -q 'provo il dialogo' "$tmp/interrotta" && ((attesa++ < 300)); do sleep 0.1; done
    prima=$(grep -c 'provo' "$tmp/interrotta" || true)
    kill -INT -- "-$p"
    wait "$p" || stato=$?
    dopo=$(grep -c 'provo' "$tmp/interrotta" || true)
    mapfile -t rimasto < <(rimasti "$copia")
    # Fermata dal segnale, non dal limite di tempo del caso: lo dice, ed esce con 130.
    if ((stato != 130)) || ! grep -q 'interrotta (Ctrl+C)' "$tmp/interrotta" || grep -q 'non finisce' "$tmp/interrotta"; then
        no "gcc, un Ctrl+C: la verifica non si ferma per il segnale (stato $stato):"$'\n'"$(cat "$tmp/interrotta")"
    elif ((dopo != prima)); then
        no "gcc, un Ctrl+C: dopo il segnale la verifica prova altri casi:"$'\n'"$(cat "$tmp/interrotta")"
    elif ((${#rimasto[@]} > 0)); then
        no "gcc, un Ctrl+C: restano i processi ${rimasto[*]}"
        ferma_rimasti "${rimasto[@]}"
    else
        echo "verifiche: gcc, un Ctrl+C ferma la verifica e il programma che provava: $(tail -1 "$tmp/interrotta")"
    fi
}

# Un Ctrl+C mentre il compilatore lavora (un g++ che ha cominciato a scrivere il file
# dello studente compilato, il primo che la verifica fa, poi dorme): la verifica dice che
# compilava, e il file a meta' non c'e'.
prova_interruzione_compilazione() { # copia
    local copia=$1 p stato=0 attesa=0
    mkdir -p "$tmp/g++-lento"
    cat > "$tmp/g++-lento/g++" << 'LENTO'
#!/usr/bin/env bash
while (($#)); do [[ $1 == -o ]] && { printf 'a meta' > "$2"; break; }; shift; done
exec sleep 300
LENTO
    chmod +x "$tmp/g++-lento/g++"
    rm -rf "$copia/verifica-lavoro"
    (cd "$copia" && PATH=$tmp/g++-lento:$PATH exec setsid ./verifica > "$tmp/interrotta" 2>&1) &
    p=$!
    while [[ ! -s $copia/verifica-lavoro/studente.o ]] && ((attesa++ < 300)); do sleep 0.1; done
    kill -INT -- "-$p"
    wait "$p" || stato=$?
    if ((stato != 130)) || ! grep -q 'mentre compilava' "$tmp/interrotta"; then
        no "gcc, un Ctrl+C durante la compilazione non lo dice (stato $stato):"$'\n'"$(cat "$tmp/interrotta")"
    elif [[ -e $copia/verifica-lavoro/studente.o ]]; then
        no "gcc, un Ctrl+C durante la compilazione lascia verifica-lavoro/studente.o"
    fi
}

# Un programma giusto che lascia un nipote in una sessione sua: la verifica passa, e dopo
# il nipote non c'e' piu'.
prova_nipote() { # copia, compilatore, file, soluzione
    local copia=$1 c=$2 file=$3 giusta=$4 esiti stato=0 rimasto=()
    sed '1s/^/#include <unistd.h>\n/; s/^    return 0;$/    std::fflush(stdout);\n    if (fork() == 0) {\n        setsid();\n        if (fork() == 0)\n            sleep(300);\n        _exit(0);\n    }\n    return 0;/' \
        <<< "$giusta" > "$copia/$file"
    esiti=$(verifica "$copia" "$c" --macchina) || stato=$?
    sleep 0.2 # il tempo di uscire, per un processo appena fermato
    mapfile -t rimasto < <(rimasti "$copia")
    if ((stato != 0)); then
        no "$c, un nipote con setsid: la soluzione non passa (stato $stato):"$'\n'"$esiti"
    elif ((${#rimasto[@]} > 0)); then
        no "$c, un nipote con setsid: dopo la verifica restano i processi ${rimasto[*]}"
        ferma_rimasti "${rimasto[@]}"
    fi
}

if ! $rapido; then
    compila_gxx_wine "$tmp/g++.exe"
    mkdir -p "$stato_wine/casa" "$stato_wine/tmp"
    esporta_ambiente_wine
    # Con il limite di tempo di entro (comune.sh), nell'ambiente di con_wine.
    # shellcheck disable=SC2016 # si espande nella shell figlia
    con_wine bash -c 'source tools/comune/comune.sh &&
        entro 300 wineboot sh -c "exec wineboot --init > /dev/null 2>&1" && entro 300 wineserver wineserver -w' verifiche
    con_wine wineserver -p
fi

compilatori=(gcc clang mingw)
$rapido && compilatori=(gcc)
pronti=()
for cartella in "${cartelle[@]}"; do
    n=${cartella##*/}
    n=${n%%-*}
    nome=${cartella##*/}
    prepara "$cartella" "$tmp/gcc" gcc
    mapfile -t detti < <(verifica "$tmp/gcc/$nome" gcc --file)
    [[ ${#detti[@]} == 1 && -f $cartella/${detti[0]} ]] ||
        { no "$nome: verifica --file dice \"${detti[*]}\", non un file dell'esercizio"; continue; }
    file=${detti[0]}
    giusta=$(soluzione "$n" "$file") || { errori=$((errori + 1)); continue; }

    # Il progetto: gli avvisi della lezione, i target e i loro file.
    cbp=$(find "$cartella" -maxdepth 1 -name '*.cbp')
    [[ $n == 1 && -n ${QUOZIENTE_CBP_ESERCIZIO:-} ]] && cbp=$QUOZIENTE_CBP_ESERCIZIO
    # Il target della verifica ha il numero dell'esercizio nel nome: Code::Blocks apre un
    # progetto sul target che ha il nome di quello scelto nel progetto di prima, se c'e'.
    verifica_n="Verifica $n"
    awk -v t="<Target title=\"$verifica_n\">" 'index($0, t),/<\/Target>/' "$cbp" | grep -qF -- "$opzione_gxx" ||
        no "$cbp: il target $verifica_n non passa alla verifica il compilatore di Code::Blocks ($opzione_gxx)"
    [[ $(opzioni_progetto "$cbp") == "$avvisi_lezione" ]] ||
        no "$cbp non ha gli avvisi di $cbp_lezione ($avvisi_lezione) ma $(opzioni_progetto "$cbp")"
    for t in "$verifica_n:verifica.cpp" Esercizio:"$file"; do
        [[ $file == *.cpp || $t == Verifica* ]] || continue
        if ! grep -qF "<Target title=\"${t%%:*}\">" "$cbp" ||
            ! grep -A1 -F "<Unit filename=\"${t#*:}\">" "$cbp" | grep -qF "<Option target=\"${t%%:*}\" />"; then
            no "$cbp: manca il target ${t%%:*} con ${t#*:}"
        fi
    done
    # La sonda e i casi, accanto alla verifica, fra i file del target Verifica; la sonda non
    # si compila da sola (la compila la verifica, dopo il file dello studente).
    if [[ -f $cartella/sonda.cpp ]]; then
        for f in casi.h sonda.cpp; do
            grep -A3 -F "<Unit filename=\"$f\">" "$cbp" | grep -qF "<Option target=\"$verifica_n\" />" ||
                no "$cbp: $f non e' fra i file del target $verifica_n"
        done
        # Senza la sonda fra i file, basta il messaggio di sopra.
        ! grep -qF '<Unit filename="sonda.cpp">' "$cbp" ||
            grep -A3 -F '<Unit filename="sonda.cpp">' "$cbp" | grep -qF '<Option compile="0" />' ||
            no "$cbp: sonda.cpp si compila da sola (manca <Option compile=\"0\" />)"
    fi
    # Il file da completare: le righe di codice della soluzione, nell'ordine.
    if [[ $file == *.cpp ]]; then
        mancante=$(awk 'NR == FNR { s[++ns] = $0; next }
                        { r = $0; sub(/^ +/, "", r) } r == "" || r ~ /^\/\// || /SCRIVI QUI/ { next }
                        { while (k < ns && s[++k] != $0) ; if (s[k] != $0) { print; exit } }' \
            <(printf '%s\n' "$giusta") "$cartella/$file")
        [[ -z $mancante ]] || no "$cartella/$file ha la riga \"$mancante\", che la soluzione della guida non ha (in quell'ordine)"
        # Le righe che lo studente scrive, come si cercano nei messaggi.
        righe_scritte <(printf '%s\n' "$giusta") "$cartella/$file" > "$tmp/righe-scritte-$nome"
    fi

    printf '%s\n' "$giusta" > "$tmp/soluzione-$nome"
    printf '%s\n' "$file" > "$tmp/file-$nome"
    pronti+=("$cartella")
done

# Le prove con un compilatore, per ogni esercizio pronto: si fanno insieme, una per
# compilatore, ciascuna nelle sue copie; ognuna lascia in $tmp/errori-COMPILATORE quanti NO.
prova_con() { # compilatore
    local c=$1 cartella nome n file giusta copia errori_prima stato esiti rapporto e caso guasto controllo esito suggerimento messaggio poi
    errori=0 # in un processo suo, avviato con &: conta i NO di questo compilatore
    for cartella in "${pronti[@]}"; do
        nome=${cartella##*/}
        n=${nome%%-*}
        # Il nome del file dalla preparazione: verifica cancella la cartella di lavoro della
        # copia, e quella di GCC puo' essere in uso dalla prova con GCC.
        file=$(< "$tmp/file-$nome")
        giusta=$(< "$tmp/soluzione-$nome")
        [[ $c == gcc ]] || prepara "$cartella" "$tmp/$c" "$c"
        copia=$tmp/$c/$nome
        errori_prima=$errori
        stato=0
        rapporto=$(verifica "$copia" "$c") || stato=$?
        ((stato == 1)) || no "$c, $nome: con il file da completare la verifica esce con $stato, non 1"
        # Gli sbagli che la verifica descrive: un nome [a-z0-9-]+ e una descrizione, ogni
        # nome una volta.
        verifica "$copia" "$c" --sbagli | tr -d '\r' > "$copia/sbagli" || no "$c, $nome: verifica --sbagli non esce con 0"
        [[ -s $copia/sbagli ]] || no "$c, $nome: verifica --sbagli non descrive nessuno sbaglio"
        ! grep -vP '^[a-z0-9-]+\t[^\t]+$' "$copia/sbagli" ||
            no "$c, $nome: queste righe di verifica --sbagli non sono NOME<TAB>DESCRIZIONE"
        [[ -z $(cut -f1 "$copia/sbagli" | sort | uniq -d) ]] ||
            no "$c, $nome: verifica --sbagli descrive due volte $(cut -f1 "$copia/sbagli" | sort | uniq -d | tr '\n' ' ')"
        esiti=$(verifica "$copia" "$c" --macchina || true)
        printf '%s\n' "$rapporto" "$esiti" >> "$tmp/rapporti-$c-$nome"
        ! awk -F'\t' 'NF != 7' <<< "$esiti" | grep . ||
            no "$c, $nome: queste righe di --macchina sul file da completare non hanno sette campi"
        # La tabella di traccia ancora vuota non dice le risposte.
        [[ $file == *.cpp || ($rapporto != *"atteso:"* && $rapporto != *3.33*) ]] ||
            no "$c, $nome: sulla tabella ancora vuota la verifica dice le risposte:"$'\n'"$rapporto"
        printf '%s\n' "$giusta" > "$copia/$file"
        stato=0
        esiti=$(verifica "$copia" "$c" --macchina) || stato=$?
        if ((stato != 0)) || grep -qv $'^ok\t' <<< "$esiti"; then
            no "$c, $nome: la soluzione della guida non passa la sua verifica (stato $stato):"$'\n'"$esiti"
            continue
        fi
        while ! $rapido && IFS=$'\t' read -r e caso guasto controllo esito suggerimento sbaglio; do
            [[ $e == "$n" ]] && prova_sbaglio "$copia" "$c" "$file" "$giusta" "$caso" "$guasto" "$controllo" "$esito" \
                "$suggerimento" "$sbaglio"
        done <<< "$SBAGLI"
        # Un valore mai dato: il suo avviso e' il primo mostrato, prima di quelli dei
        # parametri non usati.
        if [[ $n == 4 ]] && ! $rapido; then
            printf '%s\n' "${giusta/"    return base * altezza;"/$'    float area;\n    return area;'}" > "$copia/$file"
            rapporto=$(verifica "$copia" "$c" || true)
            grep -q '^     avvisi: .*uninitialized' <<< "$rapporto" ||
                no "$c, $nome: l'avviso di un valore mai dato non e' il primo:"$'\n'"$rapporto"
        fi
        while ! $rapido && IFS=$'\t' read -r e caso guasto; do
            [[ $e == "$n" ]] || continue
            sed "$guasto" <<< "$giusta" > "$copia/$file"
            [[ $(< "$copia/$file") != "$giusta" ]] || { no "$nome: \"$caso\" non cambia la soluzione"; continue; }
            esiti=$(verifica "$copia" "$c" --macchina) || true
            ! grep -qv $'^ok\t' <<< "$esiti" ||
                no "$c, $nome: un programma giusto, \"$caso\", non passa:"$'\n'"$esiti"
        done <<< "$GIUSTI"
        if ! $rapido; then
            while IFS=$'\t' read -r e caso guasto controllo esito messaggio poi; do
                [[ $e == "$n" ]] && prova_limite "$copia" "$c" "$file" "$giusta" "$caso" "$guasto" "$controllo" "$esito" \
                    "$messaggio" "$poi"
            done <<< "$LIMITI"
            # clang legge /dev/zero come un file vuoto, e su Windows non c'e'.
            [[ $c != gcc || $n != 1 ]] || prova_memoria "$copia" "$file" "$giusta"
        fi
        # Sotto Linux: i processi, e il confine.
        if [[ $c != mingw && $n == 1 ]] && ! $rapido; then
            prova_nipote "$copia" "$c" "$file" "$giusta"
            [[ $c == gcc ]] && prova_interruzione "$copia" "$file" "$giusta" && prova_interruzione_compilazione "$copia"
            printf '%s\n' "$giusta" > "$copia/$file"
            esiti=$(verifica "$copia" "$c" --macchina --confina || true)
            if [[ -z $esiti ]] || grep -qv $'^ok\t' <<< "$esiti"; then
                no "$c, $nome: la soluzione, confinata, non passa:"$'\n'"$esiti"
            fi
        fi
        if [[ $c != mingw ]] && ! $rapido; then
            printf '%s\n' "$giusta" > "$copia/$file"
            esiti=$(INCERTO_SEGNO=$tmp/incerto-$c LD_PRELOAD=$tmp/incerto.so verifica "$copia" "$c" --macchina || true)
            if [[ ! -e $tmp/incerto-$c ]] || grep -qv $'^ok\t' <<< "$esiti"; then
                no "$c, $nome: un programma che la prima volta non parte non si riprova:"$'\n'"$esiti"
            fi
        fi
        # Un programma che esce con 127 e' partito: si avvia quanto uno che esce con 126,
        # senza riprovare, confinato e no.
        if [[ $c != mingw && $n == 1 ]] && ! $rapido; then
            for confina in "" --confina; do
                # Il conto sta nella cartella dell'esercizio: confinato, il programma scrive solo li'.
                for s in 126 127; do
                    rm -f "$copia/avvii-$s"
                    { printf '#include <cstdio>\n#include <cstdlib>\n'
                      printf 'struct Conta { Conta() { std::FILE *f = std::fopen("avvii-%d", "a"); if (f) { std::fputs("avvio\\n", f); std::fclose(f); } std::exit(%d); } } conta;\n' "$s" "$s"
                      printf '%s\n' "$giusta"; } > "$copia/$file"
                    verifica "$copia" "$c" --macchina $confina > /dev/null || true
                done
                touch "$copia/avvii-126" "$copia/avvii-127"
                avvii=$(wc -l < "$copia/avvii-126")
                (($(wc -l < "$copia/avvii-127") == avvii && avvii > 0)) ||
                    no "$c, $nome${confina:+, $confina}: un programma che esce con 127 parte $(wc -l < "$copia/avvii-127") volte, con 126 $avvii"
                rm -f "$copia/avvii-126" "$copia/avvii-127"
            done
        fi
        # Sotto wine una divisione per zero non avvia il debugger di wine (in un prefisso
        # nuovo ne consumava il tempo del caso): la verifica segue il programma da debugger.
        if [[ $c == mingw && $n == 1 ]] && ! $rapido; then
            sed "$(awk -F'\t' '$2 == "senza do ... while" { print $3 }' <<< "$SBAGLI")" <<< "$giusta" > "$copia/$file"
            rm -rf "$copia/verifica-lavoro"
            debugger=$(cd "$copia" && con_wine timeout 300 wine ./verifica.exe --macchina 2>&1 > "$tmp/crollo-wine") || true
            if [[ $debugger == *"starting debugger"* ]] || ! grep -qP '^arresto\tdivisore-zero\t.*-1073741676' "$tmp/crollo-wine"; then
                no "mingw, $nome: una divisione per zero avvia il debugger di wine, o non e' 0xC0000094:"$'\n'"$debugger$(cat "$tmp/crollo-wine")"
            fi
        fi
        ((errori > errori_prima)) || echo "verifiche: $c, $nome: la soluzione passa, il file da completare no$(
            $rapido || echo ", ogni sbaglio ha il suo suggerimento")"
    done
    echo "$errori" > "$tmp/errori-$c"
}
for c in "${compilatori[@]}"; do
    prova_con "$c" > "$tmp/log-$c" 2>&1 &
    pid+=($!)
done
for i in "${!compilatori[@]}"; do
    c=${compilatori[i]}
    wait "${pid[i]}" || no "le prove con $c si sono fermate"
    cat "$tmp/log-$c"
    errori=$((errori + $(cat "$tmp/errori-$c" 2> /dev/null || echo 1)))
done

# Nessun messaggio della verifica di un esercizio, senza spazi, contiene una riga che lo
# studente scrive in quell'esercizio (la traccia cita le righe della lezione, che ci sono
# gia').
errori_prima=$errori scritte=0
for cartella in "${pronti[@]}"; do
    nome=${cartella##*/}
    [[ -f $tmp/righe-scritte-$nome ]] || continue
    [[ -s $tmp/righe-scritte-$nome ]] || { no "$nome: la soluzione non ha righe che il file da completare non ha"; continue; }
    scritte=$((scritte + $(wc -l < "$tmp/righe-scritte-$nome")))
    for c in "${compilatori[@]}"; do
        [[ -s $tmp/rapporti-$c-$nome ]] || { no "$c, $nome: mancano i rapporti"; continue; }
        citate=$(tr -d ' \t\r' < "$tmp/rapporti-$c-$nome" | grep -oFf "$tmp/righe-scritte-$nome" | sort -u || true)
        [[ -z $citate ]] || no "$c, $nome: i messaggi della verifica contengono righe della soluzione:"$'\n'"$citate"
    done
done
((errori > errori_prima)) || echo "verifiche: nessun messaggio contiene una delle $scritte righe che lo studente scrive"

# Le sezioni del README che i suggerimenti nominano, nei rapporti sugli sbagli: una prova
# di "Prova a sbagliare" (il titolo, o la parte che ne cita, senza i backtick) o un
# paragrafo della lezione.
prove_del_readme=$(tools/comune/blocco.sh --sottosezioni "Prova a sbagliare" "$readme" | tr -d '`')
lezione=$(tools/comune/blocco.sh --testo "La lezione: procedura e funzione" "$readme")
nominate=0 errori_prima=$errori
while IFS= read -r citata; do
    nome=${citata#\"} nome=${nome%%\"*}
    nominate=$((nominate + 1))
    if [[ $citata == *" in Prova a sbagliare" ]]; then
        grep -qF -- "$(tr -d '`' <<< "$nome")" <<< "$prove_del_readme" ||
            no "un suggerimento rimanda a \"$nome\" in Prova a sbagliare, che nel README non c'e'"
    elif [[ $lezione != *"**$nome."* ]]; then
        no "un suggerimento rimanda a \"$nome\" nella lezione, che nel README non c'e'"
    fi
done < <(cat "$tmp"/rapporti-gcc-* | grep -oE '"[^"]+" (in Prova a sbagliare|nella lezione)' | sort -u)
((nominate > 0)) || $rapido || no "nessun suggerimento nomina una sezione del README"
((errori > errori_prima)) || $rapido || echo "verifiche: i suggerimenti nominano $nominate sezioni del README, e ci sono tutte"

# Il rapporto del README: le prime righe di quello sul file da completare dell'esercizio 1.
citato=$(tools/comune/blocco.sh Esercizi text 1 "$readme")
copia=$tmp/readme/${cartelle[0]##*/}
prepara "${cartelle[0]}" "$tmp/readme" gcc
rapporto=$(verifica "$copia" gcc || true)
[[ $rapporto == "$citato"$'\n'* ]] ||
    no "il rapporto del README non e' quello che la verifica stampa sul file da completare:"$'\n'"$(diff <(echo "$citato") <(echo "$rapporto") || true)"
# La fine dello stesso rapporto: il primo controllo non superato, fino al suo suggerimento,
# sta nelle ultime righe che una console di 80x24 mostra (tre sono di Code::Blocks).
primo=$(awk '/^\[NO\]/ { p = 1 } p { print } p && /^     suggerimento: / { exit }' <<< "$rapporto")
[[ -n $primo && $(fold -w 80 <<< "$rapporto" | tail -21) == *"$(fold -w 80 <<< "$primo")" ]] ||
    no "il rapporto sul file da completare non finisce con il primo controllo non superato:"$'\n'"$(tail -12 <<< "$rapporto")"
# Un controllo superato su tanti si dice al singolare (fra i rapporti sugli sbagli).
if ! $rapido && { ! grep -qh '^1 controllo su [0-9]* superato\.' "$tmp"/rapporti-gcc-* || grep -qh '^1 controlli ' "$tmp"/rapporti-gcc-*; }; then
    no "nei rapporti sugli sbagli manca \"1 controllo su N superato\", al singolare"
fi

if ((errori == 0)) && ! $rapido; then
    # Code::Blocks, come lo usa lo studente: i target di ogni progetto, con la soluzione; la
    # verifica che ne esce avviata dalla cartella del progetto; poi uno sbaglio.
    # Il compilatore sta in una cartella con spazi e parentesi, come in
    # C:\Program Files (x86)\CodeBlocks\MinGW: g++, gcc e ar che avviano quelli veri. Il PATH
    # della verifica ha solo cio' che le serve oltre al compilatore.
    export HOME=$tmp/codeblocks
    mkdir -p "$HOME/.config/codeblocks"
    compilatore="$tmp/Code Blocks (x86)/MinGW"
    mkdir -p "$compilatore/bin" "$tmp/senza-g++"
    for c in g++ gcc ar; do
        printf '#!/bin/sh\nexec %s "$@"\n' "$(command -v "$c")" > "$compilatore/bin/$c"
        chmod +x "$compilatore/bin/$c"
    done
    for c in mkdir as ld; do ln -s "$(command -v "$c")" "$tmp/senza-g++/$c"; done
    sed "0,/<!\[CDATA\[\/usr\]\]>/s||<![CDATA[$compilatore]]>|" tools/comune/codeblocks.conf \
        > "$HOME/.config/codeblocks/default.conf"
    for cartella in "${cartelle[@]}"; do
        nome=${cartella##*/}
        copia=$tmp/ide/$nome
        prepara "$cartella" "$tmp/ide" gcc
        rm -f "$copia/verifica"
        file=$(verifica "$tmp/gcc/$nome" gcc --file)
        printf '%s\n' "$(soluzione "${nome%%-*}" "$file")" > "$copia/$file"
        cbp=$(cd "$copia" && echo *.cbp)
        for target in Esercizio "Verifica ${nome%%-*}"; do
            grep -qF "<Target title=\"$target\">" "$copia/$cbp" || continue
            if ! (cd "$copia" && TMPDIR=$xvfb timeout 120 xvfb-run -a codeblocks --no-splash-screen --no-ipc \
                --multiple-instance --build --target="$target" "$cbp" > build.log 2>&1) ||
                [[ ! -x $copia/bin/$([[ $target == Verifica* ]] && echo Verifica/verifica || echo "Esercizio/${file%.cpp}") ]]; then
                no "Code::Blocks non compila il target $target di $nome:"$'\n'"$(cat "$copia/build.log")"
                continue 2
            fi
        done
        grep -qF -- "\"-DVERIFICA_GXX_IN(s)=s($compilatore/bin/g++)\"" "$copia/build.log" ||
            { no "Code::Blocks, $nome: nel Build log la verifica non riceve $compilatore/bin/g++:"$'\n'"$(grep -F verifica.cpp "$copia/build.log")"; continue; }
        esiti=$(cd "$copia" && PATH=$tmp/senza-g++ bin/Verifica/verifica --macchina 2> /dev/null) ||
            { no "Code::Blocks, $nome: la verifica del target Verifica non passa con la soluzione:"$'\n'"$esiti"; continue; }
        echo "verifiche: Code::Blocks, $nome: i target si compilano, la verifica usa $compilatore/bin/g++ e passa con la soluzione"
    done
    # Il progetto dell'esercizio 5 aperto dopo quello dell'esercizio 1, lasciato sul target
    # della verifica (il suo .layout): Code::Blocks lo apre su Esercizio, e --build senza
    # --target compila quello.
    uno=$tmp/ide/${cartelle[0]##*/} cinque=$tmp/ide/${cartelle[4]##*/}
    printf '<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\n<CodeBlocks_layout_file>\n\t<ActiveTarget name="Verifica 1" />\n</CodeBlocks_layout_file>\n' \
        > "$uno/$(cd "$uno" && echo *.cbp | sed 's/\.cbp$/.layout/')"
    rm -f "$cinque"/*.layout
    (cd "$tmp/ide" && TMPDIR=$xvfb timeout 120 xvfb-run -a codeblocks --no-splash-screen --no-ipc --multiple-instance \
        --build "$uno"/*.cbp "$cinque"/*.cbp > "$tmp/ide/dopo.log" 2>&1) || true
    if grep -q -- "-- Build: Esercizio in ${cartelle[4]##*/} " "$tmp/ide/dopo.log"; then
        echo "verifiche: Code::Blocks apre ${cartelle[4]##*/} su Esercizio dopo ${cartelle[0]##*/} lasciato sulla verifica"
    else
        no "Code::Blocks, ${cartelle[4]##*/} dopo ${cartelle[0]##*/} lasciato sulla verifica non si apre su Esercizio:"$'\n'"$(grep -- '-- Build:' "$tmp/ide/dopo.log")"
    fi
    # Uno sbaglio, come lo vede lo studente nel target della verifica: il suo rapporto.
    copia=$tmp/ide/${cartelle[0]##*/}
    sed 's/^    \*r = a % b;$/    r = \&a;/' "$copia/quoziente-resto.cpp" > "$copia/sbagliato" && mv "$copia/sbagliato" "$copia/quoziente-resto.cpp"
    rapporto=$(cd "$copia" && { PATH=$tmp/senza-g++ bin/Verifica/verifica 2> /dev/null || true; })
    if [[ $rapporto != *"[NO] QuozienteResto scrive *q e *r"*"non scrive il resto nella variabile a cui punta r"* ]]; then
        no "Code::Blocks: il rapporto della verifica su uno sbaglio non dice che manca *r:"$'\n'"$rapporto"
    else
        echo "verifiche: Code::Blocks, il rapporto su uno sbaglio:"
        grep -A4 '^\[NO\]' <<< "$rapporto" | head -5
    fi
fi

((errori == 0)) || exit 1
echo "verifiche: ${#cartelle[@]} esercizi: le verifiche con ${compilatori[*]} riconoscono le soluzioni$(
    $rapido || echo " e ogni sbaglio")"
