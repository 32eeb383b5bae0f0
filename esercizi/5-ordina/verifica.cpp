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

// Gli sbagli che i suggerimenti di questa verifica nominano: il nome, che cosa ha fatto
// lo studente (per l'insegnante, --sbagli) e il suggerimento, mai la riga da scrivere.
static const verifica::Sbaglio SBAGLI[] = {
    {"nome-diverso", "Ordina non c'e' con il suo nome",
     "la procedura deve chiamarsi proprio Ordina, con l'intestazione del prototipo che il file aveva"},
    {"per-valore", "la procedura per valore, int a, int b, int c al posto dei puntatori",
     "con int a, int b, int c la procedura ordina le sue copie, che spariscono al ritorno: i parametri devono "
     "essere puntatori, int *nome. Vedi \"La procedura per valore\" in Prova a sbagliare"},
    {"riferimento", "i parametri per riferimento (int &a) al posto dei puntatori della lezione",
     "int &a e' un riferimento: l'esercizio vuole i puntatori della lezione, int *nome. Vedi \"Per valore e "
     "per indirizzo\" nella lezione"},
    {"procedura-si-ferma", "la procedura, chiamata da sola, ferma il programma",
     "la procedura, chiamata da sola, ha fermato il programma: deve solo confrontare e scambiare *a, *b e *c"},
    {"stampa-anche", "la procedura mette in ordine, ma stampa anche",
     "l'ordine e' giusto, ma la procedura stampa anche: stampa main, la procedura mette in ordine soltanto"},
    {"stampa-invece-di-ordinare", "la procedura stampa invece di mettere in ordine *a, *b e *c",
     "la procedura stampa invece di mettere in ordine le variabili: stampa main"},
    {"non-ordina", "le tre variabili restano come erano",
     "le variabili sono rimaste come erano: Ordina le deve far scambiare da Scambia, a cui passa i suoi "
     "parametri cosi' come sono, perche' sono gia' indirizzi, e i confronti sono fra i valori, *nome, non fra "
     "gli indirizzi. Vedi \"Gli operatori `&` e `*`\" nella lezione"},
    {"confronto-dei-puntatori", "Ordina confronta i puntatori (a > b) invece dei valori (*a > *b)",
     "le variabili si spostano sempre allo stesso modo, qualunque valore abbiano: Ordina confronta i "
     "puntatori, cioe' gli indirizzi delle variabili, non i valori a cui puntano, *nome. Vedi \"Gli operatori "
     "`&` e `*`\" nella lezione"},
    {"decrescente", "le tre variabili in ordine decrescente (il confronto rovesciato)",
     "sono in ordine decrescente: due variabili si scambiano quando la prima e' piu' grande della seconda"},
    {"valori-persi", "i valori cambiano, non solo d'ordine (uno scambio a mano sbagliato)",
     "i valori sono cambiati, non solo d'ordine: per spostarli si usa Scambia, che non ne perde nessuno"},
    {"ordine-sbagliato", "i valori sono quelli, ma non in ordine",
     "i valori sono quelli, ma non in ordine: bastano tre confronti, il primo con il secondo, il secondo con "
     "il terzo, poi di nuovo il primo con il secondo, ognuno con il suo scambio"},
    {"senza-scambia", "Ordina scambia da se', senza chiamare Scambia",
     "l'ordine e' giusto, ma l'esercizio vuole gli scambi fatti da Scambia, chiamata dentro Ordina con i "
     "parametri cosi' come sono, che sono gia' indirizzi"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'",
     "il programma stampa cio' che Ordina fa: correggi prima la procedura (vedi sopra)"},
    {"ordina-in-main", "main mette in ordine da se', senza chiamare Ordina",
     "la riga e' giusta, ma main non chiama Ordina: x, y e z li deve mettere in ordine la procedura, chiamata "
     "con i loro indirizzi; mettere in ordine a mano in main non e' l'esercizio"},
    {"senza-chiamata", "main non chiama Ordina",
     "main non chiama Ordina: manca la chiamata, con gli indirizzi di x, y e z, fra la scanf e la printf"},
    {"chiamata-fuori-posto", "la chiamata non sta fra la scanf e la printf",
     "x, y e z non sono cambiati: la chiamata di Ordina va dopo la scanf e prima della printf"},
    {"argomenti-in-altro-ordine", "nella chiamata di main gli indirizzi in un altro ordine",
     "i numeri stampati sono quelli, ma non in ordine: Ordina mette in ordine le variabili nell'ordine in cui "
     "le riceve, e ogni argomento va al parametro nella stessa posizione. Vedi \"Parametri e argomenti\" "
     "nella lezione"},
    {"righe-diverse", "la riga stampata non e' quella della printf del file",
     "la riga e' quella della printf del file, In ordine: e i tre numeri, con la chiamata di Ordina prima"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)",
     "il programma deve leggere tre numeri e stampare una riga, e finire con return 0;"},
};

static const verifica::Intestazione INTESTAZIONE = {
    "void Ordina(int *a, int *b, int *c)", {"Ordina(int, int, int)", 0, 0}, {"per-valore", "riferimento", 0}};

static std::string tre(long a, long b, long c)
{
    return numero(a) + " " + numero(b) + " " + numero(c);
}

// Le variabili della sonda hanno nomi loro, non quelli di main.
static std::string chiamata_del_caso(int i)
{
    return "Ordina(&u, &v, &w), con u, v, w = " +
           tre(verifica_casi[i][0], verifica_casi[i][1], verifica_casi[i][2]);
}

// Dove va ogni variabile in un caso di valori diversi: -1 se non si capisce.
static int spostamento(const int *prima, const int *dopo)
{
    int s = 0;
    for (int j = 0; j < 3; j++) {
        int da = -1;
        for (int k = 0; k < 3; k++)
            if (prima[k] == dopo[j])
                da = k;
        if (da < 0 || prima[0] == prima[1] || prima[1] == prima[2] || prima[0] == prima[2])
            return -1;
        s = s * 3 + da;
    }
    return s;
}

// Se in ogni caso di valori diversi le variabili si spostano nello stesso modo, e non
// restano ferme: l'ordine non dipende dai valori.
static bool sempre_uguale(const std::vector<Chiamata> &k)
{
    int visto = -1;
    for (size_t i = 0; i < k.size() && i < static_cast<size_t>(verifica_n_casi); i++) {
        if (k[i].valori.size() != 3)
            return false;
        int dopo[3];
        for (int j = 0; j < 3; j++)
            dopo[j] = std::atoi(k[i].valori[static_cast<size_t>(j)].c_str());
        int s = spostamento(verifica_casi[i], dopo);
        if (s < 0)
            continue;
        if (visto >= 0 && s != visto)
            return false;
        visto = s;
    }
    return visto >= 0 && visto != 0 * 9 + 1 * 3 + 2;
}

static bool controlla_procedura(Controlli &v, const std::string &errore_sonda,
                                const verifica::Controllo &firma, const verifica::Controllo &casi)
{
    Corsa c;
    if (!v.sonda_della_procedura(errore_sonda, "Ordina", "procedura-si-ferma", INTESTAZIONE, firma, casi,
                                 chiamata_del_caso, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        int s[3] = {verifica_casi[i][0], verifica_casi[i][1], verifica_casi[i][2]};
        std::string input = chiamata_del_caso(i);
        std::sort(s, s + 3);
        std::string atteso = "u, v, w = " + tre(s[0], s[1], s[2]);
        if (static_cast<size_t>(i) >= k.size() || k[static_cast<size_t>(i)].valori.size() != 3) {
            v.no(casi.nome, casi.titolo, input, atteso, "nessun risultato", "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        int o[3];
        for (int j = 0; j < 3; j++)
            o[j] = std::atoi(ki.valori[static_cast<size_t>(j)].c_str());
        if (o[0] == s[0] && o[1] == s[1] && o[2] == s[2] && ki.stampato.empty())
            continue;
        bool giusti = o[0] == s[0] && o[1] == s[1] && o[2] == s[2];
        std::string ottenuto = "u, v, w = " + tre(o[0], o[1], o[2]);
        int p[3] = {o[0], o[1], o[2]};
        std::sort(p, p + 3);
        const char *sbaglio;
        if (!ki.stampato.empty())
            ottenuto += ", e la procedura ha stampato \"" + verifica::unite(ki.stampato) + "\"";
        if (!ki.stampato.empty() && giusti)
            sbaglio = "stampa-anche";
        else if (!ki.stampato.empty())
            sbaglio = "stampa-invece-di-ordinare";
        else if (o[0] == verifica_casi[i][0] && o[1] == verifica_casi[i][1] && o[2] == verifica_casi[i][2])
            sbaglio = "non-ordina";
        else if (sempre_uguale(k))
            sbaglio = "confronto-dei-puntatori";
        else if (o[0] == s[2] && o[1] == s[1] && o[2] == s[0] && s[0] != s[2])
            sbaglio = "decrescente";
        else if (p[0] != s[0] || p[1] != s[1] || p[2] != s[2])
            sbaglio = "valori-persi";
        else
            sbaglio = "ordine-sbagliato";
        v.no(casi.nome, casi.titolo, input, atteso, ottenuto, sbaglio);
        return false;
    }
    std::string cu = c.uscita;
    if (!verifica::chiama(verifica::separa(&cu), "Ordina", "Scambia")) {
        v.no(casi.nome, casi.titolo, "", "Ordina che chiama Scambia", "Ordina scambia da se'",
             "senza-scambia");
        return false;
    }
    v.ok(casi.nome, casi.titolo);
    return true;
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const verifica::Controllo controlli[] = {
        {"firma", "Ordina ha l'intestazione void Ordina(int *a, int *b, int *c)"},
        {"ordina", "Ordina mette in ordine le tre variabili del chiamante, in ogni ordine di partenza"},
        {"dialogo", "con 3 1 2 il programma stampa In ordine: 1 2 3"}};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, controlli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = controlla_procedura(v, errore_sonda, controlli[0], controlli[1]);

    const std::string &nome = controlli[2].nome, &titolo = controlli[2].titolo;
    const std::string atteso = "In ordine: 1 2 3";
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "3 1 2\n", "il dialogo con 3 1 2");
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    if (!v.interrotta(c, nome, titolo, "3 1 2", "si-ferma")) {
        std::string ultima;
        bool giusto = verifica::riga_del_risultato(c.uscita, atteso, "In ordine:", &ultima) && c.stato == 0;
        bool chiamata = verifica::chiama(annotate, "main", "Ordina");
        std::string ottenuto = ultima.empty() ? "nessuna riga" : "\"" + ultima + "\"";
        bool altro_ordine = false;
        const char *const permutazioni[] = {"In ordine: 1 3 2", "In ordine: 2 1 3", "In ordine: 2 3 1",
                                            "In ordine: 3 2 1"};
        for (int i = 0; i < 4; i++)
            altro_ordine = altro_ordine || ultima.find(permutazioni[i]) != std::string::npos;
        if (giusto && chiamata)
            v.ok(nome, titolo);
        else if (!procedura_giusta)
            v.no(nome, titolo, "3 1 2", atteso, ottenuto, "prima-la-procedura");
        else if (giusto)
            v.no(nome, titolo, "3 1 2", atteso + ", messi in ordine da Ordina", ottenuto + ", senza Ordina",
                 "ordina-in-main");
        else if (!chiamata)
            v.no(nome, titolo, "3 1 2", atteso, ottenuto, "senza-chiamata");
        else if (ultima.find("In ordine: 3 1 2") != std::string::npos)
            v.no(nome, titolo, "3 1 2", atteso, ottenuto, "chiamata-fuori-posto");
        else if (altro_ordine)
            v.no(nome, titolo, "3 1 2", atteso, ottenuto, "argomenti-in-altro-ordine");
        else
            v.no(nome, titolo, "3 1 2", atteso, ottenuto, "righe-diverse");
    }
    return v.fine();
}
