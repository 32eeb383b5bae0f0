// La verifica dell'esercizio 4, da procedura a funzione e ritorno: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;

static const char *const FILE_STUDENTE = "area-perimetro.cpp";

// Gli sbagli che i suggerimenti di questa verifica nominano, per l'insegnante (--sbagli).
static const verifica::Sbaglio SBAGLI[] = {
    {"funzione-come-procedura", "AreaF scritta come procedura, con un parametro puntatore"},
    {"procedura-come-funzione", "PerimetroP scritta come funzione, senza il parametro puntatore"},
    {"per-valore", "PerimetroP con float perimetro, per valore, al posto del puntatore"},
    {"funzione-senza-return", "la sonda si ferma: una funzione che non finisce con return"},
    {"stampa-anche", "il sottoprogramma consegna il valore giusto, ma stampa anche"},
    {"stampa-invece-di-restituire", "AreaF stampa invece di restituire l'area"},
    {"restituisce-zero", "AreaF restituisce 0"},
    {"altro-valore", "il sottoprogramma consegna un altro valore"},
    {"stampa-invece-di-scrivere", "PerimetroP stampa invece di scrivere in *perimetro"},
    {"non-scrive", "PerimetroP non scrive in *perimetro"},
    {"prima-la-funzione", "la riga di AreaF e' sbagliata perche' la funzione lo e'"},
    {"prima-la-procedura", "la riga di PerimetroP e' sbagliata perche' la procedura lo e'"},
    {"calcolo-in-main", "main calcola il valore da se' (o con l'altro sottoprogramma), senza chiamare quello "
                        "della riga"},
    {"senza-chiamata", "main non chiama il sottoprogramma della riga"},
    {"valore-perso", "la funzione chiamata senza assegnare il valore restituito"},
    {"chiamata-fuori-posto", "la chiamata di PerimetroP non arriva prima della sua printf"},
    {"chiamata-tolta", "main non chiama piu' un sottoprogramma che il file chiamava gia'"},
    {"righe-diverse", "le righe stampate non sono quelle delle printf del file"},
};

static std::string nove_cifre(float x)
{
    char b[64];
    std::sprintf(b, "%.9g", static_cast<double>(x));
    return b;
}

static const char *const nomi[] = {"firma-area", "area", "firma-perimetro", "perimetro", "dialogo"};
static const char *const titoli[] = {
    "AreaF e' una funzione: float AreaF(float base, float altezza)",
    "AreaF restituisce l'area, base * altezza",
    "PerimetroP e' una procedura: void PerimetroP(float base, float altezza, float *perimetro)",
    "PerimetroP scrive il perimetro in *perimetro, qualunque valore avesse prima",
    "con 3 e 4.5 il programma stampa l'area e il perimetro due volte"};

static const verifica::Intestazione AREA = {
    "float AreaF(float base, float altezza)",
    "la funzione deve chiamarsi proprio AreaF, con l'intestazione del prototipo",
    {"AreaF(float, float, float *), una procedura", 0, 0},
    {"AreaF e' la funzione: riceve base e altezza e restituisce l'area con return, senza puntatore", 0,
     "l'intestazione deve essere proprio float AreaF(float base, float altezza), come nel prototipo"},
    {"funzione-come-procedura", 0, 0}};
static const verifica::Intestazione PERIMETRO = {
    "void PerimetroP(float base, float altezza, float *perimetro)",
    "la procedura deve chiamarsi proprio PerimetroP, con l'intestazione del prototipo",
    {"PerimetroP(float, float), una funzione", "PerimetroP(float, float, float), per valore", 0},
    {"PerimetroP e' la procedura: void, con un terzo parametro float *perimetro in cui scrivere",
     "con float perimetro la procedura scrive nella sua copia: serve float *perimetro. Vedi \"La procedura per "
     "valore\" in Prova a sbagliare",
     "l'intestazione deve essere proprio void PerimetroP(float base, float altezza, float *perimetro), come nel "
     "prototipo"},
    {"procedura-come-funzione", "per-valore", 0}};

// I controlli delle due routine chiamate da sole: quali sono giuste.
static void controlla_routine(Controlli &v, bool *area_giusta, bool *perimetro_giusta)
{
    *area_giusta = *perimetro_giusta = false;
    Corsa c = v.esegui_sonda("AreaF e PerimetroP, chiamate da sole");
    if (v.interrotta(
            c, nomi[1], titoli[1], "AreaF e PerimetroP chiamate da sole",
            "una funzione che non e' void deve finire con return: vedi \"La funzione senza `return`\" in "
            "Prova a sbagliare",
            "funzione-senza-return")) {
        for (int i = 2; i < 4; i++)
            v.non_provato(nomi[i], titoli[i], "la sonda si e' fermata (vedi sopra)");
        return;
    }
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    size_t dopo_area = 0;
    if (v.intestazione(verifica::firma(c.uscita, "area"), AREA, nomi[0], titoli[0], nomi[1], titoli[1])) {
        dopo_area = verifica_n_casi;
        *area_giusta = true;
        for (int i = 0; i < verifica_n_casi && *area_giusta; i++) {
            float atteso = verifica_casi[i][0] * verifica_casi[i][1];
            std::string input =
                "AreaF(" + nove_cifre(verifica_casi[i][0]) + ", " + nove_cifre(verifica_casi[i][1]) + ")";
            const Chiamata *ki = static_cast<size_t>(i) < k.size() ? &k[static_cast<size_t>(i)] : 0;
            float r =
                ki != 0 && ki->valori.size() == 1 ? static_cast<float>(std::atof(ki->valori[0].c_str())) : -1;
            if (ki != 0 && r == atteso && ki->stampato.empty())
                continue;
            *area_giusta = false;
            std::string ottenuto = ki == 0 ? "nessun valore" : "restituisce " + nove_cifre(r);
            std::string perche = "la funzione restituisce il suo valore con return base * altezza;";
            const char *sbaglio = "altro-valore";
            if (ki != 0 && !ki->stampato.empty() && r == atteso) {
                sbaglio = "stampa-anche";
                ottenuto += ", e stampa \"" + verifica::una_riga(ki->stampato) + "\"";
                perche =
                    "restituisce il valore giusto, ma stampa anche: stampa main, la funzione restituisce "
                    "soltanto";
            } else if (ki != 0 && !ki->stampato.empty()) {
                sbaglio = "stampa-invece-di-restituire";
                ottenuto += ", e stampa \"" + verifica::una_riga(ki->stampato) + "\"";
                perche =
                    "la funzione stampa invece di restituire: il valore va consegnato con return, e lo stampa main";
            } else if (r == 0 && atteso != 0) {
                sbaglio = "restituisce-zero";
                perche =
                    "restituisce 0: la funzione deve restituire l'area, return base * altezza; (come AreaP "
                    "la scrive in *area)";
            }
            v.no(nomi[1], titoli[1], input, "restituisce " + nove_cifre(atteso), ottenuto, perche, sbaglio);
        }
        if (*area_giusta)
            v.ok(nomi[1], titoli[1]);
    }
    if (!v.intestazione(verifica::firma(c.uscita, "perimetro"), PERIMETRO, nomi[2], titoli[2], nomi[3],
                        titoli[3]))
        return;
    for (int i = 0; i < verifica_n_casi; i++) {
        float atteso = 2 * (verifica_casi[i][0] + verifica_casi[i][1]);
        std::string input = "PerimetroP(" + nove_cifre(verifica_casi[i][0]) + ", " +
                            nove_cifre(verifica_casi[i][1]) +
                            ", &p), con p = " + nove_cifre(verifica_casi[i][2]) + " prima";
        size_t j = dopo_area + static_cast<size_t>(i);
        const Chiamata *ki = j < k.size() ? &k[j] : 0;
        float p =
            ki != 0 && ki->valori.size() == 1 ? static_cast<float>(std::atof(ki->valori[0].c_str())) : -1;
        if (ki != 0 && p == atteso && ki->stampato.empty())
            continue;
        std::string ottenuto = ki == 0 ? "nessun valore" : "p = " + nove_cifre(p);
        std::string perche = "la procedura scrive il perimetro in *perimetro = 2 * (base + altezza);";
        const char *sbaglio = "altro-valore";
        if (ki != 0 && !ki->stampato.empty() && p == atteso) {
            sbaglio = "stampa-anche";
            ottenuto += ", e stampa \"" + verifica::una_riga(ki->stampato) + "\"";
            perche =
                "scrive il valore giusto in *perimetro, ma stampa anche: stampa main, la procedura scrive "
                "soltanto";
        } else if (ki != 0 && !ki->stampato.empty()) {
            sbaglio = "stampa-invece-di-scrivere";
            ottenuto += ", e stampa \"" + verifica::una_riga(ki->stampato) + "\"";
            perche =
                "la procedura stampa invece di scrivere in *perimetro: il valore va consegnato, e lo stampa main";
        } else if (p == verifica_casi[i][2]) {
            sbaglio = "non-scrive";
            perche = "p e' rimasto com'era: la procedura deve scrivere *perimetro = 2 * (base + altezza);";
        }
        v.no(nomi[3], titoli[3], input, "p = " + nove_cifre(atteso), ottenuto, perche, sbaglio);
        return;
    }
    v.ok(nomi[3], titoli[3]);
    *perimetro_giusta = true;
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, nomi, titoli, &errore_sonda))
        return v.fine();
    bool area_giusta = false, perimetro_giusta = false;
    if (!errore_sonda.empty()) {
        v.senza_sonda(errore_sonda, AREA, nomi[0], titoli[0], nomi[1], titoli[1]);
        v.senza_sonda(errore_sonda, PERIMETRO, nomi[2], titoli[2], nomi[3], titoli[3]);
    } else {
        controlla_routine(v, &area_giusta, &perimetro_giusta);
    }

    const char *const attese[] = {
        "Area con la PROCEDURA AreaP(): 13.50", "Area con la FUNZIONE AreaF(): 13.50",
        "Perimetro con la FUNZIONE PerimetroF(): 15.00", "Perimetro con la PROCEDURA PerimetroP(): 15.00"};
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "3\n4.5\n", "il dialogo con 3, poi 4.5");
    if (v.interrotta(c, nomi[4], titoli[4], "3, poi 4.5",
                     "il programma deve leggere due numeri e stampare quattro righe"))
        return v.fine();
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    std::vector<std::string> r = verifica::righe(c.uscita);
    // Ogni riga si cerca dalla sua etichetta: una routine che stampa aggiunge righe.
    const char *const chiamate[] = {"AreaP", "AreaF", "PerimetroF", "PerimetroP"};
    for (int i = 0; i < 4; i++) {
        std::string atteso = attese[i], etichetta = atteso.substr(0, atteso.find(": ") + 2), riga;
        for (size_t j = r.size(); j-- > 0 && riga.empty();)
            if (r[j].find(etichetta) != std::string::npos)
                riga = r[j];
        bool giusta = c.stato == 0 && riga.size() >= atteso.size() &&
                      riga.compare(riga.size() - atteso.size(), atteso.size(), atteso) == 0;
        bool chiamata = verifica::chiama(annotate, "main", chiamate[i]);
        if (giusta && chiamata)
            continue;
        std::string perche =
            "le quattro righe sono quelle delle printf del file: cambia solo dove c'e' SCRIVI QUI";
        const char *sbaglio = "righe-diverse";
        bool meno_uno = riga.find(": -1.00") != std::string::npos;
        if (i == 1 && !area_giusta) {
            perche = "la riga stampa cio' che AreaF restituisce: correggi prima la funzione (vedi sopra)";
            sbaglio = "prima-la-funzione";
        } else if (i == 3 && !perimetro_giusta) {
            perche = "la riga stampa cio' che PerimetroP scrive: correggi prima la procedura (vedi sopra)";
            sbaglio = "prima-la-procedura";
        } else if (i == 1 && !chiamata) {
            sbaglio = giusta ? "calcolo-in-main" : "senza-chiamata";
            perche = giusta
                         ? "main non chiama AreaF: l'area della seconda riga la deve restituire la funzione, "
                           "area = AreaF(base, altezza); (non AreaP, e non calcolata in main)"
                         : "main non chiama AreaF: manca area = AreaF(base, altezza); prima della sua printf";
        } else if (i == 3 && !chiamata) {
            sbaglio = giusta ? "calcolo-in-main" : "senza-chiamata";
            perche = giusta
                         ? "main non chiama PerimetroP: il perimetro dell'ultima riga lo deve scrivere la "
                           "procedura, PerimetroP(base, altezza, &perimetro); (non PerimetroF, e non "
                           "calcolato in main)"
                         : "main non chiama PerimetroP: manca PerimetroP(base, altezza, &perimetro); prima "
                           "della sua printf";
        } else if (i == 1 && meno_uno) {
            sbaglio = "valore-perso";
            perche =
                "area e' rimasta -1: il valore restituito arriva in area solo con l'assegnamento, "
                "area = AreaF(base, altezza);. Vedi \"La funzione chiamata senza `quoz =`\" in Prova a sbagliare";
        } else if (i == 3 && meno_uno) {
            sbaglio = "chiamata-fuori-posto";
            perche =
                "perimetro e' rimasto -1: la chiamata PerimetroP(base, altezza, &perimetro); va prima della "
                "printf, con & davanti a perimetro";
        } else if (!chiamata) {
            sbaglio = "chiamata-tolta";
            perche = std::string("main non chiama piu' ") + chiamate[i] +
                     ": le righe del file che non hanno "
                     "SCRIVI QUI restano come sono";
        }
        v.no(nomi[4], titoli[4], "3, poi 4.5", atteso, riga.empty() ? "nessuna riga" : "\"" + riga + "\"",
             perche, sbaglio);
        return v.fine();
    }
    v.ok(nomi[4], titoli[4]);
    return v.fine();
}
