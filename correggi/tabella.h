// La tabella della classe: classe.csv per il foglio di calcolo, classe.html per il
// browser. Una riga per consegna, una colonna per controllo della verifica.
#ifndef CORREGGI_TABELLA_H
#define CORREGGI_TABELLA_H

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
    int giusti;
    Riga() : giusti(0)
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
                                "il nome del file .cpp senza .cpp, o della cartella della consegna"};
const Fissa colonna_esito = {"Esito",
                             "quanti controlli sono giusti, e quanti non finiscono, scrivono troppo, "
                             "si fermano o non sono provati; o perche' la consegna non si e' potuta "
                             "verificare"};
const Fissa colonna_giusti = {"Giusti", "il numero dei controlli giusti, da solo, per ordinare o sommare"};
const Fissa colonna_controlli = {"Controlli", "il numero dei controlli della verifica per questa consegna"};
const Fissa colonna_compilatore = {"Messaggio del compilatore", "se il file non si compila, il primo errore"};
const Fissa colonna_dettagli = {"Dettagli", "per ogni controllo non giusto: il suggerimento della verifica, "
                                            "l'input, che cosa si aspettava e che cosa e' venuto"};

inline std::string spiega_controllo(const Colonna &c)
{
    return "un controllo della verifica" + (c.titolo.empty() ? std::string() : ": " + c.titolo) +
           ". Ok se e' superato; sbagliato, non finisce, scrive troppo, si ferma, non provato o non "
           "compila se no";
}

inline void scrivi_tabelle(const std::string &risultati, const std::string &esercizio,
                           const std::vector<Colonna> &note, const std::vector<Riga> &classe)
{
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
    scrivi_intero(unisci(risultati, "classe.csv"), c);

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
        "td.ok, td.no, td.compilazione, td.tempo, td.output, td.arresto, td.nonprovato { white-space: nowrap; }\n"
        "dt { font-weight: bold; margin-top: 0.5em; }\n"
        "pre { margin: 0; white-space: pre-wrap; max-width: 40em; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        html(titolo) + "</h1>\n<p>" + std::to_string(classe.size()) +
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
        h += "<tr><td>" + html(utf8(r.studente)) + "</td><td" + (r.nota.empty() ? "" : " class=\"nota\"") +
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
    h += "</dl>\n<p>Nel file classe.csv ci sono anche le colonne " + html(colonna_giusti.nome) + " (" +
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
