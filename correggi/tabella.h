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
// per ultimo lo SBAGLIO nominato, che qui non si legge.
struct Controllo {
    std::string esito;
    std::string nome;
    std::string dettaglio;
    std::string input;
    std::string atteso;
    std::string ottenuto;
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
    v.resize(6);
    c->esito = v[0];
    c->nome = v[1];
    c->dettaglio = v[2];
    c->input = v[3];
    c->atteso = v[4];
    c->ottenuto = v[5];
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

inline std::string spiega_controllo(const Colonna &c)
{
    return "un controllo della verifica" + (c.titolo.empty() ? std::string() : ": " + c.titolo) +
           ". Ok se è superato; sbagliato, non finisce, scrive troppo, si ferma, non provato o non "
           "compila se no";
}

// Il foglio "Classe" (una pagina: gli esiti, i numeri, i controlli) e il foglio
// "Dettagli" (il messaggio del compilatore e i dettagli, che vanno a capo).
inline std::vector<Foglio> fogli(const std::vector<Colonna> &colonne, const std::vector<Riga> &classe,
                                 const std::string &stato)
{
    Foglio f = {"Classe", std::vector<double>(), std::vector<std::vector<Cella>>(), true};
    Foglio d = {"Dettagli", std::vector<double>(), std::vector<std::vector<Cella>>(), false};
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
    std::vector<Foglio> r;
    r.push_back(f);
    r.push_back(d);
    return r;
}

// La tabella delle righe finite, nei tre file, ciascuno scritto intero. Finche' ne
// manca qualcuna (la correzione va avanti, o e' stata interrotta) lo dicono tutti e
// tre: "interrotta: N consegne su M".
inline void scrivi_tabelle(const std::string &risultati, const std::string &esercizio,
                           const std::vector<Colonna> &note, const std::vector<Riga> &tutte)
{
    std::vector<Riga> classe;
    for (std::size_t i = 0; i < tutte.size(); ++i)
        if (tutte[i].finita)
            classe.push_back(tutte[i]);
    const std::string stato = classe.size() == tutte.size()
                                  ? std::string()
                                  : "interrotta: " + std::to_string(classe.size()) + " consegne su " +
                                        std::to_string(tutte.size());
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
    scrivi_intero(unisci(risultati, "classe.xlsx"), cartella_di_lavoro(fogli(colonne, classe, stato)));

    std::string h =
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(titolo) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }\n"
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
        "td.ok, td.no, td.compilazione, td.tempo, td.output, td.arresto, td.nonprovato { white-space: nowrap; }\n"
        "dt { font-weight: bold; margin-top: 0.5em; }\n"
        "pre { margin: 0; white-space: pre-wrap; max-width: 40em; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        html(titolo) + "</h1>\n" + (stato.empty() ? "" : "<p class=\"interrotta\">" + html(stato) + "</p>\n") +
        "<p>" + std::to_string(classe.size()) +
        " consegne. Il mouse su un'intestazione dice che cosa vuol dire la colonna, su una cella il "
        "suggerimento della verifica; tutti i suggerimenti, con l'input, l'atteso e l'ottenuto, sono sotto "
        "la tabella.</p>\n<table>\n<tr>";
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
             (r.nota.empty() ? " class=\"esito\"" : " class=\"nota\"") +
             ">" + html(utf8(riassunto(r))) + "</td>";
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
    h += "</table>\n<h2>Le colonne</h2>\n<dl>\n";
    h += "<dt>" + html(colonna_studente.nome) + "</dt><dd>" + html(colonna_studente.spiega) + "</dd>\n";
    h += "<dt>" + html(colonna_esito.nome) + "</dt><dd>" + html(colonna_esito.spiega) + "</dd>\n";
    for (std::size_t i = 0; i < colonne.size(); ++i)
        h += "<dt>" + html(colonne[i].nome) + "</dt><dd>" + html(spiega_controllo(colonne[i])) + "</dd>\n";
    h += "<dt>" + html(colonna_compilatore.nome) + "</dt><dd>" + html(colonna_compilatore.spiega) + "</dd>\n";
    h += "</dl>\n<p>Nei file classe.xlsx e classe.csv ci sono anche le colonne " + html(colonna_giusti.nome) +
         " (" +
         html(colonna_giusti.spiega) + "), " + html(colonna_controlli.nome) + " (" +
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
