// confina.h: il confine di un programma su Linux, per esegui.h e per chi lo avvia da
// fuori (correggi). Landlock: il programma toglie a se stesso e ai suoi figli il
// diritto di leggere, scrivere ed eseguire fuori dalla sua cartella e dalle cartelle
// del sistema; dove il kernel lo ha, anche TCP, i socket astratti e i segnali verso chi
// sta fuori. Un filtro delle chiamate di sistema (seccomp) gli toglie socket, IPC e
// segnali verso fuori con qualunque Landlock. Il limite dei suoi processi e' suo, in
// un namespace degli utenti nuovo; la sua cartella si misura (occupato) per il limite
// del disco. Altrove (e con un kernel senza Landlock) non si confina nulla.
//
// Le regole e il filtro si preparano prima di fork; nel figlio, prima di exec, si
// applicano con sole chiamate di sistema.
//
// C++98, come esegui.h.

#ifndef CONFINA_H
#define CONFINA_H

#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <climits>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <linux/sockios.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#endif

namespace esegui {

// Al piu' questa versione di Landlock (l'opzione nascosta --landlock): il confine di
// un kernel piu' vecchio, provato su questo. -1: quella del kernel.
inline int &landlock_massimo()
{
    static int m = -1;
    return m;
}

struct Regole {
    int insieme; // il ruleset di Landlock; -1: nessuno
    Regole() : insieme(-1)
    {
    }
};

#ifndef _WIN32
// Quanto occupa una cartella con cio' che contiene: i blocchi di ogni voce, e almeno
// 4 KiB per voce (anche un file vuoto costa un inode). Si scende con openat e si
// risale con "..", controllando di tornare nella stessa cartella: bastano due
// descrittori a ogni profondita'. false se la cartella cambia mentre la si misura, o
// se una sua cartella non si legge (mkdir con 0300 ne fa una in cui si scrive soltanto).
struct Livello {
    dev_t dispositivo;
    ino_t inode;
    std::vector<std::string> sotto; // le sue cartelle
    size_t prossima;                // la prima da visitare
};

inline bool occupato(const std::string &cartella, uintmax_t *totale)
{
    const int modo = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    *totale = 0;
    bool finita = false;
    std::vector<Livello> pila;
    int fd = open(cartella.c_str(), modo);
    while (fd >= 0) {
        struct stat s;
        int copia = dup(fd);
        DIR *d = copia < 0 ? 0 : fdopendir(copia);
        if (d == 0 || fstat(fd, &s) != 0) {
            if (d != 0)
                closedir(d);
            else if (copia >= 0)
                close(copia);
            close(fd);
            break;
        }
        Livello l;
        l.dispositivo = s.st_dev;
        l.inode = s.st_ino;
        l.prossima = 0;
        while (const dirent *e = readdir(d)) {
            struct stat v;
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0 ||
                fstatat(fd, e->d_name, &v, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            uintmax_t blocchi = static_cast<uintmax_t>(v.st_blocks) * 512;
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

// Nel figlio, prima di exec.
inline void limite(int quale, uintmax_t valore)
{
    rlimit r;
    r.rlim_cur = r.rlim_max = static_cast<rlim_t>(valore);
    setrlimit(quale, &r);
}

// Le voci numeriche di /proc: i processi.
inline std::vector<std::string> processi_in_proc()
{
    std::vector<std::string> v;
    DIR *d = opendir("/proc");
    if (d == 0)
        return v;
    while (const dirent *e = readdir(d))
        if (e->d_name[0] != '\0' && std::strspn(e->d_name, "0123456789") == std::strlen(e->d_name))
            v.push_back(e->d_name);
    closedir(d);
    return v;
}
#endif

#ifdef __linux__
#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif

struct AttributiRegole {
    uint64_t accessi_gestiti;
    uint64_t rete_gestita; // dalla versione 4
    uint64_t ambiti;       // dalla versione 6
};

struct __attribute__((packed)) SottoCartella {
    uint64_t accessi_permessi;
    int32_t cartella;
};

inline int versione_landlock()
{
    long v = syscall(SYS_landlock_create_ruleset, static_cast<void *>(0), static_cast<size_t>(0), 1U);
    int k = v < 0 ? 0 : static_cast<int>(v);
    return landlock_massimo() >= 0 && landlock_massimo() < k ? landlock_massimo() : k;
}

inline uint64_t bit(int n)
{
    return static_cast<uint64_t>(1) << n;
}

const uint64_t eseguire = 1, scrivere = 2, leggere = 4, elencare = 8;

// Tutti i diritti sui file che questo kernel conosce: eseguire, scrivere, leggere,
// elencare, togliere e creare (bit 4-12); dalla versione 2 i collegamenti fra
// cartelle, dalla 3 troncare, dalla 5 gli ioctl dei dispositivi.
inline uint64_t diritti(int versione)
{
    uint64_t d = eseguire | scrivere | leggere | elencare;
    for (int b = 4; b <= 12; ++b)
        d |= bit(b);
    if (versione >= 2)
        d |= bit(13);
    if (versione >= 3)
        d |= bit(14);
    if (versione >= 5)
        d |= bit(15);
    return d;
}

inline bool aggiungi_regola(int insieme, const char *dove, uint64_t permessi)
{
    int fd = open(dove, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Su un file (non una cartella) valgono solo eseguire, scrivere, leggere e troncare.
    struct stat s;
    if (fstat(fd, &s) == 0 && !S_ISDIR(s.st_mode))
        permessi &= eseguire | scrivere | leggere | bit(14);
    SottoCartella r;
    r.accessi_permessi = permessi;
    r.cartella = fd;
    long esito = syscall(SYS_landlock_add_rule, insieme, 1, &r, 0U);
    close(fd);
    return esito == 0;
}

// Le cartelle del sistema che un compilatore e un programma leggono ed eseguono.
inline std::vector<std::string> di_sistema()
{
    static const char *const d[] = {"/usr",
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
    return std::vector<std::string>(d, d + sizeof d / sizeof d[0]);
}

// Prima di fork: le regole, pronte per il figlio; nessuna dove il kernel non ha
// Landlock. Un percorso che non c'e' si salta. false se la cartella non si confina.
inline bool prepara_regole(const std::string &cartella, const std::vector<std::string> &leggibili, Regole *r)
{
    int versione = versione_landlock();
    if (versione == 0)
        return true;
    uint64_t tutti = diritti(versione);
    AttributiRegole a;
    a.accessi_gestiti = tutti;
    a.rete_gestita = 0;
    a.ambiti = 0;
    size_t grandezza = sizeof a.accessi_gestiti;
    if (versione >= 4) {
        a.rete_gestita = bit(0) | bit(1); // bind e connect TCP, senza regole: nessuno
        grandezza += sizeof a.rete_gestita;
    }
    if (versione >= 6) {
        a.ambiti = bit(0) | bit(1); // i socket astratti e i segnali, solo dentro
        grandezza += sizeof a.ambiti;
    }
    long insieme = syscall(SYS_landlock_create_ruleset, &a, grandezza, 0U);
    if (insieme < 0)
        return true;
    r->insieme = static_cast<int>(insieme);
    bool ok = aggiungi_regola(r->insieme, cartella.c_str(), tutti) &&
              aggiungi_regola(r->insieme, "/dev/null", leggere | scrivere);
    std::vector<std::string> s = di_sistema();
    s.insert(s.end(), leggibili.begin(), leggibili.end());
    for (size_t i = 0; i < s.size(); ++i)
        aggiungi_regola(r->insieme, s[i].c_str(), eseguire | leggere | elencare);
    if (!ok) {
        close(r->insieme);
        r->insieme = -1;
    }
    return ok;
}

// Nel figlio, prima di exec: con le regole pronte, il confine. false se non si mette.
inline bool applica_regole(const Regole &r)
{
    return r.insieme < 0 || (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                             syscall(SYS_landlock_restrict_self, r.insieme, 0U) == 0);
}

inline void chiudi_regole(Regole &r)
{
    if (r.insieme >= 0)
        close(r.insieme);
    r.insieme = -1;
}

// Il limite dei processi di una corsa, solo suo. RLIMIT_NPROC conta i processi
// dell'utente nel suo user namespace (dal kernel 5.14): nel figlio, in uno nuovo,
// ci sono solo quelli della corsa, e le consegne verificate insieme non si tolgono
// posti. Dentro un namespace gia' fatto (dalla bolla di correggi) non se ne fa un
// altro (Landlock non lascerebbe scrivere chi vi e' l'utente): il limite si aggiunge
// ai processi che vi sono ora. Dove il namespace non si fa (spenti, o un kernel piu'
// vecchio) si aggiunge ai processi dell'utente, e resta una parte dei suoi.
struct LimiteProcessi {
    unsigned processi; // 0: nessun limite
    bool nuovo;        // in un namespace nuovo
    unsigned gia;      // i processi che il limite conta ora, se no
    char uid_map[48];
    char gid_map[48];
};

inline bool kernel_almeno(int maggiore, int minore)
{
    utsname u;
    int a = 0;
    int b = 0;
    return uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &a, &b) == 2 &&
           (a > maggiore || (a == maggiore && b >= minore));
}

// Fuori da ogni namespace degli utenti la mappa e' tutta: 0 0 4294967295.
inline bool in_un_namespace()
{
    unsigned long dentro = 0;
    unsigned long fuori = 0;
    unsigned long quanti = 0;
    std::FILE *f = std::fopen("/proc/self/uid_map", "r");
    if (f == 0)
        return false;
    int letti = std::fscanf(f, "%lu %lu %lu", &dentro, &fuori, &quanti);
    std::fclose(f);
    return letti > 0 && !(letti == 3 && dentro == 0 && fuori == 0 && quanti == 4294967295UL);
}

// I processi del namespace degli utenti di questo (quelli di altri, o fuori dal suo
// Landlock, non si leggono: non vi sono); o, con "dell_utente", quelli dell'utente.
inline unsigned processi_contati(bool dell_utente)
{
    unsigned n = 0;
    char mio[256];
    char suo[256];
    ssize_t m = readlink("/proc/self/ns/user", mio, sizeof mio);
    std::vector<std::string> v = processi_in_proc();
    for (size_t i = 0; i < v.size(); ++i) {
        std::string p = "/proc/" + v[i];
        struct stat s;
        if (dell_utente) {
            n += stat(p.c_str(), &s) == 0 && s.st_uid == getuid() ? 1 : 0;
            continue;
        }
        ssize_t k = readlink((p + "/ns/user").c_str(), suo, sizeof suo);
        if (m > 0 && k == m && std::memcmp(mio, suo, static_cast<size_t>(m)) == 0)
            ++n;
    }
    return n;
}

// Prima di fork.
inline LimiteProcessi prepara_processi(unsigned processi)
{
    LimiteProcessi l;
    l.processi = processi;
    bool per_namespace = processi > 0 && kernel_almeno(5, 14);
    bool dentro = per_namespace && in_un_namespace();
    l.nuovo = per_namespace && !dentro;
    l.gia = processi == 0 ? 0 : processi_contati(!dentro);
    std::sprintf(l.uid_map, "%lu %lu 1\n", static_cast<unsigned long>(getuid()),
                 static_cast<unsigned long>(getuid()));
    std::sprintf(l.gid_map, "%lu %lu 1\n", static_cast<unsigned long>(getgid()),
                 static_cast<unsigned long>(getgid()));
    return l;
}

inline void scrivi_in(const char *file, const char *testo)
{
    int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ssize_t n = write(fd, testo, std::strlen(testo));
    (void)n;
    close(fd);
}

// Nel figlio, prima di exec: solo chiamate di sistema. L'utente resta lo stesso anche
// dentro il namespace (chi insegna, o root), se il sistema lascia scriverlo.
inline void applica_processi(const LimiteProcessi &l)
{
    if (l.processi == 0)
        return;
    if (l.nuovo && unshare(CLONE_NEWUSER) == 0) {
        scrivi_in("/proc/self/uid_map", l.uid_map);
        scrivi_in("/proc/self/setgroups", "deny");
        scrivi_in("/proc/self/gid_map", l.gid_map);
        limite(RLIMIT_NPROC, 1U + l.processi);
        return;
    }
    limite(RLIMIT_NPROC, l.gia + l.processi);
}

// Il filtro delle chiamate di sistema di un programma confinato (seccomp), che vale
// con qualunque Landlock e anche senza. Rifiuta (EPERM):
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
//   e quando P finisce chi lo ha avviato ferma gli altri;
// - i limiti, la priorita' e i processori degli altri processi dell'utente: un
//   RLIMIT_CPU di un secondo ferma un processo come un segnale.
struct Filtro {
    std::vector<sock_filter> istruzioni;
    std::vector<size_t> io, meno_io; // le istruzioni che confrontano con P e -P
};

#if (defined(__x86_64__) || defined(__aarch64__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline void istruzione(Filtro &f, unsigned short codice, uint32_t k, uint8_t si = 0, uint8_t no = 0)
{
    sock_filter s;
    s.code = codice;
    s.jt = si;
    s.jf = no;
    s.k = k;
    f.istruzioni.push_back(s);
}

// La parte bassa (i 32 bit di un int, i primi in memoria) dell'argomento n della chiamata.
inline uint32_t argomento(int n)
{
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * static_cast<size_t>(n));
}

const uint32_t rifiuta = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
const uint32_t permetti = SECCOMP_RET_ALLOW;

// I segnaposto di P e -P fra i valori di "dipende".
const long io_stesso = LONG_MAX, meno_io_stesso = LONG_MIN;

// Per la chiamata nr: l'argomento n e' confrontato con gli n_valori valori dati;
// uguale a uno, la risposta e' "se_uguale", se no l'altra.
inline void dipende(Filtro &f, long nr, int n, const long *valori, size_t n_valori, uint32_t se_uguale)
{
    const size_t dentro = 1 + n_valori + 2;
    istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(nr), 0, static_cast<uint8_t>(dentro));
    istruzione(f, BPF_LD | BPF_W | BPF_ABS, argomento(n));
    for (size_t i = 0; i < n_valori; ++i) {
        if (valori[i] == io_stesso)
            f.io.push_back(f.istruzioni.size());
        else if (valori[i] == meno_io_stesso)
            f.meno_io.push_back(f.istruzioni.size());
        istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(valori[i]),
                   static_cast<uint8_t>(n_valori - i), 0);
    }
    istruzione(f, BPF_RET | BPF_K, se_uguale == permetti ? rifiuta : permetti);
    istruzione(f, BPF_RET | BPF_K, se_uguale);
}

template <size_t N> void dipende(Filtro &f, long nr, int n, const long (&valori)[N], uint32_t se_uguale)
{
    dipende(f, nr, n, valori, N, se_uguale);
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
    static const long segnali[] = {0, io_stesso, meno_io_stesso};
    static const long solo_io[] = {io_stesso};
    static const long io_o_zero[] = {0, io_stesso};
    static const long altri_processi[] = {SYS_prlimit64, SYS_sched_setaffinity, SYS_sched_setscheduler,
                                          SYS_sched_setparam, SYS_sched_setattr};
    static const long proprietario[] = {F_SETOWN, F_SETOWN_EX, F_SETSIG};
    static const long proprietario_ioctl[] = {FIOSETOWN, SIOCSPGRP, TIOCSPGRP, TIOCSTI};
    // clang-format on
#ifdef __x86_64__
    const uint32_t architettura = AUDIT_ARCH_X86_64;
#else
    const uint32_t architettura = AUDIT_ARCH_AARCH64;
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
    for (size_t i = 0; i < sizeof rifiutate / sizeof rifiutate[0]; ++i) {
        istruzione(f, BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(rifiutate[i]), 0, 1);
        istruzione(f, BPF_RET | BPF_K, rifiuta);
    }
    dipende(f, SYS_kill, 0, segnali, permetti);
    dipende(f, SYS_tkill, 0, solo_io, permetti);
    dipende(f, SYS_tgkill, 0, solo_io, permetti);
    dipende(f, SYS_rt_sigqueueinfo, 0, solo_io, permetti);
    dipende(f, SYS_rt_tgsigqueueinfo, 0, solo_io, permetti);
    for (size_t i = 0; i < sizeof altri_processi / sizeof altri_processi[0]; ++i)
        dipende(f, altri_processi[i], 0, io_o_zero, permetti);
    dipende(f, SYS_fcntl, 1, proprietario, rifiuta);
    dipende(f, SYS_ioctl, 1, proprietario_ioctl, rifiuta);
    istruzione(f, BPF_RET | BPF_K, permetti);
#endif
    return f;
}

// Nel figlio, prima di exec e dopo le regole: il filtro con il suo pid. false se non
// si mette.
inline bool applica_filtro(Filtro &f)
{
    if (f.istruzioni.empty())
        return true;
    const uint32_t io = static_cast<uint32_t>(getpid());
    for (size_t i = 0; i < f.io.size(); ++i)
        f.istruzioni[f.io[i]].k = io;
    for (size_t i = 0; i < f.meno_io.size(); ++i)
        f.istruzioni[f.meno_io[i]].k = 0U - io;
    sock_fprog programma;
    programma.len = static_cast<unsigned short>(f.istruzioni.size());
    // C++98: il vettore non ha data().
    // NOLINTNEXTLINE(readability-container-data-pointer)
    programma.filter = &f.istruzioni[0];
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma) == 0;
}

#else

inline int versione_landlock()
{
    return 0;
}

inline bool prepara_regole(const std::string &, const std::vector<std::string> &, Regole *)
{
    return true;
}

inline bool applica_regole(const Regole &)
{
    return true;
}

inline void chiudi_regole(Regole &)
{
}

struct LimiteProcessi {
    unsigned processi;
};

inline LimiteProcessi prepara_processi(unsigned processi)
{
    LimiteProcessi l;
    l.processi = processi;
    return l;
}

#ifndef _WIN32
// Altrove il limite e' una parte di quelli dell'utente.
inline void applica_processi(const LimiteProcessi &l)
{
    if (l.processi > 0)
        limite(RLIMIT_NPROC, l.processi);
}
#endif

struct Filtro {};

inline Filtro prepara_filtro()
{
    return Filtro();
}

inline bool applica_filtro(Filtro &)
{
    return true;
}

#endif

} // namespace esegui

#endif
