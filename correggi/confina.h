// Il confine di una consegna su Linux. Dove c'e' bubblewrap (bwrap, quello di
// Flatpak), la verifica parte dentro: utenti, processi, IPC e rete suoi, il sistema in
// sola lettura e nient'altro che la sua cartella, che e' in memoria e di grandezza
// limitata; quando la bolla finisce, il kernel ferma ogni processo che vi e' nato.
// Dove manca, Landlock: un processo toglie a se stesso e ai suoi figli il diritto di
// leggere, scrivere ed eseguire fuori dalla sua cartella e dalle cartelle del sistema;
// dove il kernel lo ha, anche TCP, i socket astratti e i segnali verso chi sta fuori.
// Il programma dello studente ha sempre anche Landlock, dentro la bolla, e un filtro
// delle chiamate di sistema (seccomp) che gli toglie socket, IPC e segnali verso fuori
// con qualunque Landlock. La cartella si misura (occupato) per il limite del disco.
// Con un kernel senza Landlock (o senza Linux) e senza bwrap non si confina, e
// correggi lo dice.
#ifndef CORREGGI_CONFINA_H
#define CORREGGI_CONFINA_H

#include "sistema.h"

#include <cstdint>
#include <string>
#include <vector>

#ifdef __linux__
#include <cerrno>
#include <climits>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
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

// Al piu' questa versione di Landlock (l'opzione nascosta --landlock): il confine di
// un kernel piu' vecchio, provato su questo. -1: quella del kernel.
inline int &landlock_massimo()
{
    static int m = -1;
    return m;
}

#ifndef _WIN32
// Quanto occupa una cartella con cio' che contiene: i blocchi di ogni voce, e almeno
// 4 KiB per voce (anche un file vuoto costa un inode). Si scende con openat e si
// risale con "..", controllando di tornare nella stessa cartella: bastano due
// descrittori a ogni profondita'. false se la cartella cambia mentre la si misura, o
// se una sua cartella non si legge (mkdir con 0300 ne fa una in cui si scrive soltanto).
inline bool occupato(const std::string &cartella, std::uintmax_t *totale)
{
    struct Livello {
        dev_t dispositivo;
        ino_t inode;
        std::vector<std::string> sotto;
        std::size_t prossima;
    };
    const int modo = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    *totale = 0;
    bool finita = false;
    std::vector<Livello> pila;
    int fd = open(cartella.c_str(), modo);
    while (fd >= 0) {
        struct stat s;
        int copia = dup(fd);
        DIR *d = copia < 0 ? nullptr : fdopendir(copia);
        if (d == nullptr || fstat(fd, &s) != 0) {
            if (d != nullptr)
                closedir(d);
            else if (copia >= 0)
                close(copia);
            close(fd);
            break;
        }
        Livello l = {s.st_dev, s.st_ino, std::vector<std::string>(), 0};
        while (const dirent *e = readdir(d)) {
            struct stat v;
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0 ||
                fstatat(fd, e->d_name, &v, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            std::uintmax_t blocchi = static_cast<std::uintmax_t>(v.st_blocks) * 512;
            *totale += blocchi > 4096 ? blocchi : 4096;
            if (S_ISDIR(v.st_mode))
                l.sotto.push_back(e->d_name);
        }
        closedir(d);
        pila.push_back(l);
        // La prossima: una cartella sotto questa, o, risalendo, sotto una di sopra.
        int prossima = -1;
        while (prossima < 0) {
            Livello &cima = pila.back();
            if (cima.prossima < cima.sotto.size()) {
                prossima = openat(fd, cima.sotto[cima.prossima++].c_str(), modo);
                if (prossima < 0 && errno != ENOENT && errno != ENOTDIR && errno != ELOOP)
                    break;
                continue;
            }
            pila.pop_back();
            if (pila.empty()) {
                finita = true;
                break;
            }
            int sopra = openat(fd, "..", modo);
            bool stessa = sopra >= 0 && fstat(sopra, &s) == 0 && s.st_dev == pila.back().dispositivo &&
                          s.st_ino == pila.back().inode;
            close(fd);
            fd = sopra;
            if (!stessa)
                break;
        }
        if (fd >= 0)
            close(fd);
        fd = prossima;
    }
    return finita;
}
#endif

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
    int k = v < 0 ? 0 : static_cast<int>(v);
    return landlock_massimo() >= 0 && landlock_massimo() < k ? landlock_massimo() : k;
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

// Il filtro delle chiamate di sistema del programma dello studente (seccomp), che
// vale con qualunque Landlock e anche senza. Rifiuta (EPERM):
// - cambiare permessi, proprietario o date, e troncare per nome (Landlock lo ferma
//   solo dalla versione 3): il compilatore no, ld cambia i permessi di cio' che scrive;
// - ogni socket, di ogni famiglia, e io_uring, che ne apre senza chiamate da filtrare;
// - la memoria condivisa, i semafori e le code di System V e POSIX, che restano dopo
//   la corsa e la toccano da fuori; le chiavi del kernel, che l'utente ha in comune;
// - i segnali fuori dalla sua corsa. Il programma parte in una sessione sua (setsid),
//   con il pid P; kill passa solo per 0 (il suo gruppo: nella sessione nuova ci sono
//   solo i suoi), P e -P, gli altri segnali a un processo solo per P (raise e abort
//   mandano tgkill a P); niente pidfd, ptrace, F_SETOWN e FIOSETOWN (il SIGIO va a
//   chi si vuole). Il numero P non torna a un altro finche' la sessione ha processi,
//   e quando P finisce correggi ferma gli altri;
// - i limiti, la priorita' e i processori degli altri processi dell'utente: un
//   RLIMIT_CPU di un secondo ferma un processo come un segnale.
struct Filtro {
    std::vector<sock_filter> istruzioni;
    std::vector<std::size_t> io, meno_io; // le istruzioni che confrontano con P e -P
};

#if (defined(__x86_64__) || defined(__aarch64__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline void istruzione(Filtro &f, unsigned short codice, std::uint32_t k, std::uint8_t si = 0,
                       std::uint8_t no = 0)
{
    f.istruzioni.push_back(sock_filter{codice, si, no, k});
}

// La parte bassa (i 32 bit di un int, i primi in memoria) dell'argomento n della chiamata.
inline std::uint32_t argomento(int n)
{
    return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * static_cast<std::size_t>(n));
}

const std::uint32_t rifiuta = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
const std::uint32_t permetti = SECCOMP_RET_ALLOW;

// I segnaposto di P e -P fra i valori di "dipende".
const long io_stesso = LONG_MAX, meno_io_stesso = LONG_MIN;

// Per la chiamata nr: l'argomento n e' confrontato con i valori dati; uguale a uno,
// la risposta e' "se_uguale", se no l'altra.
inline void dipende(Filtro &f, long nr, int n, const std::vector<long> &valori, std::uint32_t se_uguale)
{
    const std::size_t dentro = 1 + valori.size() + 2;
    istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nr), 0,
               static_cast<std::uint8_t>(dentro));
    istruzione(f, BPF_LD | BPF_W | BPF_ABS, argomento(n));
    for (std::size_t i = 0; i < valori.size(); ++i) {
        if (valori[i] == io_stesso)
            f.io.push_back(f.istruzioni.size());
        else if (valori[i] == meno_io_stesso)
            f.meno_io.push_back(f.istruzioni.size());
        istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(valori[i]),
                   static_cast<std::uint8_t>(valori.size() - i), 0);
    }
    istruzione(f, BPF_RET | BPF_K, se_uguale == permetti ? rifiuta : permetti);
    istruzione(f, BPF_RET | BPF_K, se_uguale);
}
#endif

// Prima di fork: il filtro, da completare nel figlio con il suo pid.
inline Filtro prepara_filtro()
{
    Filtro f;
#if (defined(__x86_64__) || defined(__aarch64__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // clang-format off
    static const long rifiutate[] = {
        // Permessi, proprietari, date; troncare per nome.
#ifdef SYS_chmod
        SYS_chmod, SYS_chown, SYS_lchown, SYS_utime, SYS_utimes, SYS_futimesat,
#endif
#ifdef SYS_fchmodat2
        SYS_fchmodat2,
#endif
        SYS_fchmod, SYS_fchmodat, SYS_fchown, SYS_fchownat, SYS_utimensat, SYS_truncate,
        // I socket e io_uring.
        SYS_socket, SYS_socketpair, SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register,
        // Gli IPC di System V e POSIX, le chiavi.
        SYS_shmget, SYS_shmat, SYS_shmctl, SYS_semget, SYS_semop, SYS_semtimedop, SYS_semctl, SYS_msgget,
        SYS_msgsnd, SYS_msgrcv, SYS_msgctl, SYS_mq_open, SYS_mq_unlink, SYS_mq_timedsend, SYS_mq_timedreceive,
        SYS_mq_notify, SYS_mq_getsetattr, SYS_add_key, SYS_request_key, SYS_keyctl,
        // Gli altri processi.
#ifdef SYS_pidfd_getfd
        SYS_pidfd_getfd,
#endif
        SYS_pidfd_open, SYS_pidfd_send_signal, SYS_ptrace, SYS_process_vm_readv, SYS_process_vm_writev,
        SYS_setpriority, SYS_ioprio_set};
    // clang-format on
#ifdef __x86_64__
    const std::uint32_t architettura = AUDIT_ARCH_X86_64;
#else
    const std::uint32_t architettura = AUDIT_ARCH_AARCH64;
#endif
    // Un'altra architettura (le chiamate a 32 bit) non passa.
    istruzione(f, BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, architettura, 1, 0);
    istruzione(f, BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    istruzione(f, BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
#ifdef __x86_64__
    // Le chiamate x32 hanno la stessa architettura e un altro numero.
    istruzione(f, BPF_JMP | BPF_JGE | BPF_K, 0x40000000U, 0, 1);
    istruzione(f, BPF_RET | BPF_K, rifiuta);
#endif
    for (std::size_t i = 0; i < sizeof rifiutate / sizeof rifiutate[0]; ++i) {
        istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(rifiutate[i]), 0, 1);
        istruzione(f, BPF_RET | BPF_K, rifiuta);
    }
    dipende(f, SYS_kill, 0, {0, io_stesso, meno_io_stesso}, permetti);
    dipende(f, SYS_tkill, 0, {io_stesso}, permetti);
    dipende(f, SYS_tgkill, 0, {io_stesso}, permetti);
    dipende(f, SYS_rt_sigqueueinfo, 0, {io_stesso}, permetti);
    dipende(f, SYS_rt_tgsigqueueinfo, 0, {io_stesso}, permetti);
    for (long nr : {SYS_prlimit64, SYS_sched_setaffinity, SYS_sched_setscheduler, SYS_sched_setparam,
                    SYS_sched_setattr})
        dipende(f, nr, 0, {0, io_stesso}, permetti);
    dipende(f, SYS_fcntl, 1, {F_SETOWN, F_SETOWN_EX, F_SETSIG}, rifiuta);
    dipende(f, SYS_ioctl, 1, {FIOSETOWN, SIOCSPGRP, TIOCSPGRP, TIOCSTI}, rifiuta);
    istruzione(f, BPF_RET | BPF_K, permetti);
#endif
    return f;
}

// Nel figlio, prima di exec e dopo le regole: il filtro con il suo pid, o l'uscita.
inline void applica_filtro(Filtro &f)
{
    if (f.istruzioni.empty())
        return;
    const std::uint32_t io = static_cast<std::uint32_t>(getpid());
    for (std::size_t i = 0; i < f.io.size(); ++i)
        f.istruzioni[f.io[i]].k = io;
    for (std::size_t i = 0; i < f.meno_io.size(); ++i)
        f.istruzioni[f.meno_io[i]].k = 0U - io;
    sock_fprog programma = {static_cast<unsigned short>(f.istruzioni.size()), f.istruzioni.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma) != 0) {
        static const char m[] = "correggi: non riesco a filtrare le chiamate del programma\n";
        ssize_t scritti = write(2, m, sizeof m - 1);
        (void)scritti;
        _exit(127);
    }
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

inline void chiudi_regole(Regole &)
{
}

inline bool confinamento_disponibile()
{
    return false;
}

struct Filtro {};

inline Filtro prepara_filtro()
{
    return Filtro();
}

inline void applica_filtro(Filtro &)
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
