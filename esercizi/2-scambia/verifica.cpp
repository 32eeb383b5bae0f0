// La verifica dell'esercizio 2, Scambia: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;

static const char *const FILE_STUDENTE = "scambia.cpp";

// Gli sbagli che i suggerimenti di questa verifica nominano, per l'insegnante (--sbagli).
static const verifica::Sbaglio SBAGLI[] = {
    {"per-valore", "la procedura per valore, float a e float b al posto dei puntatori"},
    {"riferimento", "i parametri per riferimento (float &a) al posto dei puntatori della lezione"},
    {"stampa-anche", "la procedura scambia, ma stampa anche"},
    {"stampa-invece-di-scambiare", "la procedura stampa invece di scambiare *a e *b"},
    {"non-scambia", "la procedura scambia i puntatori o delle copie, non *a e *b"},
    {"senza-appoggio", "lo scambio senza variabile d'appoggio: *a = *b; cancella x"},
    {"a-mai-scritto", "*a non prende il valore di y (un puntatore cambiato, o *b = *a; prima)"},
    {"altro-scambio", "dopo la chiamata x e y hanno altri valori"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'"},
    {"scambio-in-main", "main scambia x e y da se', senza chiamare la procedura"},
    {"senza-chiamata", "main non chiama la procedura"},
    {"chiamata-fuori-posto", "la chiamata non sta fra le due printf"},
    {"righe-diverse", "le due righe stampate non sono quelle delle printf del file"},
};

static std::string nove_cifre(double x)
{
    char b[64];
    std::sprintf(b, "%.9g", x);
    return b;
}

static std::string x_y(double x, double y)
{
    return "x = " + nove_cifre(x) + ", y = " + nove_cifre(y);
}

static const verifica::Intestazione INTESTAZIONE = {
    "void Scambia(float *a, float *b)",
    "la procedura deve chiamarsi proprio Scambia, con l'intestazione del prototipo",
    {"Scambia(float, float)", 0, 0},
    {"con float a, float b la procedura riceve copie di x e y e scambia le copie, che spariscono al ritorno: "
     "servono float *a, float *b, e nella chiamata &x, &y. Vedi \"La procedura per valore\" in Prova a sbagliare",
     "float &a e' un riferimento: funziona, ma l'esercizio vuole i puntatori della lezione, float *a, con *a "
     "nella procedura e &x nella chiamata",
     "l'intestazione deve essere proprio void Scambia(float *a, float *b), come nel prototipo"},
    {"per-valore", "riferimento", 0}};

static bool controlla_procedura(Controlli &v, const char *titolo_firma, const char *titolo)
{
    Corsa c;
    if (!v.sonda_della_procedura("Scambia", "la procedura deve solo scambiare *a e *b, senza leggere input",
                                 INTESTAZIONE, "firma", titolo_firma, "scambia", titolo, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        double a = static_cast<double>(verifica_casi[i][0]), b = static_cast<double>(verifica_casi[i][1]);
        std::string input = "Scambia(&x, &y), con x = " + nove_cifre(a) + " e y = " + nove_cifre(b);
        if (i >= static_cast<int>(k.size()) || k[static_cast<size_t>(i)].valori.size() != 2) {
            v.no("scambia", titolo, input, x_y(b, a), "nessun risultato", verifica::SENZA_RISULTATI,
                 "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        double va = std::atof(ki.valori[0].c_str()), vb = std::atof(ki.valori[1].c_str());
        if (va == b && vb == a && ki.stampato.empty())
            continue;
        std::string ottenuto = x_y(va, vb), perche, sbaglio;
        if (!ki.stampato.empty() && va == b && vb == a) {
            sbaglio = "stampa-anche";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche =
                "lo scambio e' giusto, ma la procedura stampa anche: stampa main, la procedura scambia soltanto";
        } else if (!ki.stampato.empty()) {
            sbaglio = "stampa-invece-di-scambiare";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche = "la procedura stampa invece di scambiare: deve cambiare *a e *b, e stampa main";
        } else if (va == a && vb == b) {
            sbaglio = "non-scambia";
            perche =
                "x e y sono rimasti come erano: la procedura deve scrivere in *a e *b. Scambiare i puntatori "
                "(a = b) o delle variabili locali cambia solo le copie della procedura";
        } else if (va == b && vb == b) {
            sbaglio = "senza-appoggio";
            perche =
                "tutte e due valgono il vecchio y: *a = *b; ha cancellato il valore di x prima che passasse "
                "in *b. Serve una variabile d'appoggio: float t = *a; *a = *b; *b = t;";
        } else if (va == a && vb == a) {
            sbaglio = "a-mai-scritto";
            perche =
                "tutte e due valgono il vecchio x: *a non ha mai preso il valore di y. Se prima c'e' *b = *a;, "
                "ha cancellato y (serve una variabile d'appoggio, float t = *a;); a = b; cambia la copia del "
                "puntatore, non x: serve *a = *b;";
        } else {
            sbaglio = "altro-scambio";
            perche =
                "dopo la chiamata x deve avere il valore di y e y quello di x: float t = *a; *a = *b; *b = t;";
        }
        v.no("scambia", titolo, input, x_y(b, a), ottenuto, perche, sbaglio);
        return false;
    }
    v.ok("scambia", titolo);
    return true;
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const char *const titoli[] = {"Scambia ha l'intestazione void Scambia(float *a, float *b)",
                                  "Scambia scambia le due variabili del chiamante",
                                  "il programma stampa x e y prima e dopo lo scambio"};
    const char *const nomi[] = {"firma", "scambia", "dialogo"};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, nomi, titoli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = false;
    if (!errore_sonda.empty())
        v.senza_sonda(errore_sonda, INTESTAZIONE, nomi[0], titoli[0], nomi[1], titoli[1]);
    else
        procedura_giusta = controlla_procedura(v, titoli[0], titoli[1]);

    const std::string prima = "prima: x = 1.50, y = 2.50", dopo = "dopo:  x = 2.50, y = 1.50";
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "", "il programma");
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    if (!v.interrotta(c, nomi[2], titoli[2], "nessuno", "il programma deve solo stampare le due righe")) {
        // Le due righe, dove che stiano: dopo puo' venire altro, come una pausa.
        size_t p = c.uscita.find(prima + "\n");
        bool giusto =
            c.stato == 0 && p != std::string::npos && c.uscita.find(dopo + "\n", p) != std::string::npos;
        bool chiamata = verifica::chiama(annotate, "main", "Scambia");
        if (giusto && chiamata) {
            v.ok(nomi[2], titoli[2]);
        } else {
            std::string perche, sbaglio;
            if (!procedura_giusta) {
                perche = "il programma stampa cio' che Scambia fa: correggi prima la procedura (vedi sopra)";
                sbaglio = "prima-la-procedura";
            } else if (giusto) {
                perche =
                    "main non chiama Scambia: x e y li deve scambiare la procedura, con Scambia(&x, &y); "
                    "fra le due printf";
                sbaglio = "scambio-in-main";
            } else if (!chiamata) {
                perche = "main non chiama Scambia: manca la chiamata Scambia(&x, &y); fra le due printf";
                sbaglio = "senza-chiamata";
            } else if (c.uscita.find("dopo:  x = 1.50, y = 2.50") != std::string::npos) {
                perche = "x e y non sono cambiati: la chiamata Scambia(&x, &y); va fra le due printf";
                sbaglio = "chiamata-fuori-posto";
            } else {
                perche = "le due righe devono essere proprio quelle delle printf del file, con la chiamata "
                         "Scambia(&x, &y); fra le due";
                sbaglio = "righe-diverse";
            }
            v.no(nomi[2], titoli[2], "nessuno", prima + " / " + dopo,
                 "\"" + verifica::una_riga(c.uscita) + "\"", perche, sbaglio);
        }
    }
    return v.fine();
}
