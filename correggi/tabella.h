// La tabella della classe: classe.xlsx e classe.csv per il foglio di calcolo,
// classe.html per il browser. Una riga per consegna, una colonna per controllo della
// verifica.
#ifndef CORREGGI_TABELLA_H
#define CORREGGI_TABELLA_H

#include "foglio.h"
#include "sistema.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace correggi {

// Una riga di "verifica --macchina": ESITO, NOME, DETTAGLIO, INPUT, ATTESO, OTTENUTO, e
// per ultimo lo SBAGLIO che il suggerimento nomina (vuoto se nessuno).
struct Controllo {
    std::string esito;
    std::string nome;
    std::string dettaglio;
    std::string input;
    std::string atteso;
    std::string ottenuto;
    std::string sbaglio;
};

struct Riga {
    std::string studente;
    std::vector<Controllo> controlli;
    std::string compilazione; // il messaggio del compilatore, se non compila
    std::string nota;         // cio' che ha impedito la verifica
    std::string provenienza;  // il nome grezzo dalla piattaforma, il file scelto fra piu' d'uno
    int giusti;
    bool finita; // la sua verifica e' finita: la riga va nella tabella
    Riga() : giusti(0), finita(false)
    {
    }
};

// Una colonna di controllo: il nome di --macchina e, se la verifica lo dice, il titolo.
struct Colonna {
    std::string nome;
    std::string titolo;
};

inline std::vector<std::string> campi(const std::string &riga)
{
    std::vector<std::string> c;
    std::size_t inizio = 0;
    for (;;) {
        std::size_t tab = riga.find('\t', inizio);
        c.push_back(riga.substr(inizio, tab == std::string::npos ? std::string::npos : tab - inizio));
        if (tab == std::string::npos)
            return c;
        inizio = tab + 1;
    }
}

// Un controllo da una riga di --macchina; false se la riga non lo e'. Chi legge solo
// i primi tre campi trova gli altri vuoti.
inline bool leggi_controllo(const std::string &riga, Controllo *c)
{
    std::vector<std::string> v = campi(riga);
    if (v.size() < 3 || v[0].empty() || v[1].empty())
        return false;
    v.resize(7);
    c->esito = v[0];
    c->nome = v[1];
    c->dettaglio = v[2];
    c->input = v[3];
    c->atteso = v[4];
    c->ottenuto = v[5];
    c->sbaglio = v[6];
    return true;
}

// Le parole delle celle: quelle della verifica, dette per chi legge la tabella.
inline std::string parola(const std::string &esito)
{
    static const char *const parole[][2] = {{"ok", "ok"},
                                            {"no", "sbagliato"},
                                            {"compilazione", "non compila"},
                                            {"tempo", "non finisce"},
                                            {"output", "scrive troppo"},
                                            {"arresto", "si ferma"},
                                            {"nonprovato", "non provato"}};
    for (std::size_t i = 0; i < sizeof parole / sizeof parole[0]; ++i)
        if (esito == parole[i][0])
            return parole[i][1];
    return esito;
}

inline int conta(const Riga &r, const char *esito)
{
    int n = 0;
    for (std::size_t i = 0; i < r.controlli.size(); ++i)
        if (r.controlli[i].esito == esito)
            ++n;
    return n;
}

inline std::string riassunto(const Riga &r)
{
    if (!r.nota.empty())
        return r.nota;
    if (!r.compilazione.empty())
        return "non compila";
    std::string s = "giusti: " + std::to_string(r.giusti) + " su " + std::to_string(r.controlli.size());
    // Chi non finisce, scrive troppo o si ferma lo dice subito.
    static const char *const gravi[] = {"tempo", "output", "arresto", "nonprovato"};
    for (std::size_t i = 0; i < sizeof gravi / sizeof gravi[0]; ++i) {
        int n = conta(r, gravi[i]);
        if (n > 0)
            s += ", " + parola(gravi[i]) + " " + std::to_string(n);
    }
    return s;
}

inline const Controllo *cerca(const Riga &r, const std::string &nome)
{
    for (std::size_t i = 0; i < r.controlli.size(); ++i)
        if (r.controlli[i].nome == nome)
            return &r.controlli[i];
    return nullptr;
}

// Un testo in UTF-8 valido: un byte che non lo e' (un nome di file da un altro
// sistema) diventa \xNN.
inline std::string utf8(const std::string &s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        bool buono = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; buono && k < n; ++k)
            buono = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (buono && n >= 3) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            buono = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0) && !(c == 0xF0 && d < 0x90) &&
                    !(c == 0xF4 && d >= 0x90);
        }
        if (buono) {
            r.append(s, i, n);
            i += n;
        } else {
            char x[8];
            std::snprintf(x, sizeof x, "\\x%02x", c);
            r += x;
            ++i;
        }
    }
    return r;
}

inline std::string html(const std::string &s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        case '\'':
            r += "&#39;";
            break;
        default:
            r += s[i];
        }
    }
    return r;
}

inline std::string una_riga(std::string s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\t' || s[i] == '\r' || s[i] == '\n')
            s[i] = ' ';
    return s;
}

// Una cella di testo del CSV, sempre fra virgolette: resta nella sua colonna con
// qualunque separatore il foglio di calcolo provi (; , o TAB). Nessuna formula: un
// inizio con = + - @ diventa testo con un ' davanti.
inline std::string csv(const std::string &s)
{
    std::string v = una_riga(s);
    if (!v.empty() && std::strchr("=+-@", v[0]) != nullptr)
        v = "'" + v;
    std::string r = "\"";
    for (std::size_t i = 0; i < v.size(); ++i)
        r += v[i] == '"' ? std::string("\"\"") : std::string(1, v[i]);
    return r + "\"";
}

// Un controllo non giusto, per chi legge: la cella, il suggerimento, l'input,
// l'atteso e l'ottenuto.
inline std::string spiegato(const Controllo &c)
{
    std::string s = c.nome + ": " + parola(c.esito);
    if (!c.dettaglio.empty())
        s += " (" + c.dettaglio + ")";
    if (!c.input.empty())
        s += "; input: " + c.input;
    if (!c.atteso.empty())
        s += "; atteso: " + c.atteso;
    if (!c.ottenuto.empty())
        s += "; ottenuto: " + c.ottenuto;
    return s;
}

inline std::vector<std::string> dettagli(const Riga &r)
{
    std::vector<std::string> d;
    if (!r.provenienza.empty())
        d.push_back(r.provenienza);
    for (std::size_t i = 0; i < r.controlli.size(); ++i)
        if (r.controlli[i].esito != "ok" && r.controlli[i].esito != "compilazione")
            d.push_back(spiegato(r.controlli[i]));
    return d;
}

// Le colonne fisse, con che cosa dicono: la legenda e il title delle intestazioni.
struct Fissa {
    const char *nome;
    const char *spiega;
};
const Fissa colonna_studente = {"Studente",
                                "il nome del file .cpp senza .cpp, o della cartella della consegna, senza "
                                "ciò che la piattaforma vi aggiunge"};
const Fissa colonna_esito = {"Esito",
                             "quanti controlli sono giusti, e quanti non finiscono, scrivono troppo, "
                             "si fermano o non sono provati; o perché la consegna non si è potuta "
                             "verificare"};
const Fissa colonna_giusti = {"Giusti", "il numero dei controlli giusti, da solo, per ordinare o sommare"};
const Fissa colonna_controlli = {"Controlli", "il numero dei controlli della verifica per questa consegna"};
const Fissa colonna_compilatore = {"Messaggio del compilatore", "se il file non si compila, il primo errore"};
const Fissa colonna_dettagli = {"Dettagli", "per ogni controllo non giusto: il suggerimento della verifica, "
                                            "l'input, che cosa si aspettava e che cosa è venuto; il nome "
                                            "intero dato dalla piattaforma, il file scelto fra più d'uno"};

const Fissa colonna_sbaglio = {"Sbaglio",
                               "il nome che la verifica dà allo sbaglio, lo stesso in ogni correzione"};
const Fissa colonna_che_cosa = {"Che cosa", "che cosa ha fatto lo studente, come lo descrive la verifica"};
const Fissa colonna_quanti = {"Quanti", "quanti studenti hanno questo come primo sbaglio, quello del primo "
                                        "controllo non superato"};
const Fissa colonna_chi = {"Chi", "gli studenti che l'hanno come primo sbaglio"};

inline std::string spiega_controllo(const Colonna &c)
{
    return "un controllo della verifica" + (c.titolo.empty() ? std::string() : ": " + c.titolo) +
           ". Ok se è superato; sbagliato, non finisce, scrive troppo, si ferma, non provato o non "
           "compila se no";
}

// Uno sbaglio della classe: chi l'ha come primo sbaglio.
struct Sbagliato {
    std::string id;
    std::string descrizione;
    std::vector<std::string> chi;
};

inline bool piu_frequente(const Sbagliato &a, const Sbagliato &b)
{
    return a.chi.size() != b.chi.size() ? a.chi.size() > b.chi.size() : a.id < b.id;
}

// Gli sbagli delle righe, i piu' frequenti prima, con la descrizione di --sbagli. Di
// ogni studente conta il primo, quello del primo controllo non superato, che la verifica
// gli ripete alla fine: i controlli seguenti spesso falliscono per quello (il dialogo
// e' sbagliato perche' la procedura lo e'), e contarli metterebbe in cima le conseguenze.
inline std::vector<Sbagliato> sbagli_della_classe(const std::vector<Riga> &classe,
                                                  const std::vector<Colonna> &descritti)
{
    std::vector<Sbagliato> v;
    for (std::size_t i = 0; i < classe.size(); ++i)
        for (std::size_t j = 0; j < classe[i].controlli.size(); ++j) {
            const std::string &id = classe[i].controlli[j].sbaglio;
            if (id.empty())
                continue;
            std::size_t k = 0;
            while (k < v.size() && v[k].id != id)
                ++k;
            if (k == v.size()) {
                Sbagliato nuovo;
                nuovo.id = id;
                for (std::size_t d = 0; d < descritti.size(); ++d)
                    if (descritti[d].nome == id)
                        nuovo.descrizione = descritti[d].titolo;
                v.push_back(nuovo);
            }
            v[k].chi.push_back(classe[i].studente);
            break; // il primo sbaglio, non quelli che ne vengono
        }
    std::stable_sort(v.begin(), v.end(), piu_frequente);
    return v;
}

// Il grafico a barre degli sbagli, in SVG dentro la pagina: una riga per sbaglio, il
// nome a sinistra, la barra lunga quanto chi l'ha fatto, il numero in fondo.
inline std::string grafico_sbagli(const std::vector<Sbagliato> &v)
{
    const int alta = 26;
    const int etichette = 260;
    const int barra_massima = 420;
    const int larga = etichette + barra_massima + 50;
    const int altezza = alta * static_cast<int>(v.size()) + 8;
    std::size_t massimo = 1;
    for (std::size_t i = 0; i < v.size(); ++i)
        massimo = std::max(massimo, v[i].chi.size());
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(larga) + "\" height=\"" +
        std::to_string(altezza) + "\" viewBox=\"0 0 " + std::to_string(larga) + " " +
        std::to_string(altezza) +
        "\" role=\"img\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"14\">"
        "<title>Il primo sbaglio di ogni studente</title>\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
        int y = 4 + alta * static_cast<int>(i);
        int lunga = static_cast<int>(barra_massima * v[i].chi.size() / massimo);
        s += "<text x=\"" + std::to_string(etichette - 8) + "\" y=\"" + std::to_string(y + 17) +
             "\" text-anchor=\"end\" fill=\"#222\">" + html(utf8(v[i].id)) + "</text>";
        s += "<rect x=\"" + std::to_string(etichette) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
             std::to_string(lunga) + "\" height=\"" + std::to_string(alta - 8) + "\" fill=\"#c0504d\"/>";
        s += "<text x=\"" + std::to_string(etichette + lunga + 6) + "\" y=\"" + std::to_string(y + 17) +
             "\" fill=\"#222\">" + std::to_string(v[i].chi.size()) + "</text>\n";
    }
    return s + "</svg>\n";
}

inline std::string chi_l_ha_fatto(const Sbagliato &s)
{
    std::string r;
    for (std::size_t i = 0; i < s.chi.size(); ++i)
        r += (i > 0 ? ", " : "") + utf8(s.chi[i]);
    return r;
}

// Il riassunto in cima all'HTML: il grafico e la tabella degli sbagli.
inline std::string riassunto_sbagli(const std::vector<Sbagliato> &v)
{
    std::string h = "<h2>Gli sbagli della classe</h2>\n";
    if (v.empty())
        return h + "<p>La verifica non ha nominato nessuno sbaglio.</p>\n";
    h += "<p>Di ogni studente il primo sbaglio che la verifica ha nominato, quello del primo controllo non "
         "superato, che la verifica gli ripete alla fine: quanti studenti l'hanno fatto e chi, dal più "
         "frequente. Gli sbagli dei controlli seguenti, che spesso vengono da quello, sono nei "
         "suggerimenti.</p>\n" +
         grafico_sbagli(v) + "<table id=\"sbagli\">\n<tr>";
    const Fissa colonne[] = {colonna_sbaglio, colonna_che_cosa, colonna_quanti, colonna_chi};
    for (std::size_t i = 0; i < 4; ++i)
        h += "<th title=\"" + html(colonne[i].spiega) + "\">" + html(colonne[i].nome) + "</th>";
    h += "</tr>\n";
    for (std::size_t i = 0; i < v.size(); ++i)
        h += "<tr><td>" + html(utf8(v[i].id)) + "</td><td>" + html(utf8(v[i].descrizione)) +
             "</td><td class=\"numero\">" + std::to_string(v[i].chi.size()) + "</td><td>" +
             html(chi_l_ha_fatto(v[i])) + "</td></tr>\n";
    return h + "</table>\n";
}

// Il foglio "Classe" (una pagina: gli esiti, i numeri, i controlli) e il foglio
// "Dettagli" (il messaggio del compilatore e i dettagli, che vanno a capo).
inline std::vector<Foglio> fogli(const std::vector<Colonna> &colonne, const std::vector<Riga> &classe,
                                 const std::vector<Sbagliato> &sbagli, const std::string &stato)
{
    Foglio f = {"Classe", std::vector<double>(), std::vector<std::vector<Cella>>(), true,
                std::vector<Barre>()};
    Foglio d = {"Dettagli", std::vector<double>(), std::vector<std::vector<Cella>>(), false,
                std::vector<Barre>()};
    std::vector<Cella> in_testa;
    in_testa.push_back(testo(colonna_studente.nome));
    in_testa.push_back(testo(colonna_esito.nome));
    in_testa.push_back(testo(colonna_giusti.nome));
    in_testa.push_back(testo(colonna_controlli.nome));
    std::size_t studente = std::string(colonna_studente.nome).size();
    std::size_t esito = std::string(colonna_esito.nome).size();
    for (std::size_t i = 0; i < colonne.size(); ++i)
        in_testa.push_back(testo(colonne[i].nome));
    f.righe.push_back(in_testa);
    d.righe.push_back(std::vector<Cella>());
    d.righe[0].push_back(testo(colonna_studente.nome));
    d.righe[0].push_back(testo(colonna_compilatore.nome));
    d.righe[0].push_back(testo(colonna_dettagli.nome));
    for (std::size_t i = 0; i < classe.size(); ++i) {
        const Riga &r = classe[i];
        std::vector<Cella> v;
        v.push_back(testo(utf8(r.studente)));
        v.push_back(testo(utf8(riassunto(r))));
        v.push_back(numero(r.giusti));
        v.push_back(numero(static_cast<long long>(r.controlli.size())));
        studente = std::max(studente, v[0].testo.size());
        esito = std::max(esito, v[1].testo.size());
        for (std::size_t j = 0; j < colonne.size(); ++j) {
            const Controllo *k = cerca(r, colonne[j].nome);
            v.push_back(testo(k != nullptr ? parola(k->esito) : std::string()));
        }
        f.righe.push_back(v);
        std::string dd;
        std::vector<std::string> x = dettagli(r);
        for (std::size_t j = 0; j < x.size(); ++j)
            dd += (j > 0 ? "\n" : "") + x[j];
        std::vector<Cella> w;
        w.push_back(v[0]);
        w.push_back(testo(utf8(r.compilazione), true));
        w.push_back(testo(utf8(dd), true));
        d.righe.push_back(w);
    }
    if (!stato.empty()) {
        f.righe.push_back(std::vector<Cella>(1, testo(stato)));
        d.righe.push_back(std::vector<Cella>(1, testo(stato)));
    }
    // Le larghezze in caratteri: i nomi e gli esiti come sono, ma non oltre 40 e 60.
    f.larghezze.push_back(static_cast<double>(std::min<std::size_t>(studente, 40)) + 2);
    f.larghezze.push_back(static_cast<double>(std::min<std::size_t>(esito, 60)) + 2);
    f.larghezze.push_back(8);
    f.larghezze.push_back(11);
    for (std::size_t i = 0; i < colonne.size(); ++i)
        f.larghezze.push_back(static_cast<double>(std::max<std::size_t>(colonne[i].nome.size(), 11)) + 2);
    d.larghezze.push_back(f.larghezze[0]);
    d.larghezze.push_back(50);
    d.larghezze.push_back(100);
    // Il foglio "Sbagli": il riassunto della classe, come in cima all'HTML.
    Foglio g = {"Sbagli", std::vector<double>(), std::vector<std::vector<Cella>>(), true,
                std::vector<Barre>()};
    g.righe.push_back(std::vector<Cella>());
    g.righe[0].push_back(testo(colonna_sbaglio.nome));
    g.righe[0].push_back(testo(colonna_che_cosa.nome));
    g.righe[0].push_back(testo(colonna_quanti.nome));
    g.righe[0].push_back(testo(colonna_chi.nome));
    for (std::size_t i = 0; i < sbagli.size(); ++i) {
        std::vector<Cella> v;
        v.push_back(testo(utf8(sbagli[i].id)));
        v.push_back(testo(utf8(sbagli[i].descrizione), true));
        v.push_back(numero(static_cast<long long>(sbagli[i].chi.size())));
        v.push_back(testo(chi_l_ha_fatto(sbagli[i]), true));
        g.righe.push_back(v);
    }
    if (!sbagli.empty()) {
        Barre b = {"Il primo sbaglio di ogni studente", 1, sbagli.size(), 0, 2};
        g.grafico.push_back(b);
    }
    if (!stato.empty())
        g.righe.push_back(std::vector<Cella>(1, testo(stato)));
    g.larghezze.push_back(30);
    g.larghezze.push_back(60);
    g.larghezze.push_back(8);
    g.larghezze.push_back(70);
    std::vector<Foglio> r;
    r.push_back(f);
    r.push_back(d);
    r.push_back(g);
    return r;
}

// La tabella delle righe finite, nei tre file, ciascuno scritto intero. Finche' ne
// manca qualcuna (la correzione va avanti, o e' stata interrotta) lo dicono tutti e
// tre: "interrotta: N consegne su M".
inline void scrivi_tabelle(const std::string &risultati, const std::string &esercizio,
                           const std::vector<Colonna> &note, const std::vector<Colonna> &descritti,
                           const std::vector<Riga> &tutte)
{
    std::vector<Riga> classe;
    for (std::size_t i = 0; i < tutte.size(); ++i)
        if (tutte[i].finita)
            classe.push_back(tutte[i]);
    const std::string stato =
        classe.size() == tutte.size()
            ? std::string()
            : "interrotta: " + std::to_string(classe.size()) + " consegne su " + std::to_string(tutte.size());
    std::vector<Colonna> colonne;
    for (std::size_t i = 0; i < classe.size(); ++i)
        for (std::size_t j = 0; j < classe[i].controlli.size(); ++j) {
            const std::string &n = classe[i].controlli[j].nome;
            bool presente = false;
            for (std::size_t k = 0; k < colonne.size() && !presente; ++k)
                presente = colonne[k].nome == n;
            if (presente)
                continue;
            Colonna nuova = {n, ""};
            for (std::size_t k = 0; k < note.size(); ++k)
                if (note[k].nome == n)
                    nuova.titolo = note[k].titolo;
            colonne.push_back(nuova);
        }
    const std::string titolo = "Verifica della classe: " + utf8(esercizio);

    std::string c = "\xEF\xBB\xBF";
    c += csv(colonna_studente.nome) + ";" + csv(colonna_esito.nome) + ";" + csv(colonna_giusti.nome) + ";" +
         csv(colonna_controlli.nome);
    for (std::size_t i = 0; i < colonne.size(); ++i)
        c += ";" + csv(colonne[i].nome);
    c += ";" + csv(colonna_compilatore.nome) + ";" + csv(colonna_dettagli.nome) + "\r\n";
    for (std::size_t i = 0; i < classe.size(); ++i) {
        const Riga &r = classe[i];
        c += csv(utf8(r.studente)) + ";" + csv(utf8(riassunto(r))) + ";" + std::to_string(r.giusti) + ";" +
             std::to_string(r.controlli.size());
        for (std::size_t j = 0; j < colonne.size(); ++j) {
            const Controllo *k = cerca(r, colonne[j].nome);
            c += ";" + csv(k != nullptr ? parola(k->esito) : std::string());
        }
        std::string d;
        std::vector<std::string> v = dettagli(r);
        for (std::size_t j = 0; j < v.size(); ++j)
            d += (j > 0 ? " | " : "") + v[j];
        c += ";" + csv(utf8(r.compilazione)) + ";" + csv(utf8(d)) + "\r\n";
    }
    if (!stato.empty())
        c += csv(stato) + "\r\n";
    scrivi_intero(unisci(risultati, "classe.csv"), c);
    const std::vector<Sbagliato> sbagli = sbagli_della_classe(classe, descritti);
    scrivi_intero(unisci(risultati, "classe.xlsx"),
                  cartella_di_lavoro(fogli(colonne, classe, sbagli, stato)));

    std::string h =
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(titolo) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 0.3em 0.45em; text-align: left; vertical-align: top; }\n"
        "th { background: #eee; }\n"
        "th[title] { text-decoration: underline dotted; cursor: help; }\n"
        "td.ok { background: #d8f0d8; }\n"
        "td.no { background: #f8d0d0; }\n"
        "td.compilazione { background: #fde4b8; }\n"
        "td.tempo, td.output, td.arresto { background: #e4d4f4; }\n"
        "td.nonprovato, td.nota { background: #ddd; }\n"
        "td.numero { text-align: right; }\n"
        "td.esito { white-space: nowrap; }\n"
        "p.interrotta { font-weight: bold; color: #a00; }\n"
        "dt { font-weight: bold; margin-top: 0.5em; }\n"
        "dd { overflow-wrap: anywhere; }\n"
        "pre { margin: 0; white-space: pre-wrap; overflow-wrap: anywhere; max-width: 40em; }\n"
        "#classe td:first-child { min-width: 9em; }\n"
        "svg { max-width: 100%; height: auto; }\n"
        "div.largo { overflow-x: auto; }\n"
        "@media (max-width: 600px) { body { margin: 0.5em; } th, td { padding: 0.2em 0.3em; } "
        "#sbagli td { overflow-wrap: anywhere; } }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        html(titolo) + "</h1>\n" +
        (stato.empty() ? "" : "<p class=\"interrotta\">" + html(stato) + "</p>\n") +
        riassunto_sbagli(sbagli) + "<h2>Le consegne</h2>\n<p>" + std::to_string(classe.size()) +
        " consegne. Il mouse su un'intestazione dice che cosa vuol dire la colonna, su una cella il "
        "suggerimento della verifica; tutti i suggerimenti, con l'input, l'atteso e l'ottenuto, sono sotto "
        "la tabella.</p>\n<div class=\"largo\"><table id=\"classe\">\n<tr>";
    const Fissa prime[] = {colonna_studente, colonna_esito};
    for (std::size_t i = 0; i < 2; ++i)
        h += "<th title=\"" + html(prime[i].spiega) + "\">" + html(prime[i].nome) + "</th>";
    for (std::size_t i = 0; i < colonne.size(); ++i)
        h += "<th title=\"" + html(spiega_controllo(colonne[i])) + "\">" + html(colonne[i].nome) + "</th>";
    h += "<th title=\"" + html(colonna_compilatore.spiega) + "\">" + html(colonna_compilatore.nome) +
         "</th></tr>\n";
    for (std::size_t i = 0; i < classe.size(); ++i) {
        const Riga &r = classe[i];
        h += "<tr><td>" + html(utf8(r.studente)) + "</td><td" +
             (r.nota.empty() ? " class=\"esito\"" : " class=\"nota\"") + ">" + html(utf8(riassunto(r))) +
             "</td>";
        for (std::size_t j = 0; j < colonne.size(); ++j) {
            const Controllo *k = cerca(r, colonne[j].nome);
            if (k == nullptr) {
                h += "<td></td>";
                continue;
            }
            static const char *const classi[] = {"ok",     "no",      "compilazione", "tempo",
                                                 "output", "arresto", "nonprovato"};
            std::string classe_css = "nota";
            for (std::size_t q = 0; q < sizeof classi / sizeof classi[0]; ++q)
                if (k->esito == classi[q])
                    classe_css = k->esito;
            h += "<td class=\"" + classe_css + "\"" +
                 (k->esito == "ok" || k->esito == "compilazione"
                      ? ""
                      : " title=\"" + html(utf8(spiegato(*k))) + "\"") +
                 ">" + html(parola(k->esito)) + "</td>";
        }
        h += "<td><pre>" + html(utf8(r.compilazione)) + "</pre></td></tr>\n";
    }
    h += "</table></div>\n<h2>Le colonne</h2>\n<dl>\n";
    h += "<dt>" + html(colonna_studente.nome) + "</dt><dd>" + html(colonna_studente.spiega) + "</dd>\n";
    h += "<dt>" + html(colonna_esito.nome) + "</dt><dd>" + html(colonna_esito.spiega) + "</dd>\n";
    for (std::size_t i = 0; i < colonne.size(); ++i)
        h += "<dt>" + html(colonne[i].nome) + "</dt><dd>" + html(spiega_controllo(colonne[i])) + "</dd>\n";
    h += "<dt>" + html(colonna_compilatore.nome) + "</dt><dd>" + html(colonna_compilatore.spiega) + "</dd>\n";
    h += "</dl>\n<p>Nei file classe.xlsx e classe.csv ci sono anche le colonne " + html(colonna_giusti.nome) +
         " (" + html(colonna_giusti.spiega) + "), " + html(colonna_controlli.nome) + " (" +
         html(colonna_controlli.spiega) + ") e " + html(colonna_dettagli.nome) + " (" +
         html(colonna_dettagli.spiega) + ").</p>\n<h2>I suggerimenti</h2>\n<dl>\n";
    for (std::size_t i = 0; i < classe.size(); ++i) {
        std::vector<std::string> d = dettagli(classe[i]);
        if (d.empty())
            continue;
        h += "<dt>" + html(utf8(classe[i].studente)) + "</dt><dd><ul>";
        for (std::size_t j = 0; j < d.size(); ++j)
            h += "<li>" + html(utf8(d[j])) + "</li>";
        h += "</ul></dd>\n";
    }
    h += "</dl>\n</body>\n</html>\n";
    scrivi_intero(unisci(risultati, "classe.html"), h);
}

} // namespace correggi

#endif
