// La verifica dell'esercizio 2, Scambia: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::mai_assegnato;
using verifica::nove_cifre;

static const char *const FILE_STUDENTE = "scambia.cpp";

// Gli sbagli che i suggerimenti di questa verifica nominano: il nome, che cosa ha fatto
// lo studente (per l'insegnante, --sbagli) e il suggerimento, mai la riga da scrivere.
static const verifica::Sbaglio SBAGLI[] = {
    {"nome-diverso", "Scambia non c'e' con il suo nome",
     "la procedura deve chiamarsi proprio Scambia, con l'intestazione del prototipo che il file aveva"},
    {"per-valore", "la procedura per valore, float a e float b al posto dei puntatori",
     "con float a, float b la procedura riceve copie di x e y e scambia le copie, che spariscono al ritorno: i "
     "parametri devono essere puntatori, float *nome, e la chiamata passa gli indirizzi, &nome. Vedi \"La "
     "procedura per valore\" in Prova a sbagliare"},
    {"riferimento", "i parametri per riferimento (float &a) al posto dei puntatori della lezione",
     "float &a e' un riferimento: funziona, ma l'esercizio vuole i puntatori della lezione, float *nome, con "
     "*nome nella procedura e &nome nella chiamata. Vedi \"Per valore e per indirizzo\" nella lezione"},
    {"procedura-si-ferma", "la procedura, chiamata da sola, ferma il programma",
     "la procedura, chiamata da sola, ha fermato il programma: deve solo scambiare *a e *b, senza leggere "
     "input ne' finire il programma"},
    {"stampa-anche", "la procedura scambia, ma stampa anche",
     "lo scambio e' giusto, ma la procedura stampa anche: stampa main, la procedura scambia soltanto"},
    {"stampa-invece-di-scambiare", "la procedura stampa invece di scambiare *a e *b",
     "la procedura stampa invece di scambiare: deve cambiare le variabili a cui puntano a e b, *a e *b, e "
     "stampa main"},
    {"non-scambia", "la procedura scambia i puntatori o delle copie, non *a e *b",
     "le due variabili sono rimaste come erano: la procedura deve scrivere nelle variabili a cui puntano a e "
     "b. Scambiare i puntatori stessi, o delle variabili locali, cambia solo le copie della procedura. Vedi "
     "\"Gli operatori `&` e `*`\" nella lezione"},
    {"senza-appoggio", "lo scambio senza variabile d'appoggio: il primo valore e' perso",
     "tutte e due valgono il vecchio valore della seconda: scrivendo in *a il valore di *b, quello di prima "
     "di *a e' perso prima di passare in *b. Serve una variabile d'appoggio, che tenga il vecchio valore di "
     "*a"},
    {"a-mai-scritto",
     "*a non prende il valore di *b (un puntatore cambiato, o il secondo valore perso prima)",
     "tutte e due valgono il vecchio valore della prima: *a non ha mai preso quello di *b. Se per primo *b "
     "prende il valore di *a, quello di *b e' perso (serve una variabile d'appoggio); cambiare a stesso "
     "cambia la copia del puntatore, non la variabile"},
    {"valore-mai-assegnato", "un valore che nessuno ha assegnato (la variabile d'appoggio senza valore)",
     "%s non e' un valore dato dal programma: e' cio' che restava in memoria, in una variabile usata prima "
     "di averne uno. Guarda l'avviso \"is used uninitialized\" qui sopra, e vedi \"Che cosa succede in "
     "memoria\" nel README"},
    {"altro-scambio", "dopo la chiamata le due variabili hanno altri valori",
     "dopo la chiamata la prima variabile deve avere il valore che aveva la seconda, e la seconda quello che "
     "aveva la prima"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'",
     "il programma stampa cio' che Scambia fa: correggi prima la procedura (vedi sopra)"},
    {"scambio-in-main", "main scambia x e y da se', senza chiamare la procedura",
     "le righe sono giuste, ma main non chiama Scambia: x e y li deve scambiare la procedura, chiamata fra le "
     "due printf con gli indirizzi di x e y. Vedi \"Parametri e argomenti\" nella lezione"},
    {"senza-chiamata", "main non chiama la procedura",
     "main non chiama Scambia: manca la chiamata, con gli indirizzi di x e y, fra le due printf"},
    {"chiamata-fuori-posto", "la chiamata non sta fra le due printf",
     "x e y non sono cambiati fra le due righe: la chiamata di Scambia va fra le due printf"},
    {"righe-diverse", "le due righe stampate non sono quelle delle printf del file",
     "le due righe devono essere proprio quelle delle printf del file, con la chiamata di Scambia fra le due"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)",
     "il programma deve solo stampare le due righe, e finire con return 0;"},
};

static const verifica::Intestazione INTESTAZIONE = {
    "void Scambia(float *a, float *b)", {"Scambia(float, float)", 0, 0}, {"per-valore", "riferimento", 0}};

// Le variabili della sonda hanno nomi loro, non quelli di main.
static std::string u_v(float u, float v)
{
    return "u = " + nove_cifre(u) + ", v = " + nove_cifre(v);
}

static std::string chiamata_del_caso(int i)
{
    return "Scambia(&u, &v), con u = " + nove_cifre(verifica_casi[i][0]) +
           " e v = " + nove_cifre(verifica_casi[i][1]);
}

static bool controlla_procedura(Controlli &v, const std::string &errore_sonda,
                                const verifica::Controllo &firma, const verifica::Controllo &casi)
{
    Corsa c;
    if (!v.sonda_della_procedura(errore_sonda, "Scambia", "procedura-si-ferma", INTESTAZIONE, firma, casi,
                                 chiamata_del_caso, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        float a = verifica_casi[i][0], b = verifica_casi[i][1];
        std::string input = chiamata_del_caso(i);
        if (i >= static_cast<int>(k.size()) || k[static_cast<size_t>(i)].valori.size() != 2) {
            v.no(casi.nome, casi.titolo, input, u_v(b, a), "nessun risultato", "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        float va = static_cast<float>(std::atof(ki.valori[0].c_str())),
              vb = static_cast<float>(std::atof(ki.valori[1].c_str()));
        if (va == b && vb == a && ki.stampato.empty())
            continue;
        std::string ottenuto = u_v(va, vb), parola;
        const char *sbaglio;
        if (!ki.stampato.empty())
            ottenuto += ", e la procedura ha stampato \"" + verifica::unite(ki.stampato) + "\"";
        if (!ki.stampato.empty() && va == b && vb == a)
            sbaglio = "stampa-anche";
        else if (!ki.stampato.empty())
            sbaglio = "stampa-invece-di-scambiare";
        else if (va == a && vb == b)
            sbaglio = "non-scambia";
        else if (va == b && vb == b)
            sbaglio = "senza-appoggio";
        else if (va == a && vb == a)
            sbaglio = "a-mai-scritto";
        else if (mai_assegnato(va) || mai_assegnato(vb) || v.avvisato("uninitialized")) {
            // Il valore che non e' ne' a ne' b viene da una variabile senza valore.
            sbaglio = "valore-mai-assegnato";
            parola = vb != a && vb != b ? "v = " + nove_cifre(vb) : "u = " + nove_cifre(va);
        } else
            sbaglio = "altro-scambio";
        v.no(casi.nome, casi.titolo, input, u_v(b, a), ottenuto, sbaglio, parola);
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
        {"firma", "Scambia ha l'intestazione void Scambia(float *a, float *b)"},
        {"scambia", "Scambia scambia le due variabili del chiamante"},
        {"dialogo", "il programma stampa x e y prima e dopo lo scambio"}};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, controlli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = controlla_procedura(v, errore_sonda, controlli[0], controlli[1]);

    const std::string &nome = controlli[2].nome, &titolo = controlli[2].titolo;
    const std::string prima = "prima: x = 1.50, y = 2.50", dopo = "dopo:  x = 2.50, y = 1.50";
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), "", "il programma");
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    if (!v.interrotta(c, nome, titolo, "nessuno", "si-ferma")) {
        // Le due righe, dove che stiano: dopo puo' venire altro, come una pausa.
        size_t p = c.uscita.find(prima + "\n");
        bool giusto =
            c.stato == 0 && p != std::string::npos && c.uscita.find(dopo + "\n", p) != std::string::npos;
        bool chiamata = verifica::chiama(annotate, "main", "Scambia");
        std::string atteso = prima + " / " + dopo, ottenuto = "\"" + verifica::unite(c.uscita) + "\"";
        if (giusto && chiamata)
            v.ok(nome, titolo);
        else if (!procedura_giusta)
            v.no(nome, titolo, "nessuno", atteso, ottenuto, "prima-la-procedura");
        else if (giusto)
            v.no(nome, titolo, "nessuno", atteso + ", scambiati da Scambia", ottenuto + ", senza Scambia",
                 "scambio-in-main");
        else if (!chiamata)
            v.no(nome, titolo, "nessuno", atteso, ottenuto, "senza-chiamata");
        else if (c.uscita.find("dopo:  x = 1.50, y = 2.50") != std::string::npos)
            v.no(nome, titolo, "nessuno", atteso, ottenuto, "chiamata-fuori-posto");
        else
            v.no(nome, titolo, "nessuno", atteso, ottenuto, "righe-diverse");
    }
    return v.fine();
}
