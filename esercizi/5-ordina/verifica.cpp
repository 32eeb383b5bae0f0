// La verifica dell'esercizio 5, Ordina: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

#include <algorithm>

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::numero;

static const char *const FILE_STUDENTE = "ordina.cpp";

// Gli sbagli che i suggerimenti di questa verifica nominano, per l'insegnante (--sbagli).
static const verifica::Sbaglio SBAGLI[] = {
    {"per-valore", "la procedura per valore, int a, int b, int c al posto dei puntatori"},
    {"riferimento", "i parametri per riferimento (int &a) al posto dei puntatori della lezione"},
    {"stampa-anche", "la procedura mette in ordine, ma stampa anche"},
    {"stampa-invece-di-ordinare", "la procedura stampa invece di mettere in ordine *a, *b e *c"},
    {"non-ordina", "le tre variabili restano come erano"},
    {"decrescente", "le tre variabili in ordine decrescente (il confronto rovesciato)"},
    {"valori-persi", "i valori cambiano, non solo d'ordine (uno scambio a mano sbagliato)"},
    {"ordine-sbagliato", "i valori sono quelli, ma non in ordine"},
    {"senza-scambia", "Ordina scambia da se', senza chiamare Scambia"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'"},
    {"ordina-in-main", "main mette in ordine da se', senza chiamare Ordina"},
    {"senza-chiamata", "main non chiama Ordina"},
    {"chiamata-fuori-posto", "la chiamata non sta fra la scanf e la printf"},
    {"righe-diverse", "la riga stampata non e' quella della printf del file"},
};

static std::string tre(long a, long b, long c)
{
    return numero(a) + " " + numero(b) + " " + numero(c);
}

static const verifica::Intestazione INTESTAZIONE = {
    "void Ordina(int *a, int *b, int *c)",
    "la procedura deve chiamarsi proprio Ordina, con l'intestazione del prototipo",
    {"Ordina(int, int, int)", 0, 0},
    {"con int a, int b, int c la procedura ordina le sue copie, che spariscono al ritorno: servono int *a, int *b, "
     "int *c. Vedi \"La procedura per valore\" in Prova a sbagliare",
     "int &a e' un riferimento: l'esercizio vuole i puntatori della lezione, int *a",
     "l'intestazione deve essere proprio void Ordina(int *a, int *b, int *c), come nel prototipo"},
    {"per-valore", "riferimento", 0}};

static bool controlla_procedura(Controlli &v, const char *titolo_firma, const char *titolo)
{
    Corsa c;
    if (!v.sonda_della_procedura("Ordina", "la procedura deve solo confrontare e scambiare *a, *b e *c",
                                 INTESTAZIONE, "firma", titolo_firma, "ordina", titolo, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        int s[3] = {verifica_casi[i][0], verifica_casi[i][1], verifica_casi[i][2]};
        std::string input = "Ordina(&x, &y, &z), con x, y, z = " + tre(s[0], s[1], s[2]);
        std::sort(s, s + 3);
        std::string atteso = "x, y, z = " + tre(s[0], s[1], s[2]);
        if (static_cast<size_t>(i) >= k.size() || k[static_cast<size_t>(i)].valori.size() != 3) {
            v.no("ordina", titolo, input, atteso, "nessun risultato", verifica::SENZA_RISULTATI,
                 "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        int o[3];
        for (int j = 0; j < 3; j++)
            o[j] = std::atoi(ki.valori[static_cast<size_t>(j)].c_str());
        if (o[0] == s[0] && o[1] == s[1] && o[2] == s[2] && ki.stampato.empty())
            continue;
        bool giusti = o[0] == s[0] && o[1] == s[1] && o[2] == s[2];
        std::string ottenuto = "x, y, z = " + tre(o[0], o[1], o[2]), perche, sbaglio;
        int p[3] = {o[0], o[1], o[2]};
        std::sort(p, p + 3);
        if (!ki.stampato.empty() && giusti) {
            sbaglio = "stampa-anche";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche = "l'ordine e' giusto, ma la procedura stampa anche: stampa main, la procedura mette in "
                     "ordine soltanto";
        } else if (!ki.stampato.empty()) {
            sbaglio = "stampa-invece-di-ordinare";
            ottenuto += ", e la procedura ha stampato \"" + verifica::una_riga(ki.stampato) + "\"";
            perche = "la procedura stampa invece di mettere in ordine le variabili: stampa main";
        } else if (o[0] == verifica_casi[i][0] && o[1] == verifica_casi[i][1] &&
                   o[2] == verifica_casi[i][2]) {
            sbaglio = "non-ordina";
            perche =
                "le variabili sono rimaste come erano: si scambiano con Scambia(a, b), dove a e b sono gia' "
                "gli indirizzi; e si confrontano i valori, *a > *b, non i puntatori a > b";
        } else if (o[0] == s[2] && o[1] == s[1] && o[2] == s[0] && s[0] != s[2]) {
            sbaglio = "decrescente";
            perche = "sono in ordine decrescente: si scambiano quando il primo e' piu' grande, if (*a > *b)";
        } else if (p[0] != s[0] || p[1] != s[1] || p[2] != s[2]) {
            sbaglio = "valori-persi";
            perche =
                "i valori sono cambiati, non solo d'ordine: per spostarli si usa Scambia, che non ne perde "
                "nessuno";
        } else {
            sbaglio = "ordine-sbagliato";
            perche =
                "i valori sono quelli, ma non in ordine: confronta i valori (*a > *b, non a > b) e bastano tre "
                "confronti, a con b, b con c, poi di nuovo a con b";
        }
        v.no("ordina", titolo, input, atteso, ottenuto, perche, sbaglio);
        return false;
    }
    std::string cu = c.uscita;
    if (!verifica::chiama(verifica::separa(&cu), "Ordina", "Scambia")) {
        v.no("ordina", titolo, "", "Ordina che chiama Scambia", "Ordina scambia da se'",
             "l'ordine e' giusto, ma l'esercizio vuole gli scambi fatti da Scambia: dentro Ordina, "
             "Scambia(a, b); dove a e b sono gia' gli indirizzi",
             "senza-scambia");
        return false;
    }
    v.ok("ordina", titolo);
    return true;
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const char *const titoli[] = {
        "Ordina ha l'intestazione void Ordina(int *a, int *b, int *c)",
        "Ordina mette in ordine le tre variabili del chiamante, in ogni ordine di partenza",
        "con 3 1 2 il programma stampa In ordine: 1 2 3"};
    const char *const nomi[] = {"firma", "ordina", "dialogo"};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, nomi, titoli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = false;
    if (!errore_sonda.empty())
        v.senza_sonda(errore_sonda, INTESTAZIONE, nomi[0], titoli[0], nomi[1], titoli[1]);
    else
        procedura_giusta = controlla_procedura(v, titoli[0], titoli[1]);

    const std::string atteso = "In ordine: 1 2 3";
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "3 1 2\n", "il dialogo con 3 1 2");
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    if (!v.interrotta(c, nomi[2], titoli[2], "3 1 2",
                      "il programma deve leggere tre numeri e stampare una riga")) {
        std::string ultima;
        bool giusto = verifica::riga_del_risultato(c.uscita, atteso, "In ordine:", &ultima) && c.stato == 0;
        bool chiamata = verifica::chiama(annotate, "main", "Ordina");
        if (giusto && chiamata) {
            v.ok(nomi[2], titoli[2]);
        } else {
            const char *sbaglio = !procedura_giusta ? "prima-la-procedura"
                                  : giusto          ? "ordina-in-main"
                                  : !chiamata       ? "senza-chiamata"
                                  : ultima.find("In ordine: 3 1 2") != std::string::npos
                                      ? "chiamata-fuori-posto"
                                      : "righe-diverse";
            std::string perche =
                !procedura_giusta
                    ? "il programma stampa cio' che Ordina fa: correggi prima la procedura (vedi sopra)"
                : giusto ? "main non chiama Ordina: x, y e z li deve mettere in ordine la procedura, con "
                           "Ordina(&x, &y, &z); mettere in ordine a mano in main non e' l'esercizio"
                : !chiamata
                    ? "main non chiama Ordina: manca la chiamata Ordina(&x, &y, &z); prima della printf"
                : ultima.find("In ordine: 3 1 2") != std::string::npos
                    ? "x, y e z non sono cambiati: la chiamata Ordina(&x, &y, &z); va prima della printf"
                    : "la chiamata passa gli indirizzi di x, y e z, Ordina(&x, &y, &z);, dopo la scanf e prima "
                      "della printf";
            v.no(nomi[2], titoli[2], "3 1 2", atteso, ultima.empty() ? "nessuna riga" : "\"" + ultima + "\"",
                 perche, sbaglio);
        }
    }
    return v.fine();
}
