// La verifica dell'esercizio 3, la tabella di traccia: confronta ogni casella di
// traccia.txt con l'esecuzione registrata della lezione (chiave.h). Si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "chiave.h"

#include <cctype>
#include <cmath>

using verifica::Controlli;

static const char *const FILE_STUDENTE = "traccia.txt";

// Gli sbagli che i suggerimenti di questa verifica nominano: il nome, che cosa ha fatto
// lo studente (per l'insegnante, --sbagli) e il suggerimento, mai il segno giusto (la
// tabella si impara riempiendola). Il %s e' la colonna, o la riga.
static const verifica::Sbaglio SBAGLI[] = {
    {"senza-file", "manca il file traccia.txt", "manca il file traccia.txt accanto alla verifica"},
    {"senza-intestazione", "in traccia.txt manca la riga d'intestazione della tabella",
     "in traccia.txt manca la riga \"riga eseguita | x | y | ...\" sopra la tabella"},
    {"riga-tolta", "una riga della tabella tolta",
     "in traccia.txt manca la riga \"%s\": scrivi solo fra le |, senza cambiare ne' togliere le righe"},
    {"riga-in-piu", "una riga aggiunta alla tabella",
     "c'e' una riga in piu', %s: le righe sono quelle di traccia.txt, senza aggiungerne"},
    {"caselle-tolte", "una riga con meno caselle",
     "la riga non e' piu' quella di traccia.txt: scrivi solo fra le |, senza toglierne"},
    {"riga-vuota", "una riga ancora tutta da riempire",
     "la riga e' ancora da riempire: che cosa contiene ogni variabile dopo questa riga?"},
    {"casella-vuota", "una casella lasciata vuota",
     "%s: la casella e' vuota. Scrivi che cosa contiene la variabile dopo questa riga: un valore, ? se "
     "esiste ma non ha ancora un valore, - se in quel momento non esiste"},
    {"variabile-che-non-esiste", "un valore per una variabile che in quel momento non esiste",
     "%s: in quel momento la variabile non esiste, perche' le variabili di un sottoprogramma ci sono solo "
     "durante la sua chiamata"},
    {"senza-valore", "un valore per una variabile che esiste ma non ha ancora un valore",
     "%s: a quel punto la variabile esiste, ma nessuno le ha ancora dato un valore"},
    {"indirizzo-sbagliato", "il puntatore q con l'indirizzo di un'altra variabile",
     "%s: q della procedura contiene un indirizzo, si': quello della variabile del chiamante passata nella "
     "chiamata, scritto con & e il suo nome"},
    {"nome-al-posto-dell-indirizzo", "nel puntatore q il nome di una variabile, senza &",
     "%s: hai scritto il nome di una variabile, ma q della procedura contiene il suo indirizzo, e l'indirizzo "
     "si scrive con & davanti al nome, come la legenda della tabella nel README"},
    {"indirizzo-come-numero", "nel puntatore q un valore al posto dell'indirizzo di quoz",
     "%s: q della procedura e' un puntatore: contiene l'indirizzo della variabile del chiamante in cui "
     "scrive, non il valore che ci scrive"},
    {"numero-come-indirizzo", "un indirizzo in una variabile che contiene un numero",
     "%s: questa variabile contiene un numero, non un indirizzo"},
    {"esiste-gia", "una variabile detta inesistente quando esiste",
     "%s: in quel momento la variabile esiste"},
    {"ha-gia-un-valore", "una variabile detta senza valore quando ce l'ha",
     "%s: qui la variabile ha gia' un valore"},
    {"decimali", "il quoziente fra float senza le due cifre decimali giuste",
     "%s: il quoziente di due float ha i decimali: bastano le prime due cifre"},
    {"valore-diverso", "un valore diverso da quello che la variabile ha dopo la riga",
     "%s: il valore non e' quello che la variabile ha dopo questa riga: seguila nella pagina passo passo "
     "(lezione/passo-passo.html)"},
};

static std::string senza_spazi(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Come lo studente puo' scrivere un segno: senza backtick, con il trattino lungo
// (UTF-8) per "non esiste" (NON_ESISTE della chiave), con la virgola per i decimali.
static std::string normale(const std::string &cella)
{
    std::string s;
    for (size_t i = 0; i < cella.size(); i++) {
        if (cella[i] == '`')
            continue;
        if (cella.compare(i, 3, "\xe2\x80\x93") == 0 || cella.compare(i, 3, "\xe2\x80\x94") == 0) {
            s += NON_ESISTE;
            i += 2;
            continue;
        }
        s += cella[i] == ',' ? '.' : cella[i];
    }
    return senza_spazi(s);
}

// Il numero scritto in una casella, se la casella e' un numero e nient'altro.
static bool numero_di(const std::string &s, double *x)
{
    if (s.empty())
        return false;
    char *fine = 0;
    *x = std::strtod(s.c_str(), &fine);
    return fine != 0 && *fine == '\0';
}

// Una risposta giusta: lo stesso segno, o lo stesso numero a meno dell'ultima delle
// due cifre decimali che bastano.
static bool giusta(const std::string &scritto, const std::string &risposta)
{
    double a, b;
    if (numero_di(scritto, &a) && numero_di(risposta, &b))
        return std::fabs(a - b) <= 0.005;
    return scritto == risposta;
}

static bool in_chiave(const std::string &scritto, const std::string &chiave)
{
    size_t p = 0;
    for (;;) {
        size_t q = chiave.find('|', p);
        if (giusta(scritto, chiave.substr(p, q == std::string::npos ? std::string::npos : q - p)))
            return true;
        if (q == std::string::npos)
            return false;
        p = q + 1;
    }
}

// Lo sbaglio di una casella.
static const char *sbaglio_della_casella(const std::string &scritto, const std::string &chiave)
{
    double x, y;
    if (scritto.empty())
        return "casella-vuota";
    if (chiave == NON_ESISTE)
        return "variabile-che-non-esiste";
    if (chiave.find(SENZA_VALORE) != std::string::npos)
        return "senza-valore";
    if (chiave == INDIRIZZO_DI_QUOZ && (scritto[0] == '&' || scritto.compare(0, 2, "0x") == 0))
        return "indirizzo-sbagliato";
    if (chiave == INDIRIZZO_DI_QUOZ &&
        (std::isalpha(static_cast<unsigned char>(scritto[0])) != 0 || scritto[0] == '_'))
        return "nome-al-posto-dell-indirizzo";
    if (chiave == INDIRIZZO_DI_QUOZ)
        return "indirizzo-come-numero";
    if (scritto[0] == '&')
        return "numero-come-indirizzo";
    if (scritto == NON_ESISTE)
        return "esiste-gia";
    if (scritto == SENZA_VALORE)
        return "ha-gia-un-valore";
    if (numero_di(scritto, &x) && numero_di(chiave, &y) && chiave.find('.') != std::string::npos &&
        std::fabs(x - y) < 1)
        return "decimali";
    return "valore-diverso";
}

// Una riga della tabella di traccia.txt: l'etichetta, le caselle, la riga del file.
struct Riga {
    std::string etichetta;
    std::vector<std::string> celle;
    long numero;
};

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, false);
    // Un controllo per riga della chiave.
    std::vector<verifica::Controllo> controlli;
    for (int i = 0; i < N_RIGHE; i++) {
        verifica::Controllo k = {"riga-" + verifica::numero(i + 1),
                                 std::string("la riga \"") + RIGHE[i] + "\""};
        controlli.push_back(k);
    }
    v.elenca(controlli);
    std::string testo;
    std::vector<Riga> tabella;
    std::string problema;
    if (!verifica::leggi_file(FILE_STUDENTE, &testo)) {
        problema = "senza-file";
    } else {
        std::vector<std::string> r = verifica::righe(testo);
        size_t i = 0;
        while (i < r.size() && senza_spazi(r[i]).compare(0, 13, "riga eseguita") != 0)
            i++;
        if (i == r.size())
            problema = "senza-intestazione";
        for (i++; i < r.size(); i++) {
            if (r[i].find('|') == std::string::npos)
                continue;
            Riga k;
            k.numero = static_cast<long>(i) + 1;
            size_t p = 0;
            for (;;) {
                size_t q = r[i].find('|', p);
                k.celle.push_back(r[i].substr(p, q == std::string::npos ? std::string::npos : q - p));
                if (q == std::string::npos)
                    break;
                p = q + 1;
            }
            k.etichetta = senza_spazi(k.celle[0]);
            k.celle.erase(k.celle.begin());
            tabella.push_back(k);
        }
    }
    // Ogni riga attesa si cerca dalla sua etichetta, dopo quella prima: una riga in
    // piu' o una che manca si nomina.
    size_t dopo = 0;
    for (int i = 0; i < N_RIGHE; i++) {
        const std::string &nome = controlli[static_cast<size_t>(i)].nome;
        std::string titolo = controlli[static_cast<size_t>(i)].titolo;
        if (!problema.empty()) {
            v.no(nome, titolo, "", "", "", problema);
            continue;
        }
        size_t t = dopo;
        while (t < tabella.size() && tabella[t].etichetta != RIGHE[i])
            t++;
        if (t == tabella.size()) {
            v.no(nome, titolo, "", "", "", "riga-tolta", RIGHE[i]);
            continue;
        }
        const Riga &k = tabella[t];
        titolo += " (riga " + verifica::numero(k.numero) + " di traccia.txt)";
        if (t > dopo) {
            v.no(nome, titolo, "", "", "", "riga-in-piu",
                 "prima di questa, \"" + tabella[dopo].etichetta + "\" (riga " +
                     verifica::numero(tabella[dopo].numero) + ")");
            dopo = t + 1;
            continue;
        }
        dopo = t + 1;
        if (i == N_RIGHE - 1 && dopo < tabella.size()) {
            v.no(nome, titolo, "", "", "", "riga-in-piu",
                 "dopo l'ultima, \"" + tabella[dopo].etichetta + "\" (riga " +
                     verifica::numero(tabella[dopo].numero) + ")");
            continue;
        }
        if (static_cast<int>(k.celle.size()) < N_COLONNE) {
            v.no(nome, titolo, "", "sei caselle fra |",
                 verifica::numero(static_cast<long>(k.celle.size())) + " caselle", "caselle-tolte");
            continue;
        }
        std::string ottenuto, primo, sbaglio;
        int vuote = 0, sbagliate = 0;
        bool primo_vuota = true;
        for (int j = 0; j < N_COLONNE; j++) {
            std::string s = normale(k.celle[static_cast<size_t>(j)]);
            std::string chiave = CHIAVE[i][j];
            if (in_chiave(s, chiave))
                continue;
            std::string c = COLONNE[j];
            sbagliate++;
            if (s.empty())
                vuote++;
            if (!ottenuto.empty())
                ottenuto += "; ";
            const std::string voce = "colonna " + c + ": ";
            ottenuto += voce + (s.empty() ? std::string("vuota") : s);
            // Prima una casella scritta male, poi una vuota.
            if (primo.empty() || (primo_vuota && !s.empty())) {
                primo = "colonna " + c;
                sbaglio = sbaglio_della_casella(s, chiave);
                primo_vuota = s.empty();
            }
        }
        if (sbagliate == 0)
            v.ok(nome, titolo);
        else if (vuote == N_COLONNE)
            v.no(nome, titolo, "", "", "le caselle sono tutte vuote", "riga-vuota");
        else
            v.no(nome, titolo, "", "",
                 ottenuto + (sbagliate > 1 ? " (" + verifica::numero(sbagliate) + " caselle da rivedere)"
                                           : std::string(" (una casella da rivedere)")),
                 sbaglio, primo);
    }
    return v.fine();
}
