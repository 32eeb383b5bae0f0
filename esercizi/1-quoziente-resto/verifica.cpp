// La verifica dell'esercizio 1, QuozienteResto: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::numero;

static const char *const FILE_STUDENTE = "quoziente-resto.cpp";

static const int NESSUNO = -99999; // un caso di due input, non tre

// Gli sbagli che i suggerimenti di questa verifica nominano, per l'insegnante (--sbagli).
static const verifica::Sbaglio SBAGLI[] = {
    {"per-valore", "la procedura per valore, int q e int r al posto dei puntatori"},
    {"riferimento", "i parametri per riferimento (int &q) al posto dei puntatori della lezione"},
    {"stampa-anche", "la procedura scrive *q e *r giusti, ma stampa anche"},
    {"stampa-invece-di-scrivere", "la procedura stampa i risultati invece di scriverli in *q e *r"},
    {"non-scrive", "la procedura non scrive in *q e *r (variabili locali, o cambia q)"},
    {"quoziente-e-resto-scambiati", "la procedura scrive il resto in *q e il quoziente in *r"},
    {"manca-resto", "la procedura non scrive *r"},
    {"manca-quoziente", "la procedura non scrive *q"},
    {"segno-del-resto", "il segno del resto cambiato (abs, o un segno meno)"},
    {"dividendo-e-divisore-scambiati", "la procedura divide b per a"},
    {"somma-al-vecchio-valore", "la procedura somma a *q e *r (+=) invece di assegnare"},
    {"altro-risultato", "la procedura scrive in *q e *r altri valori"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'"},
    {"calcolo-in-main", "main calcola quoziente e resto da se', senza chiamare la procedura"},
    {"domanda-fuori-dal-ciclo", "la domanda del divisore e' fuori dal do ... while"},
    {"troppe-letture", "il programma chiede piu' numeri di quelli dati (il ciclo rovesciato)"},
    {"senza-chiamata", "main non chiama la procedura"},
    {"argomenti-scambiati", "nella chiamata &quoz e &resto scambiati"},
    {"dividendo-e-divisore-nella-chiamata", "nella chiamata dividendo e divisore scambiati"},
    {"divisore-zero-accettato", "il divisore 0 non si chiede di nuovo"},
    {"divisore-senza-valore", "il divisore usato prima di essere letto"},
    {"riga-senza-x-e-y", "la riga del risultato non stampa i due numeri letti"},
    {"risultato-non-stampato", "la riga del risultato non stampa cio' che la procedura consegna"},
    {"divisione-per-zero", "il programma divide per zero: manca il ciclo del divisore"},
    {"si-ferma-con-avvisi", "il programma si ferma, e il compilatore ha dato avvisi (una scanf senza &)"},
};

static const char *const PROCEDURA_PER_VALORE =
    "con int q, int r la procedura riceve copie, e scrive nelle sue copie: per arrivare a quoz e resto di "
    "main servono int *q, int *r e *q = ..., *r = .... Vedi \"La procedura per valore\" in Prova a sbagliare";
static const verifica::Intestazione INTESTAZIONE = {
    "void QuozienteResto(int a, int b, int *q, int *r)",
    "la procedura deve chiamarsi proprio QuozienteResto, con l'intestazione del prototipo",
    {"QuozienteResto(int, int, int, int)", 0, 0},
    {PROCEDURA_PER_VALORE,
     "int &q e' un riferimento: funziona, ma l'esercizio vuole i puntatori della lezione, int *q, con *q = ... "
     "nella procedura e &quoz nella chiamata",
     "l'intestazione deve essere proprio void QuozienteResto(int a, int b, int *q, int *r), come nel prototipo "
     "del file"},
    {"per-valore", "riferimento", 0}};
static const char *const LA_PROCEDURA_PRIMA =
    "il dialogo stampa cio' che la procedura consegna: correggi prima QuozienteResto (il controllo qui sopra)";

static std::string chiamata(const int *c)
{
    return "QuozienteResto(" + numero(c[0]) + ", " + numero(c[1]) + ", &q, &r), con q = " + numero(c[2]) +
           " e r = " + numero(c[3]) + " prima";
}

static std::string q_r(long q, long r)
{
    return "q = " + numero(q) + ", r = " + numero(r);
}

// La procedura chiamata direttamente. true se ogni caso e' giusto.
static bool controlla_procedura(Controlli &v, const char *titolo_firma, const char *titolo)
{
    Corsa c;
    if (!v.sonda_della_procedura(
            "QuozienteResto",
            "la procedura non deve dividere per zero ne' leggere input: solo *q = a / b; e *r = a % b;",
            INTESTAZIONE, "firma", titolo_firma, "scrive", titolo, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        const int *dati = verifica_casi[i];
        int a = dati[0], b = dati[1], q = a / b, r = a % b;
        if (i >= static_cast<int>(k.size()) || k[static_cast<size_t>(i)].valori.size() != 2) {
            v.no("scrive", titolo, chiamata(dati), q_r(q, r), "nessun risultato", verifica::SENZA_RISULTATI,
                 "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        long vq = std::atol(ki.valori[0].c_str()), vr = std::atol(ki.valori[1].c_str());
        if (vq == q && vr == r && ki.stampato.empty())
            continue;
        std::string ottenuto = q_r(vq, vr);
        std::string perche, sbaglio;
        if (!ki.stampato.empty() && vq == q && vr == r) {
            sbaglio = "stampa-anche";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche = "*q e *r sono giusti, ma la procedura stampa anche: i risultati li stampa main, la "
                     "procedura li scrive soltanto";
        } else if (!ki.stampato.empty()) {
            sbaglio = "stampa-invece-di-scrivere";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche =
                "la procedura stampa invece di scrivere: i risultati vanno consegnati a main con *q = a / b; "
                "e *r = a % b;, e li stampa main";
        } else if (vq == dati[2] && vr == dati[3]) {
            sbaglio = "non-scrive";
            perche =
                "*q e *r sono rimasti come erano: la procedura deve scrivere *q = a / b; e *r = a % b;. "
                "Scrivere in una variabile locale, o cambiare q (q = ...), non arriva al chiamante: vedi la "
                "domanda \"se la procedura, dopo aver scritto *q, cambia q\" in Prova a sbagliare";
        } else if (vq == r && vr == q) {
            sbaglio = "quoziente-e-resto-scambiati";
            perche =
                "quoziente e resto sono scambiati: il quoziente (a / b) va in *q, il resto (a % b) in *r";
        } else if (vq == q && vr == dati[3]) {
            sbaglio = "manca-resto";
            perche = "*q e' giusto, ma *r e' rimasto com'era: manca *r = a % b;";
        } else if (vr == r && vq == dati[2]) {
            sbaglio = "manca-quoziente";
            perche = "*r e' giusto, ma *q e' rimasto com'era: manca *q = a / b;";
        } else if (vq == q && vr == -r) {
            sbaglio = "segno-del-resto";
            perche = "il resto ha il segno del C++, quello del dividendo: " + numero(a) + " % " + numero(b) +
                     " e' " + numero(r) + ". Basta *r = a % b;, senza cambiarne il segno";
        } else if (vq == b / a && vr == b % a) {
            sbaglio = "dividendo-e-divisore-scambiati";
            perche = "dividendo e divisore sono scambiati: a e' il dividendo, b il divisore";
        } else if (vq == dati[2] + q || vr == dati[3] + r) {
            sbaglio = "somma-al-vecchio-valore";
            perche =
                "il risultato dipende da cio' che *q e *r contenevano prima: si assegna con =, non con +=";
        } else {
            sbaglio = "altro-risultato";
            perche = "fra interi a / b e' il quoziente e a % b il resto: *q = a / b; *r = a % b;";
        }
        v.no("scrive", titolo, chiamata(dati), q_r(q, r), ottenuto, perche, sbaglio);
        return false;
    }
    v.ok("scrive", titolo);
    return true;
}

// La riga dei risultati che il programma deve stampare per x e y.
static std::string risultato(int x, int y)
{
    return numero(x) + " diviso " + numero(y) + ": quoziente " + numero(x / y) + ", resto " + numero(x % y);
}

static std::string fino_a(const std::string &uscita, const std::string &riga)
{
    size_t p = uscita.find(riga);
    return p == std::string::npos ? uscita : uscita.substr(0, p);
}

// Se il divisore della riga "x diviso y: ..." e' uno dei numeri dati (o la riga non c'e').
static bool divisore_letto(const std::string &riga, const std::vector<int> &input)
{
    size_t p = riga.find(" diviso ");
    if (p == std::string::npos)
        return true;
    long d = std::atol(riga.c_str() + p + 8);
    for (size_t i = 0; i < input.size(); i++)
        if (d == input[i])
            return true;
    return false;
}

// Uno dei casi di un dialogo: gli input (numeri), l'ultimo e' il divisore. true se
// giusto; se no l'ha gia' riferito. *prima_del_risultato e' il dialogo del primo caso
// giusto, fino al risultato: con il divisore 0 la domanda del divisore deve tornare, e
// il dialogo e' piu' lungo, qualunque sia la domanda.
static bool caso(Controlli &v, const char *nome, const std::string &titolo, const std::vector<int> &input,
                 bool procedura_giusta, std::string *prima_del_risultato)
{
    std::string testo, mostrato;
    for (size_t i = 0; i < input.size(); i++) {
        testo += numero(input[i]) + "\n";
        mostrato += (i > 0 ? ", poi " : "") + numero(input[i]);
    }
    int x = input[0], y = input[input.size() - 1];
    std::string atteso = risultato(x, y);
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), testo, "il dialogo con " + mostrato);
    bool zero = input.size() > 2;
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    // 136: SIGFPE; 0xC0000094: la divisione per zero di Windows.
    bool per_zero = c.stato == 136 || c.stato == static_cast<int>(0xC0000094UL);
    if (v.interrotta(
            c, nome, titolo, mostrato,
            zero && per_zero ? "con il divisore 0 il programma ha diviso per zero: il divisore va chiesto di "
                               "nuovo finche' e' zero, con il do ... while del main della lezione"
            : v.con_avvisi() ? "il programma si e' fermato: leggi gli avvisi del compilatore qui sopra (una "
                               "scanf senza & davanti alla variabile, per esempio)"
                             : "il programma deve leggere due numeri e stampare una riga",
            zero && per_zero ? "divisione-per-zero"
            : v.con_avvisi() ? "si-ferma-con-avvisi"
                             : "si-ferma"))
        return false;
    std::string ultima;
    bool giusto = verifica::riga_del_risultato(c.uscita, atteso, " diviso ", &ultima) && c.stato == 0;
    bool chiama_la_procedura = verifica::chiama(annotate, "main", "QuozienteResto");
    if (giusto && !chiama_la_procedura) {
        v.no(nome, titolo, mostrato, atteso + ", calcolato da QuozienteResto",
             atteso + ", senza la procedura",
             procedura_giusta
                 ? "main non chiama QuozienteResto: quoziente e resto li deve calcolare la procedura, con la "
                   "chiamata QuozienteResto(x, y, &quoz, &resto); prima della printf dei risultati"
                 : LA_PROCEDURA_PRIMA,
             procedura_giusta ? "calcolo-in-main" : "prima-la-procedura");
        return false;
    }
    if (giusto && !zero)
        *prima_del_risultato = fino_a(c.uscita, atteso);
    if (giusto && zero && !prima_del_risultato->empty() &&
        fino_a(c.uscita, atteso).size() <= prima_del_risultato->size()) {
        v.no(nome, titolo, mostrato, "la domanda del divisore due volte, poi " + atteso,
             "la domanda una volta sola",
             "dopo lo 0 il programma ha letto il 5 senza chiederlo: la printf della domanda va dentro il "
             "do ... while, insieme alla scanf, come nel main della lezione",
             "domanda-fuori-dal-ciclo");
        return false;
    }
    if (giusto)
        return true;
    std::string ottenuto = ultima.empty() ? "nessuna riga" : "\"" + ultima + "\"";
    if (c.stato == 1)
        ottenuto += " (il programma e' finito con stato 1: non ha letto un numero)";
    std::string perche, sbaglio;
    std::string scambiati =
        numero(x) + " diviso " + numero(y) + ": quoziente " + numero(x % y) + ", resto " + numero(x / y);
    std::string rovesciati =
        numero(x) + " diviso " + numero(y) + ": quoziente " + numero(y / x) + ", resto " + numero(y % x);
    if (!procedura_giusta) {
        perche = LA_PROCEDURA_PRIMA;
        sbaglio = "prima-la-procedura";
    } else if (c.stato == 1) {
        perche = "il programma ha chiesto piu' numeri di quelli dati: il divisore si chiede di nuovo solo "
                 "finche' e' zero, do { domanda; scanf } while (y == 0);";
        sbaglio = "troppe-letture";
    } else if (!chiama_la_procedura) {
        perche = "main non chiama QuozienteResto: manca la chiamata QuozienteResto(x, y, &quoz, &resto); "
                 "prima della printf dei risultati";
        sbaglio = "senza-chiamata";
    } else if (ultima.find(scambiati) != std::string::npos) {
        perche =
            "quoziente e resto scambiati nella chiamata: ogni argomento va al parametro nella stessa posizione, "
            "QuozienteResto(x, y, &quoz, &resto). Vedi \"Parametri e argomenti\" nella lezione";
        sbaglio = "argomenti-scambiati";
    } else if (ultima.find(rovesciati) != std::string::npos) {
        perche = "dividendo e divisore scambiati nella chiamata: il primo argomento e' il dividendo, "
                 "QuozienteResto(x, y, &quoz, &resto). Vedi \"Parametri e argomenti\" nella lezione";
        sbaglio = "dividendo-e-divisore-nella-chiamata";
    } else if (zero && ultima.find(" diviso 0:") != std::string::npos) {
        perche =
            "il divisore 0 va chiesto di nuovo finche' e' zero, con il do ... while del main della lezione";
        sbaglio = "divisore-zero-accettato";
    } else if (!divisore_letto(ultima, input)) {
        perche = "il divisore stampato non e' un numero letto: y e' usato prima di avere un valore? Nel "
                 "do ... while della lezione la scanf legge y prima del confronto while (y == 0)";
        sbaglio = "divisore-senza-valore";
    } else if (ultima.find(numero(x) + " diviso " + numero(y) + ":") == std::string::npos) {
        perche = "il risultato stampa x e y: la riga deve dire " + atteso +
                 "; il divisore e' quello letto per ultimo, dopo il ciclo";
        sbaglio = "riga-senza-x-e-y";
    } else {
        perche = "QuozienteResto e' giusta e main la chiama, ma la riga non stampa cio' che ha consegnato: "
                 "la chiamata QuozienteResto(x, y, &quoz, &resto); va prima della printf, con x e y letti";
        sbaglio = "risultato-non-stampato";
    }
    v.no(nome, titolo, mostrato, atteso, ottenuto, perche, sbaglio);
    return false;
}

// Un controllo del dialogo: i suoi casi, fino al primo sbagliato.
static void dialogo(Controlli &v, const char *nome, const std::string &titolo, const int casi[][3], int n,
                    bool procedura_giusta, std::string *prima_del_risultato)
{
    for (int i = 0; i < n; i++) {
        std::vector<int> input(casi[i], casi[i] + (casi[i][2] == NESSUNO ? 2 : 3));
        if (!caso(v, nome, titolo, input, procedura_giusta, prima_del_risultato))
            return;
    }
    v.ok(nome, titolo);
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const char *const titoli[] = {
        "QuozienteResto ha l'intestazione void QuozienteResto(int a, int b, int *q, int *r)",
        "QuozienteResto scrive *q e *r, qualunque valore avessero prima",
        "con 17 e 5 il programma stampa 17 diviso 5: quoziente 3, resto 2",
        "con 17, poi 0, poi 5 il divisore si chiede di nuovo",
        "con i negativi, 17 e -5, -17 e 5, quoziente e resto hanno i segni del C++"};
    const char *const nomi[] = {"firma", "scrive", "dialogo", "divisore-zero", "negativi"};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, nomi, titoli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = false;
    if (!errore_sonda.empty())
        v.senza_sonda(errore_sonda, INTESTAZIONE, nomi[0], titoli[0], nomi[1], titoli[1]);
    else
        procedura_giusta = controlla_procedura(v, titoli[0], titoli[1]);

    std::string prima;
    static const int esempio[][3] = {{17, 5, NESSUNO}};
    static const int zero[][3] = {{17, 0, 5}};
    static const int negativi[][3] = {{17, -5, NESSUNO}, {-17, 5, NESSUNO}};
    dialogo(v, nomi[2], titoli[2], esempio, 1, procedura_giusta, &prima);
    dialogo(v, nomi[3], titoli[3], zero, 1, procedura_giusta, &prima);
    dialogo(v, nomi[4], titoli[4], negativi, 2, procedura_giusta, &prima);
    return v.fine();
}
