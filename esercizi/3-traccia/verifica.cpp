// La verifica dell'esercizio 3, la tabella di traccia: confronta ogni casella di
// traccia.txt con la corsa registrata della lezione (chiave.h). Si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "chiave.h"

#include <cmath>

using verifica::Controlli;

static const char *const FILE_STUDENTE = "traccia.txt";

static std::string senza_spazi(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Come lo studente puo' scrivere un segno: senza backtick, con il trattino lungo
// (UTF-8) per "non esiste", con la virgola per i decimali.
static std::string normale(const std::string &cella)
{
    std::string s;
    for (size_t i = 0; i < cella.size(); i++) {
        if (cella[i] == '`')
            continue;
        if (cella.compare(i, 3, "\xe2\x80\x93") == 0 || cella.compare(i, 3, "\xe2\x80\x94") == 0) {
            s += '-';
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

// Il perche' di una casella sbagliata: che cosa vuol dire il segno giusto.
static std::string perche(const std::string &scritto, const std::string &chiave, const std::string &colonna)
{
    double x;
    if (scritto.empty())
        return "la casella e' vuota";
    if (chiave == "-")
        return "in quel momento " + colonna +
               " non esiste: le variabili di una routine ci sono solo durante la sua chiamata (scrivi -)";
    if (chiave.find('?') != std::string::npos)
        return colonna + " esiste, ma nessuno le ha ancora dato un valore (scrivi ?)";
    if (chiave == "&quoz")
        return "q della procedura e' un puntatore: contiene l'indirizzo di quoz (scrivi &quoz), non il quoziente";
    if (scritto == "&quoz")
        return "questa q e' quella della funzione, un float: contiene un numero, non un indirizzo";
    if (scritto == "-" || scritto == "?")
        return colonna + " qui ha un valore";
    if (numero_di(scritto, &x) && numero_di(chiave, &x) && chiave.find('.') != std::string::npos)
        return "il quoziente di due float ha i decimali: bastano le prime due cifre";
    return "segui la riga nella pagina passo passo (lezione/passo-passo.html)";
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file);
    std::string titoli[N_RIGHE];
    std::string nomi[N_RIGHE];
    for (int i = 0; i < N_RIGHE; i++) {
        titoli[i] = "riga " + verifica::numero(i + 1) + ", " + RIGHE[i];
        nomi[i] = "riga-" + verifica::numero(i + 1);
    }
    std::string testo;
    typedef std::vector<std::string> Celle; // senza >> di seguito, che il C++98 non legge
    std::vector<Celle> tabella;
    std::string problema;
    if (!verifica::leggi_file(FILE_STUDENTE, &testo)) {
        problema = "manca il file traccia.txt accanto alla verifica";
    } else {
        std::vector<std::string> r = verifica::righe(testo);
        size_t i = 0;
        while (i < r.size() && senza_spazi(r[i]).compare(0, 13, "riga eseguita") != 0)
            i++;
        if (i == r.size())
            problema = "in traccia.txt manca la riga \"riga eseguita | x | y | ...\" sopra la tabella";
        for (i++; i < r.size(); i++) {
            if (r[i].find('|') == std::string::npos)
                continue;
            std::vector<std::string> celle;
            size_t p = 0;
            for (;;) {
                size_t q = r[i].find('|', p);
                celle.push_back(r[i].substr(p, q == std::string::npos ? std::string::npos : q - p));
                if (q == std::string::npos)
                    break;
                p = q + 1;
            }
            tabella.push_back(celle);
        }
        if (problema.empty() && static_cast<int>(tabella.size()) != N_RIGHE)
            problema = "la tabella di traccia.txt ha " + verifica::numero(static_cast<long>(tabella.size())) +
                       " righe, non " + verifica::numero(N_RIGHE) + ": non aggiungere ne' togliere righe";
    }
    for (int i = 0; i < N_RIGHE; i++) {
        if (!problema.empty()) {
            v.no(nomi[i].c_str(), titoli[i], "", "", "", problema);
            continue;
        }
        const std::vector<std::string> &celle = tabella[static_cast<size_t>(i)];
        if (senza_spazi(celle[0]) != RIGHE[i] || static_cast<int>(celle.size()) < N_COLONNE + 1) {
            v.no(nomi[i].c_str(), titoli[i], "", RIGHE[i] + std::string(", poi sei caselle fra |"),
                 "\"" + senza_spazi(celle[0]) + "\", poi " +
                     verifica::numero(static_cast<long>(celle.size()) - 1) + " caselle",
                 "la riga non e' piu' quella di traccia.txt: scrivi solo fra le |, senza cambiare le righe");
            continue;
        }
        std::string atteso, ottenuto, primo;
        for (int j = 0; j < N_COLONNE; j++) {
            std::string s = normale(celle[static_cast<size_t>(j) + 1]);
            std::string chiave = CHIAVE[i][j];
            if (in_chiave(s, chiave))
                continue;
            std::string c = COLONNE[j];
            std::string mostrato = chiave;
            if (mostrato == "?|-")
                mostrato = "? (o -)";
            if (!atteso.empty()) {
                atteso += "; ";
                ottenuto += "; ";
            }
            const std::string voce = "colonna " + c + ": ";
            atteso += voce + mostrato;
            ottenuto += voce + (s.empty() ? std::string("vuota") : s);
            if (primo.empty())
                primo = voce + perche(s, chiave, c);
        }
        if (atteso.empty())
            v.ok(nomi[i].c_str(), titoli[i]);
        else
            v.no(nomi[i].c_str(), titoli[i], "", atteso, ottenuto, primo);
    }
    return v.fine();
}
