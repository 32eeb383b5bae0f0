// La verifica dell'esercizio 4, da procedura a funzione e ritorno: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::mai_assegnato;
using verifica::nove_cifre;

static const char *const FILE_STUDENTE = "area-perimetro.cpp";

// Gli sbagli che i suggerimenti di questa verifica nominano: il nome, che cosa ha fatto
// lo studente (per l'insegnante, --sbagli) e il suggerimento, mai la riga da scrivere.
static const verifica::Sbaglio SBAGLI[] = {
    {"nome-diverso", "AreaF o PerimetroP non c'e' con il suo nome",
     "la funzione AreaF e la procedura PerimetroP devono chiamarsi proprio cosi', con le intestazioni dei "
     "prototipi che il file aveva"},
    {"funzione-come-procedura", "AreaF scritta come procedura, con un parametro puntatore",
     "AreaF e' la funzione: riceve base e altezza e restituisce l'area con return, senza parametro puntatore. "
     "Vedi \"Restituire\" nella lezione"},
    {"procedura-come-funzione", "PerimetroP scritta come funzione, senza il parametro puntatore",
     "PerimetroP e' la procedura: void, con un terzo parametro puntatore in cui scrivere il perimetro, come "
     "AreaP fa con l'area"},
    {"per-valore", "PerimetroP con float perimetro, per valore, al posto del puntatore",
     "con float perimetro la procedura scrive nella sua copia, che sparisce al ritorno: il terzo parametro "
     "deve essere un puntatore, float *nome. Vedi \"La procedura per valore\" in Prova a sbagliare"},
    {"funzione-senza-return", "la sonda si ferma in AreaF: una funzione che non finisce con return",
     "una funzione che non e' void deve finire con return e il valore da restituire: vedi \"La funzione "
     "senza `return`\" in Prova a sbagliare"},
    {"procedura-si-ferma", "PerimetroP, chiamata da sola, ferma il programma",
     "la procedura, chiamata da sola, ha fermato il programma: deve solo scrivere il perimetro in *perimetro"},
    {"stampa-anche", "il sottoprogramma consegna il valore giusto, ma stampa anche",
     "consegna il valore giusto, ma stampa anche: stampa main, il sottoprogramma consegna soltanto"},
    {"stampa-invece-di-restituire", "AreaF stampa invece di restituire l'area",
     "la funzione stampa invece di restituire: il valore va consegnato con return, e lo stampa main. Vedi "
     "\"Restituire\" nella lezione"},
    {"restituisce-zero", "AreaF restituisce 0",
     "restituisce 0: la funzione deve restituire l'area, base per altezza, come AreaP la scrive in *area"},
    {"valore-mai-assegnato", "un valore che nessuno ha assegnato (una variabile restituita senza valore)",
     "%s non e' un valore calcolato dal programma: e' cio' che restava in memoria, in una variabile usata "
     "prima di averne uno. Guarda l'avviso \"is used uninitialized\" qui sopra"},
    {"altra-area", "AreaF restituisce un altro valore",
     "la funzione deve restituire con return l'area, base per altezza, come AreaP la scrive in *area"},
    {"stampa-invece-di-scrivere", "PerimetroP stampa invece di scrivere in *perimetro",
     "la procedura stampa invece di scrivere in *perimetro: il valore va consegnato, e lo stampa main"},
    {"non-scrive", "PerimetroP non scrive in *perimetro",
     "p e' rimasto com'era: la procedura deve scrivere il perimetro nella variabile a cui punta il suo "
     "parametro, *perimetro, come AreaP fa con *area"},
    {"altro-perimetro", "PerimetroP scrive un altro valore",
     "la procedura deve scrivere in *perimetro il perimetro, due volte la somma di base e altezza, come "
     "PerimetroF lo restituisce"},
    {"prima-la-funzione", "la riga di AreaF e' sbagliata perche' la funzione lo e'",
     "la riga stampa cio' che AreaF restituisce: correggi prima la funzione (vedi sopra)"},
    {"prima-la-procedura", "la riga di PerimetroP e' sbagliata perche' la procedura lo e'",
     "la riga stampa cio' che PerimetroP scrive: correggi prima la procedura (vedi sopra)"},
    {"calcolo-in-main",
     "main calcola il valore da se' (o con l'altro sottoprogramma), senza chiamare "
     "quello della riga",
     "la riga e' giusta, ma main non chiama %s: il valore di questa riga lo deve consegnare quel "
     "sottoprogramma, non l'altro e non un calcolo in main. Come main chiama una procedura e una funzione lo "
     "dice la tabella di \"Per valore e per indirizzo\" nella lezione"},
    {"senza-chiamata", "main non chiama il sottoprogramma della riga",
     "main non chiama %s: manca la sua chiamata prima della sua printf. Come main chiama una procedura e una "
     "funzione lo dice la tabella di \"Per valore e per indirizzo\" nella lezione"},
    {"valore-perso", "la funzione chiamata senza assegnare il valore restituito",
     "area e' rimasta -1: il valore restituito arriva in area solo con l'assegnamento. Vedi \"La funzione "
     "chiamata senza `quoz =`\" in Prova a sbagliare"},
    {"chiamata-fuori-posto", "la chiamata di PerimetroP non arriva prima della sua printf",
     "perimetro e' rimasto -1: la chiamata di PerimetroP va prima della sua printf, con l'indirizzo di "
     "perimetro"},
    {"chiamata-tolta", "main non chiama piu' un sottoprogramma che il file chiamava gia'",
     "main non chiama piu' %s: le righe del file che non hanno SCRIVI QUI restano come sono"},
    {"righe-diverse", "le righe stampate non sono quelle delle printf del file",
     "le quattro righe sono quelle delle printf del file: cambia solo dove c'e' SCRIVI QUI"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)",
     "il programma deve leggere due numeri e stampare quattro righe, e finire con return 0;"},
};

static const verifica::Intestazione AREA = {"float AreaF(float base, float altezza)",
                                            {"AreaF(float, float, float *), una procedura", 0, 0},
                                            {"funzione-come-procedura", 0, 0}};
static const verifica::Intestazione PERIMETRO = {
    "void PerimetroP(float base, float altezza, float *perimetro)",
    {"PerimetroP(float, float), una funzione", "PerimetroP(float, float, float), per valore", 0},
    {"procedura-come-funzione", "per-valore", 0}};

static std::string area_del_caso(int i)
{
    return "AreaF(" + nove_cifre(verifica_casi[i][0]) + ", " + nove_cifre(verifica_casi[i][1]) + ")";
}

static std::string perimetro_del_caso(int i)
{
    return "PerimetroP(" + nove_cifre(verifica_casi[i][0]) + ", " + nove_cifre(verifica_casi[i][1]) +
           ", &p), con p = " + nove_cifre(verifica_casi[i][2]) + " prima";
}

// Uno dei due sottoprogrammi che consegnano un valore, AreaF (area) o PerimetroP, caso
// per caso dalle sue chiamate nella sonda, che cominciano da da: true se in ogni caso
// consegna il valore giusto, senza stampare; se no riferisce il primo caso sbagliato.
static bool controlla_valori(Controlli &v, const verifica::Controllo &controllo, bool area,
                             const std::vector<Chiamata> &chiamate, size_t da)
{
    const std::string detto = area ? "restituisce " : "p = ";
    for (int i = 0; i < verifica_n_casi; i++) {
        float base = verifica_casi[i][0], altezza = verifica_casi[i][1], prima = verifica_casi[i][2];
        float atteso = area ? base * altezza : 2 * (base + altezza);
        size_t j = da + static_cast<size_t>(i);
        if (j >= chiamate.size() || chiamate[j].valori.size() != 1) {
            v.no(controllo.nome, controllo.titolo, area ? area_del_caso(i) : perimetro_del_caso(i),
                 detto + nove_cifre(atteso), "nessun valore", "termina-il-programma");
            return false;
        }
        const Chiamata &ki = chiamate[j];
        float x = static_cast<float>(std::atof(ki.valori[0].c_str()));
        if (x == atteso && ki.stampato.empty())
            continue;
        std::string ottenuto = detto + nove_cifre(x), parola;
        const char *sbaglio = area ? "altra-area" : "altro-perimetro";
        if (!ki.stampato.empty()) {
            ottenuto += ", e stampa \"" + verifica::unite(ki.stampato) + "\"";
            sbaglio = x == atteso ? "stampa-anche"
                      : area      ? "stampa-invece-di-restituire"
                                  : "stampa-invece-di-scrivere";
        } else if (area && x == 0 && atteso != 0) {
            sbaglio = "restituisce-zero";
        } else if (!area && x == prima) {
            sbaglio = "non-scrive";
        } else if (mai_assegnato(x) || v.avvisato("uninitialized")) {
            sbaglio = "valore-mai-assegnato";
            parola = nove_cifre(x);
        }
        v.no(controllo.nome, controllo.titolo, area ? area_del_caso(i) : perimetro_del_caso(i),
             detto + nove_cifre(atteso), ottenuto, sbaglio, parola);
        return false;
    }
    v.ok(controllo.nome, controllo.titolo);
    return true;
}

// La sonda si e' fermata prima di arrivare a PerimetroP: i suoi controlli non si provano.
static void perimetro_non_provato(Controlli &v, const verifica::Controllo controlli[])
{
    for (int i = 2; i < 4; i++)
        v.non_provato(controlli[i].nome, controlli[i].titolo, "la sonda si e' fermata (vedi sopra)");
}

// La sonda si e' fermata chiamando AreaF (il caso di input): lo dice il controllo
// dell'area, e quelli di PerimetroP non si provano.
static void fermata_nell_area(Controlli &v, const verifica::Controllo controlli[], const Corsa &c,
                              const std::string &input)
{
    v.interrotta(c, controlli[1].nome, controlli[1].titolo, input, "funzione-senza-return");
    perimetro_non_provato(v, controlli);
}

// I controlli dei due sottoprogrammi chiamati da soli: quali sono giusti. Una sonda
// che si ferma e' lo sbaglio del sottoprogramma che stava chiamando, dopo la sua
// intestazione, che la sonda aveva gia' detto.
static void controlla_sottoprogrammi(Controlli &v, const std::string &errore_sonda,
                                     const verifica::Controllo controlli[], bool *area_giusta,
                                     bool *perimetro_giusta)
{
    *area_giusta = *perimetro_giusta = false;
    if (!errore_sonda.empty()) {
        v.senza_sonda(errore_sonda, AREA, controlli[0], controlli[1]);
        v.senza_sonda(errore_sonda, PERIMETRO, controlli[2], controlli[3]);
        return;
    }
    Corsa c = v.esegui_sonda("AreaF e PerimetroP, chiamate da sole");
    bool fermata = c.fine != Corsa::FINITA;
    int firma_area = verifica::firma(c.uscita, "area"),
        firma_perimetro = verifica::firma(c.uscita, "perimetro");
    int k = verifica::cominciate(c.uscita);
    if (fermata && (c.fine == Corsa::NON_PROVATA || firma_area < 0)) {
        fermata_nell_area(v, controlli, c, "AreaF e PerimetroP chiamate da sole");
        return;
    }
    std::vector<Chiamata> chiamate = verifica::chiamate(c.uscita);
    int dopo_area = 0;
    if (v.intestazione(firma_area, AREA, controlli[0], controlli[1])) {
        dopo_area = verifica_n_casi;
        if (fermata && firma_perimetro < 0) {
            fermata_nell_area(v, controlli, c, area_del_caso(k > 0 ? k - 1 : 0));
            return;
        }
        *area_giusta = controlla_valori(v, controlli[1], true, chiamate, 0);
    }
    // AreaF ha terminato il programma: la sonda non e' arrivata a PerimetroP.
    if (firma_area >= 0 && firma_perimetro < 0) {
        perimetro_non_provato(v, controlli);
        return;
    }
    if (!v.intestazione(firma_perimetro, PERIMETRO, controlli[2], controlli[3]))
        return;
    if (fermata) {
        v.interrotta(c, controlli[3].nome, controlli[3].titolo,
                     perimetro_del_caso(k - dopo_area > 0 ? k - dopo_area - 1 : 0), "procedura-si-ferma");
        return;
    }
    *perimetro_giusta = controlla_valori(v, controlli[3], false, chiamate, static_cast<size_t>(dopo_area));
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const verifica::Controllo controlli[] = {
        {"firma-area", "AreaF e' una funzione: float AreaF(float base, float altezza)"},
        {"area", "AreaF restituisce l'area, base per altezza"},
        {"firma-perimetro",
         "PerimetroP e' una procedura: void PerimetroP(float base, float altezza, float *perimetro)"},
        {"perimetro", "PerimetroP scrive il perimetro in *perimetro, qualunque valore avesse prima"},
        {"dialogo", "con 3 e 4.5 il programma stampa l'area e il perimetro due volte"}};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, controlli, &errore_sonda))
        return v.fine();
    bool area_giusta, perimetro_giusta;
    controlla_sottoprogrammi(v, errore_sonda, controlli, &area_giusta, &perimetro_giusta);

    const std::string &nome = controlli[4].nome, &titolo = controlli[4].titolo;
    const char *const attese[] = {
        "Area con la PROCEDURA AreaP(): 13.50", "Area con la FUNZIONE AreaF(): 13.50",
        "Perimetro con la FUNZIONE PerimetroF(): 15.00", "Perimetro con la PROCEDURA PerimetroP(): 15.00"};
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "3\n4.5\n", "il dialogo con 3, poi 4.5");
    if (v.interrotta(c, nome, titolo, "3, poi 4.5", "si-ferma"))
        return v.fine();
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    std::vector<std::string> r = verifica::righe(c.uscita);
    // Ogni riga si cerca dalla sua etichetta: un sottoprogramma che stampa aggiunge righe.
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
        std::string ottenuto = riga.empty() ? "nessuna riga" : "\"" + riga + "\"";
        bool meno_uno = riga.find(": -1.00") != std::string::npos;
        bool da_scrivere = i == 1 || i == 3;
        if (i == 1 && !area_giusta)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "prima-la-funzione");
        else if (i == 3 && !perimetro_giusta)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "prima-la-procedura");
        else if (da_scrivere && !chiamata && giusta)
            v.no(nome, titolo, "3, poi 4.5", atteso + ", da " + chiamate[i],
                 ottenuto + ", senza " + chiamate[i], "calcolo-in-main", chiamate[i]);
        else if (da_scrivere && !chiamata)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "senza-chiamata", chiamate[i]);
        else if (i == 1 && meno_uno)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "valore-perso");
        else if (i == 3 && meno_uno)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "chiamata-fuori-posto");
        else if (!chiamata)
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "chiamata-tolta", chiamate[i]);
        else
            v.no(nome, titolo, "3, poi 4.5", atteso, ottenuto, "righe-diverse");
        return v.fine();
    }
    v.ok(nome, titolo);
    return v.fine();
}
