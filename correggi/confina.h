// Il confine di una consegna su Linux. Dove c'e' bubblewrap (bwrap, quello di
// Flatpak), la verifica parte dentro: utenti, processi, IPC e rete suoi, il sistema in
// sola lettura e nient'altro che la sua cartella, che e' in memoria e di grandezza
// limitata; quando la bolla finisce, il kernel ferma ogni processo che vi e' nato.
// Dove manca, Landlock (in esercizi/comune/confina.h, con cui la verifica confina a sua
// volta ogni corsa del programma dello studente: Landlock, seccomp, il disco e i
// processi). Con un kernel senza Landlock (o senza Linux) e senza bwrap non si
// confina, e correggi lo dice.
#ifndef CORREGGI_CONFINA_H
#define CORREGGI_CONFINA_H

#include "../esercizi/comune/confina.h"
#include "sistema.h"

#include <cstdint>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace correggi {

using esegui::chiudi_regole;
using esegui::landlock_massimo;
using esegui::Regole;
using esegui::versione_landlock;
#ifndef _WIN32
using esegui::applica_processi;
using esegui::limite;
using esegui::LimiteProcessi;
using esegui::prepara_processi;
#endif
#ifdef __linux__
using esegui::di_sistema;
#endif

#ifdef __linux__
// Prima di fork: le regole, pronte per il figlio, o l'uscita.
inline Regole prepara_regole(const std::string &cartella, const std::vector<std::string> &leggibili)
{
    Regole r;
    if (!esegui::prepara_regole(cartella, leggibili, &r)) {
        std::fprintf(stderr, "correggi: non riesco a confinare la consegna in %s\n", cartella.c_str());
        std::exit(1);
    }
    return r;
}

// Nel figlio, prima di exec: con le regole pronte, il confine, o l'uscita.
inline void applica_regole(const Regole &r)
{
    if (!esegui::applica_regole(r)) {
        static const char m[] = "correggi: non riesco a confinare la consegna\n";
        ssize_t scritti = write(2, m, sizeof m - 1);
        (void)scritti;
        _exit(127);
    }
}

inline bool confinamento_disponibile()
{
    return versione_landlock() > 0;
}

// Cio' che il filtro toglie al programma dello studente, con la bolla e senza.
inline std::string filtro_detto()
{
    return "il suo programma non apre socket, non usa IPC, non manda segnali fuori dalla sua corsa e non "
           "cambia permessi, proprietari o date dei file (seccomp)";
}

inline std::string confine_detto()
{
    int v = versione_landlock();
    if (v == 0)
        return std::string();
    std::string d = "Landlock " + std::to_string(v) +
                    ": legge, scrive ed esegue solo nella sua cartella e "
                    "nelle cartelle del sistema";
    if (v >= 4)
        d += ", niente TCP";
    if (v >= 6)
        d += ", niente segnali e socket astratti verso chi sta fuori";
    return d + "; " + filtro_detto();
}

// Il percorso di un programma nel PATH; vuoto se non c'e'.
inline std::string nel_path(const std::string &nome)
{
    std::string path = variabile("PATH");
    std::size_t inizio = 0;
    while (inizio <= path.size()) {
        std::size_t fine = path.find(':', inizio);
        if (fine == std::string::npos)
            fine = path.size();
        std::string p = unisci(path.substr(inizio, fine - inizio), nome);
        if (fine > inizio && access(p.c_str(), X_OK) == 0)
            return p;
        inizio = fine + 1;
    }
    return std::string();
}

// I file di una cartella nella bolla, montati in sola lettura dentro la tmpfs che
// prende il suo posto; le sue cartelle vi si rifanno.
inline void rimonta(const std::string &cartella, std::vector<std::string> *a)
{
    std::vector<std::string> v = voci(cartella);
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = unisci(cartella, v[i]);
        Tipo t = tipo(p);
        if (t == Tipo::cartella) {
            a->insert(a->end(), {"--dir", p});
            rimonta(p, a);
        } else if (t == Tipo::file) {
            a->insert(a->end(), {"--ro-bind", p, p});
        }
    }
}

// Gli argomenti di bwrap davanti al programma: utenti, processi, IPC, rete e nome
// della macchina suoi; le cartelle del sistema e i "leggibili" in sola lettura, la
// cartella della consegna scrivibile, e nient'altro (la radice e' vuota e in sola
// lettura). Con "tmpfs" la cartella e' una tmpfs grande al piu' tanto, con i file
// che ha gia' in sola lettura: cio' che vi si scrive sta in quella grandezza e sparisce
// con la bolla. Con --die-with-parent la bolla muore con correggi; con --new-session
// il programma non scrive nel terminale di chi insegna.
inline std::vector<std::string> argomenti_bolla(const std::string &bwrap, const std::string &cartella,
                                                const std::string &dove,
                                                const std::vector<std::string> &leggibili,
                                                std::uintmax_t tmpfs)
{
    std::vector<std::string> a = {bwrap,
                                  "--unshare-user",
                                  "--unshare-pid",
                                  "--unshare-ipc",
                                  "--unshare-net",
                                  "--unshare-uts",
                                  "--die-with-parent",
                                  "--new-session",
                                  "--proc",
                                  "/proc",
                                  "--dev",
                                  "/dev"};
    std::vector<std::string> sola_lettura = di_sistema();
    sola_lettura.insert(sola_lettura.end(), leggibili.begin(), leggibili.end());
    for (std::size_t i = 0; i < sola_lettura.size(); ++i) {
        const std::string &p = sola_lettura[i];
        struct stat s;
        if (p == "/proc" || p.compare(0, 5, "/dev/") == 0 || lstat(p.c_str(), &s) != 0)
            continue;
        if (S_ISLNK(s.st_mode)) {
            std::vector<char> dove_punta(4096);
            ssize_t n = readlink(p.c_str(), dove_punta.data(), dove_punta.size());
            if (n > 0 && static_cast<std::size_t>(n) < dove_punta.size()) {
                a.push_back("--symlink");
                a.push_back(std::string(dove_punta.data(), static_cast<std::size_t>(n)));
                a.push_back(p);
            }
            continue;
        }
        a.push_back("--ro-bind");
        a.push_back(p);
        a.push_back(p);
    }
    if (tmpfs > 0) {
        a.insert(a.end(), {"--size", std::to_string(tmpfs), "--tmpfs", cartella});
        rimonta(cartella, &a);
    } else {
        a.insert(a.end(), {"--bind", cartella, cartella});
    }
    a.push_back("--remount-ro");
    a.push_back("/");
    if (!dove.empty()) {
        a.push_back("--chdir");
        a.push_back(dove);
    }
    a.push_back("--");
    return a;
}

inline std::string confine_detto_bolla(std::uintmax_t tmpfs)
{
    std::string d = "bubblewrap: vede solo la sua cartella e quelle del sistema, in sola lettura; utenti, "
                    "processi e rete suoi (nessuna connessione, nessun segnale fuori); alla fine il kernel "
                    "ferma ogni processo nato dentro";
    if (tmpfs > 0)
        d += "; scrive in memoria, al piu' " + std::to_string(tmpfs >> 20) +
             " MB, che spariscono con la bolla";
    int v = versione_landlock();
    if (v > 0)
        d += "; dentro, anche Landlock " + std::to_string(v);
    return d + "; " + filtro_detto();
}

#else

inline Regole prepara_regole(const std::string &, const std::vector<std::string> &)
{
    return Regole();
}

inline void applica_regole(const Regole &)
{
}

inline bool confinamento_disponibile()
{
    return false;
}

inline std::string confine_detto()
{
    return std::string();
}

inline std::string nel_path(const std::string &)
{
    return std::string();
}

inline std::vector<std::string> argomenti_bolla(const std::string &, const std::string &, const std::string &,
                                                const std::vector<std::string> &, std::uintmax_t)
{
    return std::vector<std::string>();
}

inline std::string confine_detto_bolla(std::uintmax_t)
{
    return std::string();
}

#endif

} // namespace correggi

#endif
