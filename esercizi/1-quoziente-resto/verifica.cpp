// La verifica dell'esercizio 1, QuozienteResto: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::numero;

static const char *const FILE_STUDENTE = "quoziente-resto.cpp";

// La sonda chiama la procedura con i valori dei casi gia' in *q e *r: deve scriverli
// qualunque cosa contenessero. L'intestazione si riconosce dal tipo del puntatore a
// funzione, cosi' una procedura per valore ha il suo suggerimento e non un errore.
static const char *const SONDA =
    "static const int verifica_casi[][4] = {{17, 5, -777, -777}, {20, 6, 0, 0}, {17, -5, 12345, 12345},\n"
    "                                       {-17, 5, 3, 2}};\n"
    "static void verifica_prova(void (*f)(int, int, int *, int *))\n"
    "{\n"
    "    std::printf(\"@@firma 0\\n\");\n"
    "    for (int i = 0; i < 4; i++) {\n"
    "        int q = verifica_casi[i][2], r = verifica_casi[i][3];\n"
    "        std::printf(\"\\n@@prima\\n\");\n"
    "        std::fflush(stdout);\n"
    "        f(verifica_casi[i][0], verifica_casi[i][1], &q, &r);\n"
    "        std::fflush(stdout);\n"
    "        std::printf(\"\\n@@dopo %d %d\\n\", q, r);\n"
    "    }\n"
    "}\n"
    "static void verifica_prova(void (*)(int, int, int, int)) { std::printf(\"@@firma 1\\n\"); }\n"
    "static void verifica_prova(void (*)(int, int, int &, int &)) { std::printf(\"@@firma 2\\n\"); }\n"
    "static void verifica_prova(...) { std::printf(\"@@firma 9\\n\"); }\n"
    "int main()\n"
    "{\n"
    "    verifica_prova(QuozienteResto);\n"
    "    return 0;\n"
    "}\n";
static const int CASI[][4] = {{17, 5, -777, -777}, {20, 6, 0, 0}, {17, -5, 12345, 12345}, {-17, 5, 3, 2}};
static const int N_CASI = 4;
static const int NESSUNO = -99999; // un caso di due input, non tre

static const char *const PROCEDURA_PER_VALORE =
    "con int q, int r la procedura riceve copie, e scrive nelle sue copie: per arrivare a quoz e resto di "
    "main servono int *q, int *r e *q = ..., *r = .... Vedi \"La procedura per valore\" in Prova a sbagliare";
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
static bool controlla_procedura(Controlli &v, const std::string &eseguibile, const char *titolo_firma,
                                const char *titolo)
{
    Corsa c = v.esegui(eseguibile, "", "la procedura QuozienteResto, chiamata da sola");
    if (v.interrotta(
            c, "firma", titolo_firma, "QuozienteResto chiamata da sola",
            "la procedura non deve dividere per zero ne' leggere input: solo *q = a / b; e *r = a % b;")) {
        v.no("scrive", titolo, "", "", "", "non provato: la procedura si e' fermata (vedi sopra)");
        return false;
    }
    int f = verifica::firma(c.uscita);
    if (f != 0) {
        std::string perche =
            f == 1   ? PROCEDURA_PER_VALORE
            : f == 2 ? "int &q e' un riferimento: funziona, ma l'esercizio vuole i puntatori della lezione, "
                       "int *q, con *q = ... nella procedura e &quoz nella chiamata"
                     : "l'intestazione deve essere proprio void QuozienteResto(int a, int b, int *q, "
                       "int *r), come nel prototipo del file";
        v.no("firma", titolo_firma, "", "void QuozienteResto(int a, int b, int *q, int *r)",
             f == 1 ? "QuozienteResto(int, int, int, int)" : "un'altra intestazione", perche);
        v.no("scrive", titolo, "", "", "", "non provato: prima l'intestazione (vedi sopra)");
        return false;
    }
    v.ok("firma", titolo_firma);
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < N_CASI; i++) {
        const int *dati = CASI[i];
        int a = dati[0], b = dati[1], q = a / b, r = a % b;
        if (i >= static_cast<int>(k.size()) || k[static_cast<size_t>(i)].valori.size() != 2) {
            v.no("scrive", titolo, chiamata(dati), q_r(q, r), "nessun risultato",
                 "la sonda non ha letto i risultati: la procedura termina il programma?");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        long vq = std::atol(ki.valori[0].c_str()), vr = std::atol(ki.valori[1].c_str());
        if (vq == q && vr == r && ki.stampato.empty())
            continue;
        std::string ottenuto = q_r(vq, vr);
        std::string perche;
        if (!ki.stampato.empty()) {
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche =
                "la procedura stampa invece di scrivere: i risultati vanno consegnati a main con *q = a / b; "
                "e *r = a % b;, e li stampa main";
        } else if (vq == dati[2] && vr == dati[3]) {
            perche =
                "*q e *r sono rimasti come erano: la procedura deve scrivere *q = a / b; e *r = a % b;. "
                "Scrivere in una variabile locale, o cambiare q (q = ...), non arriva al chiamante: vedi la "
                "domanda \"se la procedura, dopo aver scritto *q, cambia q\" in Prova a sbagliare";
        } else if (vq == r && vr == q) {
            perche =
                "quoziente e resto sono scambiati: il quoziente (a / b) va in *q, il resto (a % b) in *r";
        } else if (vq == q && vr == dati[3]) {
            perche = "*q e' giusto, ma *r e' rimasto com'era: manca *r = a % b;";
        } else if (vr == r && vq == dati[2]) {
            perche = "*r e' giusto, ma *q e' rimasto com'era: manca *q = a / b;";
        } else if (vq == b / a && vr == b % a) {
            perche = "dividendo e divisore sono scambiati: a e' il dividendo, b il divisore";
        } else if (vq == dati[2] + q || vr == dati[3] + r) {
            perche =
                "il risultato dipende da cio' che *q e *r contenevano prima: si assegna con =, non con +=";
        } else {
            perche = "fra interi a / b e' il quoziente e a % b il resto: *q = a / b; *r = a % b;";
        }
        v.no("scrive", titolo, chiamata(dati), q_r(q, r), ottenuto, perche);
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

// Quante volte l'uscita contiene t.
static int quante(const std::string &uscita, const std::string &t)
{
    int n = 0;
    for (size_t p = uscita.find(t); p != std::string::npos; p = uscita.find(t, p + 1))
        n++;
    return n;
}

// Uno dei casi di un dialogo: gli input (numeri), l'ultimo e' il divisore. true se
// giusto; se no l'ha gia' riferito.
static bool caso(Controlli &v, const std::string &eseguibile, const char *nome, const std::string &titolo,
                 const std::vector<int> &input, bool procedura_giusta)
{
    std::string testo, mostrato;
    for (size_t i = 0; i < input.size(); i++) {
        testo += numero(input[i]) + "\n";
        mostrato += (i > 0 ? ", poi " : "") + numero(input[i]);
    }
    int x = input[0], y = input[input.size() - 1];
    std::string atteso = risultato(x, y);
    Corsa c = v.esegui(eseguibile, testo, "il dialogo con " + mostrato);
    bool zero = input.size() > 2;
    if (v.interrotta(
            c, nome, titolo, mostrato,
            zero ? "con il divisore 0 il programma ha diviso per zero: il divisore va chiesto di nuovo "
                   "finche' e' zero, con il do ... while del main della lezione"
                 : "il programma deve leggere due numeri e stampare una riga"))
        return false;
    std::vector<std::string> r = verifica::righe(c.uscita);
    std::string ultima = r.empty() ? "" : r[r.size() - 1];
    bool giusto = c.stato == 0 && ultima.size() >= atteso.size() &&
                  ultima.compare(ultima.size() - atteso.size(), atteso.size(), atteso) == 0 &&
                  (ultima.size() == atteso.size() || ultima[ultima.size() - atteso.size() - 1] == ' ');
    if (giusto && zero && quante(c.uscita, "Inserisci il DIVISORE (non nullo): ") < 2) {
        v.no(
            nome, titolo, mostrato,
            "la domanda \"Inserisci il DIVISORE (non nullo): \" due volte, poi " + atteso,
            "la domanda una volta sola",
            "la domanda va ripetuta con il divisore: la printf sta dentro il do ... while, come nel main della "
            "lezione");
        return false;
    }
    if (giusto)
        return true;
    std::string ottenuto = ultima.empty() ? "nessuna riga" : "\"" + ultima + "\"";
    if (c.stato == 1)
        ottenuto += " (il programma e' finito con stato 1: non ha letto un numero)";
    std::string perche;
    std::string scambiati =
        numero(x) + " diviso " + numero(y) + ": quoziente " + numero(x % y) + ", resto " + numero(x / y);
    if (ultima.find(scambiati) != std::string::npos)
        perche =
            "quoziente e resto scambiati nella chiamata: ogni argomento va al parametro nella stessa posizione, "
            "QuozienteResto(x, y, &quoz, &resto). Vedi \"Parametri e argomenti\" nella lezione";
    else if (!procedura_giusta)
        perche = LA_PROCEDURA_PRIMA;
    else if (zero && ultima.find(" diviso 0:") != std::string::npos)
        perche =
            "il divisore 0 va chiesto di nuovo finche' e' zero, con il do ... while del main della lezione";
    else if (zero && c.stato == 1)
        perche = "il divisore si chiede di nuovo finche' e' zero: do { domanda; scanf } while (y == 0);";
    else
        perche =
            "la chiamata deve passare gli indirizzi di quoz e resto, QuozienteResto(x, y, &quoz, &resto), "
            "prima della printf dei risultati";
    v.no(nome, titolo, mostrato, atteso, ottenuto, perche);
    return false;
}

// Un controllo del dialogo: i suoi casi, fino al primo sbagliato.
static void dialogo(Controlli &v, const std::string &eseguibile, const char *nome, const std::string &titolo,
                    const int casi[][3], int n, bool procedura_giusta)
{
    for (int i = 0; i < n; i++) {
        std::vector<int> input(casi[i], casi[i] + (casi[i][2] == NESSUNO ? 2 : 3));
        if (!caso(v, eseguibile, nome, titolo, input, procedura_giusta))
            return;
    }
    v.ok(nome, titolo);
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file);
    const char *const titoli[] = {
        "QuozienteResto ha l'intestazione void QuozienteResto(int a, int b, int *q, int *r)",
        "QuozienteResto scrive *q e *r, qualunque valore avessero prima",
        "con 17 e 5 il programma stampa 17 diviso 5: quoziente 3, resto 2",
        "con 17, poi 0, poi 5 il divisore si chiede di nuovo",
        "con i negativi, 17 e -5, -17 e 5, quoziente e resto hanno i segni del C++"};
    const char *const nomi[] = {"firma", "scrive", "dialogo", "divisore-zero", "negativi"};
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, SONDA, nomi, titoli, &errore_sonda))
        return v.fine();
    std::string programma = verifica::nel_lavoro("programma");
    bool procedura_giusta = false;
    if (!errore_sonda.empty()) {
        v.no(nomi[0], titoli[0], "", "void QuozienteResto(int a, int b, int *q, int *r)", errore_sonda,
             "la procedura deve chiamarsi proprio QuozienteResto, con l'intestazione del prototipo");
        v.no(nomi[1], titoli[1], "", "", "", "non provato: prima l'intestazione (vedi sopra)");
    } else {
        procedura_giusta = controlla_procedura(v, verifica::nel_lavoro("sonda"), titoli[0], titoli[1]);
    }

    static const int esempio[][3] = {{17, 5, NESSUNO}};
    static const int zero[][3] = {{17, 0, 5}};
    static const int negativi[][3] = {{17, -5, NESSUNO}, {-17, 5, NESSUNO}};
    dialogo(v, programma, nomi[2], titoli[2], esempio, 1, procedura_giusta);
    dialogo(v, programma, nomi[3], titoli[3], zero, 1, procedura_giusta);
    dialogo(v, programma, nomi[4], titoli[4], negativi, 2, procedura_giusta);
    return v.fine();
}
