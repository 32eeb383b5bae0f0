// Le consegne di una classe: le voci della cartella delle consegne, o dello zip che la
// piattaforma della scuola da' ("scarica tutte le consegne"), aperto nella cartella di
// lavoro di correggi; i nomi senza cio' che la piattaforma vi aggiunge; in una
// cartella con piu' file .cpp, quello che definisce le routine dell'esercizio.
#ifndef CORREGGI_CONSEGNE_H
#define CORREGGI_CONSEGNE_H

#include "corsa.h"
#include "sistema.h"
#include "tabella.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace correggi {

inline const char *nulla()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

struct Consegna {
    std::string dove;     // la cartella o il file; vuoto se non c'e' niente da verificare
    std::string studente; // il nome nella tabella
    std::string origine;  // il nome com'era, se la piattaforma vi ha aggiunto qualcosa
    std::string nota;     // perche' non si verifica (uno zip che non si apre, un collegamento)
};

// Un nome di file come lo si legge, nella tabella e nel terminale: TAB, a capo e gli
// altri caratteri di controllo (anche ESC, e quelli da U+0080 a U+009F) scritti
// \t, \n, \r, \xNN, e \ come \\; i byte che non sono UTF-8 li scrive \xNN utf8(), dove si
// scrive il nome. Due nomi diversi restano diversi, e niente arriva crudo al terminale.
inline std::string nome_visibile(const std::string &s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned char d = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        char x[16];
        if (c == '\\')
            r += "\\\\";
        else if (c == '\t')
            r += "\\t";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            std::snprintf(x, sizeof x, "\\x%02x", c);
            r += x;
        } else if (c == 0xC2 && d >= 0x80 && d <= 0x9F) {
            std::snprintf(x, sizeof x, "\\x%02x\\x%02x", c, d);
            r += x;
            ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Moodle ("Scarica tutte le consegne") nomina la cartella di ogni studente
// "Nome Cognome_NNNN_assignsubmission_file_", e senza cartelle ogni file
// "Nome Cognome_NNNN_assignsubmission_file_nome.cpp". Il nome e', se c'e', quel che
// sta prima di "_NNNN_assignsubmission_"; *resto quel che viene dopo il tipo.
inline std::string senza_moodle(const std::string &nome, std::string *resto)
{
    const std::string segno = "_assignsubmission_";
    std::size_t s = nome.find(segno);
    if (s == std::string::npos)
        return nome;
    std::size_t cifre = nome.rfind('_', s == 0 ? 0 : s - 1);
    if (cifre == std::string::npos || cifre + 1 == s || nome.find_first_not_of("0123456789", cifre + 1) != s)
        return nome;
    std::size_t tipo_fine = nome.find('_', s + segno.size());
    if (tipo_fine == std::string::npos)
        return nome;
    *resto = nome.substr(tipo_fine + 1);
    return nome.substr(0, cifre);
}

// GitHub Classroom nomina il repository di ognuno "prefisso-dell-esercizio-utente",
// in minuscolo: se tutte le consegne (almeno due) hanno nomi cosi' e lo stesso
// prefisso fino a un "-", resta l'utente. In uno zip e in una cartella, dove chi
// insegna li ha clonati.
inline void senza_prefisso_comune(std::vector<Consegna> *v)
{
    if (v->size() < 2)
        return;
    std::string comune = (*v)[0].studente;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string &n = (*v)[i].studente;
        if (n.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._") != std::string::npos)
            return;
        std::size_t k = 0;
        while (k < comune.size() && k < n.size() && comune[k] == n[k])
            ++k;
        comune.resize(k);
    }
    std::size_t trattino = comune.rfind('-');
    if (trattino == std::string::npos)
        return;
    for (std::size_t i = 0; i < v->size(); ++i)
        if ((*v)[i].studente.size() == trattino + 1)
            return; // a uno non resterebbe niente
    for (std::size_t i = 0; i < v->size(); ++i) {
        Consegna &c = (*v)[i];
        if (c.origine.empty())
            c.origine = c.studente;
        c.studente.erase(0, trattino + 1);
    }
}

// Apre lo zip in una cartella nuova accanto alla sua copia, in lavoro: la copia e la
// cartella hanno nomi relativi, e il programma che estrae scrive solo li' (dove il
// sistema lo confina). Con quello che il sistema ha: tar su Windows (da Windows 10),
// bsdtar o unzip altrove. Vuoto se va; se no il perche', con che cosa fare. Le voci
// che uscirebbero dalla cartella (un ../, un percorso attraverso un collegamento) il
// programma le salta, e correggi ripete che cosa ha detto.
inline std::string apri_zip(const std::string &zip, const std::string &lavoro, const std::string &nome)
{
    const std::string copia = nome + ".zip";
    std::vector<std::vector<std::string>> modi;
#ifdef _WIN32
    modi.push_back({"tar", "-xf", copia, "-C", nome});
#else
    if (!nel_path("bsdtar").empty())
        modi.push_back({"bsdtar", "-xf", copia, "-C", nome});
    if (!nel_path("unzip").empty())
        modi.push_back({"unzip", "-qq", "-o", copia, "-d", nome});
#endif
#ifndef _WIN32
    if (modi.empty())
        return "qui nessun programma apre uno zip (serve bsdtar o unzip): estrai lo zip nella cartella delle "
               "consegne, toglilo da li' e riavvia correggi";
#endif
    if (!copia_file(zip, unisci(lavoro, copia)) || !crea_cartella(unisci(lavoro, nome)))
        return "non riesco a copiare lo zip in " + lavoro;
    const double secondi = 60;
    Comando c;
    c.argomenti = modi[0];
    c.cartella = lavoro;
    c.ingresso = nulla();
    c.uscita = unisci(lavoro, nome + ".txt");
    c.errori = c.uscita;
    c.pulito = true;
    c.secondi = secondi;
    c.byte = 100000;
    c.file_massimo = 256ULL << 20;
    c.confina = unisci(lavoro, nome);
    c.leggibili.push_back(unisci(lavoro, copia));
    Esito e = corri(c);
    cancella(unisci(lavoro, copia));
    std::string messaggio = leggi_file(c.uscita);
    for (std::size_t i = 0; i < messaggio.size(); ++i)
        if (messaggio[i] == '\n' || messaggio[i] == '\r')
            messaggio[i] = i + 1 < messaggio.size() ? ' ' : '\0';
    messaggio.resize(std::min<std::size_t>(messaggio.find('\0'), 300));
    if (e.fine == Fine::tempo)
        return c.argomenti[0] + " non ha finito di aprire lo zip in " +
               std::to_string(static_cast<int>(secondi)) +
               " s: estrai lo zip a mano nella cartella delle consegne e toglilo da li'";
    if (e.fine == Fine::normale && e.stato != 0 && !voci(c.confina).empty())
        std::printf("%s: %s ha saltato qualche voce dello zip (%s)\n", utf8(nome_di(zip)).c_str(),
                    c.argomenti[0].c_str(), utf8(messaggio).c_str());
    else if (e.fine != Fine::normale || e.stato != 0)
        return c.argomenti[0] + " non apre lo zip (" +
               (messaggio.empty() ? "stato " + std::to_string(e.stato) : messaggio) +
               "): e' quello scaricato dalla piattaforma, intero?";
    return std::string();
}

// Dopo l'estrazione, nella cartella non resta niente che porti fuori: i collegamenti
// (e ogni voce che non e' un file o una cartella) si tolgono. Quanti ne ha tolti.
inline int togli_collegamenti(const std::string &cartella)
{
    int tolti = 0;
    std::vector<std::string> v = voci(cartella);
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = unisci(cartella, v[i]);
        Tipo t = tipo(p);
        if (t == Tipo::cartella) {
            tolti += togli_collegamenti(p);
        } else if (t != Tipo::file) {
            cancella(p);
            ++tolti;
        }
    }
    return tolti;
}

inline void raccogli(const std::string &cartella, const std::string &salta, const std::string &lavoro,
                     bool nello_zip, std::vector<Consegna> *consegne);

// Lo zip di una cartella intera (chi insegna ha compresso la cartella delle consegne)
// ha al primo livello solo quella cartella, con dentro piu' consegne: le consegne sono
// le sue voci. Una cartella di Moodle e' invece di uno studente.
inline std::string sotto_la_sola_cartella(const std::string &aperto)
{
    std::vector<std::string> v = voci(aperto);
    std::string resto;
    if (v.size() != 1 || senza_moodle(v[0], &resto) != v[0])
        return aperto;
    std::string sola = unisci(aperto, v[0]);
    if (collegamento(sola) || tipo(sola) != Tipo::cartella)
        return aperto;
    std::vector<std::string> w = voci(sola);
    std::size_t consegne = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        Tipo t = tipo(unisci(sola, w[i]));
        if (t == Tipo::cartella || (t == Tipo::file && minuscolo(estensione(w[i])) == ".cpp"))
            ++consegne;
    }
    return consegne >= 2 ? sola : aperto;
}

// Le consegne di uno zip, aperto in lavoro; se non si apre, una consegna che lo dice.
inline void dallo_zip(const std::string &zip, const std::string &lavoro, std::vector<Consegna> *consegne)
{
    std::string dentro = "zip-" + std::to_string(consegne->size());
    std::string perche = apri_zip(zip, lavoro, dentro);
    if (perche.empty()) {
        std::string aperto = unisci(lavoro, dentro);
        int tolti = togli_collegamenti(aperto);
        if (tolti > 0)
            std::printf("%s: collegamenti tolti, che non si seguono: %d\n", utf8(nome_di(zip)).c_str(),
                        tolti);
        std::size_t prima = consegne->size();
        raccogli(sotto_la_sola_cartella(aperto), std::string(), lavoro, true, consegne);
        if (consegne->size() > prima)
            return;
        perche = "nello zip non ci sono consegne (cartelle o file .cpp)";
    }
    Consegna c;
    c.studente = nome_visibile(nome_di(zip));
    c.nota = "lo zip non si e' aperto: " + perche;
    consegne->push_back(c);
}

// Le consegne di una cartella: ogni sottocartella e ogni file .cpp e' uno studente;
// uno zip (fuori da un altro zip) si apre in lavoro e le sue voci sono studenti. Le
// altre voci si dicono e si saltano.
inline void raccogli(const std::string &cartella, const std::string &salta, const std::string &lavoro,
                     bool nello_zip, std::vector<Consegna> *consegne)
{
    std::vector<std::string> v = voci(cartella);
    std::sort(v.begin(), v.end());
    std::vector<Consegna> qui;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = unisci(cartella, v[i]);
        if (stesso(p, salta))
            continue;
        Tipo t = tipo(p);
        std::string ext = minuscolo(estensione(v[i]));
        std::string resto;
        std::string nome = senza_moodle(v[i], &resto);
        Consegna c;
        c.dove = p;
        c.studente = nome;
        c.origine = nome != v[i] ? v[i] : std::string();
        if (collegamento(p)) {
            // Chi insegna lo vede nella tabella, non solo qui.
            c.dove.clear();
            if (ext == ".cpp")
                c.studente = senza_estensione(nome);
            c.nota =
                "e' un collegamento simbolico, e non si segue: al suo posto va la cartella o il file .cpp";
            qui.push_back(c);
        } else if (t == Tipo::cartella) {
            qui.push_back(c);
        } else if (t == Tipo::file && ext == ".zip" && !nello_zip) {
            dallo_zip(p, lavoro, consegne);
        } else if (t == Tipo::file && ext == ".cpp" && nome != v[i]) {
            // Un file di Moodle senza cartella: va in quella dello studente, con gli
            // altri suoi (nello zip, che e' una copia; fuori, si lascia dov'e').
            if (!nello_zip) {
                qui.push_back(c);
                continue;
            }
            std::string sua = unisci(cartella, nome);
            bool gia = tipo(sua) == Tipo::cartella;
            if ((!gia && !crea_cartella(sua)) || !rinomina(p, unisci(sua, resto)))
                continue;
            c.dove = sua;
            for (std::size_t k = 0; k < qui.size() && !gia; ++k)
                gia = qui[k].dove == sua;
            if (!gia)
                qui.push_back(c);
        } else if (t == Tipo::file && ext == ".cpp") {
            c.studente = senza_estensione(nome);
            qui.push_back(c);
        } else {
            std::printf("salto %s: non e' una cartella, un file .cpp o uno zip\n",
                        utf8(nome_visibile(v[i])).c_str());
        }
    }
    senza_prefisso_comune(&qui);
    for (std::size_t i = 0; i < qui.size(); ++i) {
        qui[i].studente = nome_visibile(qui[i].studente);
        qui[i].origine = nome_visibile(qui[i].origine);
    }
    consegne->insert(consegne->end(), qui.begin(), qui.end());
}

// Le routine che lo studente scrive: i prototipi in cima al file dell'esercizio, come
// "void QuozienteResto(int a, int b, int *q, int *r);".
inline std::vector<std::string> routine_del_file(const std::vector<std::string> &testo)
{
    std::vector<std::string> r;
    for (std::size_t k = 0; k < testo.size(); ++k) {
        std::string riga = testo[k];
        while (!riga.empty() && riga[riga.size() - 1] == ' ')
            riga.erase(riga.size() - 1);
        std::size_t aperta = riga.find('(');
        if (riga.size() < 3 || std::isalpha(static_cast<unsigned char>(riga[0])) == 0 ||
            aperta == std::string::npos || riga.compare(riga.size() - 2, 2, ");") != 0)
            continue;
        std::size_t n = aperta;
        while (n > 0 && riga[n - 1] == ' ')
            --n;
        std::size_t a = n;
        while (a > 0 && (std::isalnum(static_cast<unsigned char>(riga[a - 1])) != 0 || riga[a - 1] == '_'))
            --a;
        if (a > 0 && a < n && riga.substr(a, n - a) != "main")
            r.push_back(riga.substr(a, n - a));
    }
    return r;
}

// Quante delle routine un testo definisce: una riga che comincia in colonna 1, con il
// nome seguito da "(", che non finisce con ";" (un prototipo) .
inline std::size_t definite(const std::string &testo, const std::vector<std::string> &routine)
{
    std::size_t n = 0;
    for (std::size_t k = 0; k < routine.size(); ++k) {
        bool trovata = false;
        for (std::size_t p = testo.find(routine[k]); p != std::string::npos && !trovata;
             p = testo.find(routine[k], p + 1)) {
            std::size_t riga = testo.rfind('\n', p);
            riga = riga == std::string::npos ? 0 : riga + 1;
            std::size_t dopo = p + routine[k].size();
            while (dopo < testo.size() && testo[dopo] == ' ')
                ++dopo;
            std::size_t fine = testo.find('\n', p);
            std::string coda = testo.substr(p, fine == std::string::npos ? std::string::npos : fine - p);
            while (!coda.empty() && (coda[coda.size() - 1] == '\r' || coda[coda.size() - 1] == ' '))
                coda.erase(coda.size() - 1);
            bool prima = p == 0 || !(std::isalnum(static_cast<unsigned char>(testo[p - 1])) != 0 ||
                                     testo[p - 1] == '_');
            trovata = prima && dopo < testo.size() && testo[dopo] == '(' &&
                      std::isalpha(static_cast<unsigned char>(testo[riga])) != 0 && !coda.empty() &&
                      coda[coda.size() - 1] != ';';
        }
        n += trovata ? 1 : 0;
    }
    return n;
}

// Fra piu' file, quello che definisce piu' routine dell'esercizio, se e' uno solo; se
// no vuoto, e *perche' dice perche' non si sceglie.
inline std::string scegli(const std::vector<std::string> &candidati, const std::vector<std::string> &routine,
                          std::string *perche)
{
    std::string nomi;
    for (std::size_t i = 0; i < candidati.size(); ++i)
        nomi += (i > 0 ? ", " : "") + nome_di(candidati[i]);
    std::string dette;
    for (std::size_t k = 0; k < routine.size(); ++k)
        dette += (k > 0 ? ", " : "") + routine[k];
    std::size_t meglio = 0;
    std::vector<std::string> migliori;
    for (std::size_t i = 0; i < candidati.size() && !routine.empty(); ++i) {
        std::size_t n = definite(leggi_file(candidati[i]), routine);
        if (n > meglio)
            migliori.clear();
        if (n >= meglio && n > 0) {
            meglio = n;
            migliori.push_back(candidati[i]);
        }
    }
    if (migliori.size() == 1) {
        *perche = "dei file " + nomi + " ho preso " + nome_di(migliori[0]) + ", che definisce " + dette;
        return migliori[0];
    }
    *perche = "ci sono " + std::to_string(candidati.size()) + " file (" + nomi + ") e " +
              (migliori.empty() ? "nessuno" : "piu' d'uno") + " definisce " +
              (routine.empty() ? std::string("le routine") : dette) +
              ": non so quale verificare; lascia nella cartella solo quello giusto";
    return std::string();
}

} // namespace correggi

#endif
