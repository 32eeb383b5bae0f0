// Il confine di una consegna su Linux. Dove c'e' bubblewrap (bwrap, quello di
// Flatpak), la verifica parte dentro: utenti, processi, IPC e rete suoi, il sistema in
// sola lettura e nient'altro che la sua cartella; quando la bolla finisce, il kernel
// ferma ogni processo che vi e' nato. Dove manca, Landlock: un processo toglie a se
// stesso e ai suoi figli il diritto di leggere, scrivere ed eseguire fuori dalla sua
// cartella e dalle cartelle del sistema; dove il kernel lo ha, anche TCP, i socket
// astratti e i segnali verso chi sta fuori. Il programma dello studente ha sempre
// anche Landlock, dentro la bolla. Con un kernel senza Landlock (o senza Linux) e
// senza bwrap non si confina, e correggi lo dice.
#ifndef CORREGGI_CONFINA_H
#define CORREGGI_CONFINA_H

#include "sistema.h"

#include <cstdint>
#include <string>
#include <vector>

#ifdef __linux__
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace correggi {

struct Regole {
    int insieme; // il ruleset di Landlock; -1: nessuno
    Regole() : insieme(-1)
    {
    }
};

#ifdef __linux__
#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif

struct AttributiRegole {
    std::uint64_t accessi_gestiti;
    std::uint64_t rete_gestita; // dalla versione 4
    std::uint64_t ambiti;       // dalla versione 6
};

struct __attribute__((packed)) SottoCartella {
    std::uint64_t accessi_permessi;
    std::int32_t cartella;
};

inline int versione_landlock()
{
    long v = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U);
    return v < 0 ? 0 : static_cast<int>(v);
}

const std::uint64_t eseguire = 1ULL << 0, scrivere = 1ULL << 1, leggere = 1ULL << 2, elencare = 1ULL << 3;

// Tutti i diritti sui file che questo kernel conosce: eseguire, scrivere, leggere,
// elencare, togliere e creare (bit 4-12); dalla versione 2 i collegamenti fra
// cartelle, dalla 3 troncare, dalla 5 gli ioctl dei dispositivi.
inline std::uint64_t diritti(int versione)
{
    std::uint64_t d = eseguire | scrivere | leggere | elencare;
    for (int b = 4; b <= 12; ++b)
        d |= 1ULL << b;
    if (versione >= 2)
        d |= 1ULL << 13;
    if (versione >= 3)
        d |= 1ULL << 14;
    if (versione >= 5)
        d |= 1ULL << 15;
    return d;
}

inline bool aggiungi_regola(int insieme, const char *dove, std::uint64_t permessi)
{
    int fd = open(dove, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Su un file (non una cartella) valgono solo eseguire, scrivere, leggere e troncare.
    struct stat s;
    if (fstat(fd, &s) == 0 && !S_ISDIR(s.st_mode))
        permessi &= eseguire | scrivere | leggere | (1ULL << 14);
    SottoCartella r = {permessi, fd};
    long esito = syscall(SYS_landlock_add_rule, insieme, 1, &r, 0U);
    close(fd);
    return esito == 0;
}

// Le cartelle del sistema che un compilatore e un programma leggono ed eseguono.
inline const std::vector<std::string> &di_sistema()
{
    static const std::vector<std::string> d = {"/usr",
                                               "/lib",
                                               "/lib64",
                                               "/lib32",
                                               "/bin",
                                               "/sbin",
                                               "/etc/ld.so.cache",
                                               "/etc/ld.so.conf",
                                               "/etc/ld.so.conf.d",
                                               "/etc/alternatives",
                                               "/etc/localtime",
                                               "/dev/zero",
                                               "/dev/urandom"};
    return d;
}

// Prima di fork: le regole, pronte per il figlio. Un percorso che non c'e' si salta.
inline Regole prepara_regole(const std::string &cartella, const std::vector<std::string> &leggibili)
{
    Regole r;
    int versione = versione_landlock();
    if (versione == 0)
        return r;
    std::uint64_t tutti = diritti(versione);
    AttributiRegole a = {tutti, 0, 0};
    std::size_t grandezza = sizeof a.accessi_gestiti;
    if (versione >= 4) {
        a.rete_gestita = 1ULL << 0 | 1ULL << 1; // bind e connect TCP, senza regole: nessuno
        grandezza += sizeof a.rete_gestita;
    }
    if (versione >= 6) {
        a.ambiti = 1ULL << 0 | 1ULL << 1; // i socket astratti e i segnali, solo dentro
        grandezza += sizeof a.ambiti;
    }
    long insieme = syscall(SYS_landlock_create_ruleset, &a, grandezza, 0U);
    if (insieme < 0)
        return r;
    r.insieme = static_cast<int>(insieme);
    bool ok = aggiungi_regola(r.insieme, cartella.c_str(), tutti) &&
              aggiungi_regola(r.insieme, "/dev/null", leggere | scrivere);
    const std::vector<std::string> &s = di_sistema();
    for (std::size_t i = 0; i < s.size(); ++i)
        aggiungi_regola(r.insieme, s[i].c_str(), eseguire | leggere | elencare);
    for (std::size_t i = 0; i < leggibili.size(); ++i)
        aggiungi_regola(r.insieme, leggibili[i].c_str(), eseguire | leggere | elencare);
    if (!ok) {
        close(r.insieme);
        r.insieme = -1;
        std::fprintf(stderr, "correggi: non riesco a confinare la consegna in %s\n", cartella.c_str());
        std::exit(1);
    }
    return r;
}

// Nel figlio, prima di exec: con le regole pronte, il confine, o l'uscita.
inline void applica_regole(const Regole &r)
{
    if (r.insieme < 0)
        return;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_landlock_restrict_self, r.insieme, 0U) != 0) {
        static const char m[] = "correggi: non riesco a confinare la consegna\n";
        ssize_t scritti = write(2, m, sizeof m - 1);
        (void)scritti;
        _exit(127);
    }
}

inline void chiudi_regole(Regole &r)
{
    if (r.insieme >= 0)
        close(r.insieme);
    r.insieme = -1;
}

inline bool confinamento_disponibile()
{
    return versione_landlock() > 0;
}

// Landlock non ferma chi cambia permessi, proprietario o date di un file che conosce
// per nome: al programma dello studente queste chiamate rispondono EPERM (seccomp).
// Il compilatore no: ld cambia i permessi del programma che scrive.
inline void niente_permessi()
{
#if defined(__x86_64__) || defined(__aarch64__)
    static const long chiamate[] = {
#ifdef SYS_chmod
        SYS_chmod,
#endif
#ifdef SYS_chown
        SYS_chown,
#endif
#ifdef SYS_lchown
        SYS_lchown,
#endif
#ifdef SYS_utime
        SYS_utime,
#endif
#ifdef SYS_utimes
        SYS_utimes,
#endif
#ifdef SYS_futimesat
        SYS_futimesat,
#endif
#ifdef SYS_fchmodat2
        SYS_fchmodat2,
#endif
        SYS_fchmod,    SYS_fchmodat, SYS_fchown, SYS_fchownat, SYS_utimensat};
    const std::size_t n = sizeof chiamate / sizeof chiamate[0];
    sock_filter filtro[n + 5];
    std::size_t i = 0;
#ifdef __x86_64__
    const std::uint32_t architettura = AUDIT_ARCH_X86_64;
#else
    const std::uint32_t architettura = AUDIT_ARCH_AARCH64;
#endif
    // Un'altra architettura (le chiamate a 32 bit) non passa.
    filtro[i++] = sock_filter{BPF_LD | BPF_W | BPF_ABS, 0, 0, offsetof(seccomp_data, arch)};
    filtro[i++] = sock_filter{BPF_JMP | BPF_JEQ | BPF_K, 1, 0, architettura};
    filtro[i++] = sock_filter{BPF_RET | BPF_K, 0, 0, SECCOMP_RET_KILL_PROCESS};
    filtro[i++] = sock_filter{BPF_LD | BPF_W | BPF_ABS, 0, 0, offsetof(seccomp_data, nr)};
    for (std::size_t k = 0; k < n; ++k)
        filtro[i++] = sock_filter{BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint8_t>(n - k), 0,
                                  static_cast<std::uint32_t>(chiamate[k])};
    filtro[i++] = sock_filter{BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ALLOW};
    sock_filter rifiuto = {BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)};
    std::vector<sock_filter> tutto(filtro, filtro + i);
    tutto.push_back(rifiuto);
    sock_fprog programma = {static_cast<unsigned short>(tutto.size()), tutto.data()};
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma);
#endif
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
    return d + "; il suo programma non cambia permessi, proprietari o date dei file (seccomp)";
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

// Gli argomenti di bwrap davanti al programma: utenti, processi, IPC, rete e nome
// della macchina suoi; le cartelle del sistema e i "leggibili" in sola lettura, la
// cartella della consegna scrivibile, e nient'altro (la radice e' vuota e in sola
// lettura). Con --die-with-parent la bolla muore con correggi; con --new-session il
// programma non scrive nel terminale di chi insegna.
inline std::vector<std::string> argomenti_bolla(const std::string &bwrap, const std::string &cartella,
                                                const std::string &dove,
                                                const std::vector<std::string> &leggibili)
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
    a.push_back("--bind");
    a.push_back(cartella);
    a.push_back(cartella);
    a.push_back("--remount-ro");
    a.push_back("/");
    if (!dove.empty()) {
        a.push_back("--chdir");
        a.push_back(dove);
    }
    a.push_back("--");
    return a;
}

inline std::string confine_detto_bolla()
{
    std::string d = "bubblewrap: vede solo la sua cartella e quelle del sistema, in sola lettura; utenti, "
                    "processi e rete suoi (nessuna connessione, nessun segnale fuori); alla fine il kernel "
                    "ferma ogni processo nato dentro";
    int v = versione_landlock();
    if (v > 0)
        d += "; il suo programma, dentro, anche con Landlock " + std::to_string(v);
    return d + "; niente chmod, chown, utime (seccomp)";
}

#else

inline Regole prepara_regole(const std::string &, const std::vector<std::string> &)
{
    return Regole();
}

inline void applica_regole(const Regole &)
{
}

inline void chiudi_regole(Regole &)
{
}

inline bool confinamento_disponibile()
{
    return false;
}

inline void niente_permessi()
{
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
                                                const std::vector<std::string> &)
{
    return std::vector<std::string>();
}

inline std::string confine_detto_bolla()
{
    return std::string();
}

#endif

} // namespace correggi

#endif
