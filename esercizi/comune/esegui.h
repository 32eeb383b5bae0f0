// esegui.h: avvia un programma e lo tiene nei suoi limiti, per la verifica (e per
// chi altro avvia programmi degli studenti).
//
// Il programma parte da un vettore di argomenti, mai da una shell; legge lo stdin da
// un file o da nulla; stdout e stderr restano in memoria, e mai piu' del massimo di
// byte (su disco non va nulla); ha un tempo e una memoria massimi. Alla fine non resta
// nulla di cio' che ha avviato: il suo gruppo di processi e, su Linux, ogni suo
// discendente, anche se ha cambiato gruppo o sessione (questo processo ne diventa il
// raccoglitore, PR_SET_CHILD_SUBREAPER). Confinato (Comando::confina), ha anche il
// confine di confina.h: la sua cartella e il sistema, nessun socket, IPC o segnale
// fuori dalla sua corsa, i suoi processi e il suo disco contati.
//
// C++98, con le chiamate di sistema di POSIX o di Win32 e nient'altro: si compila con
// la riga sola della verifica, anche con il MinGW di Code::Blocks.

#ifndef ESEGUI_H
#define ESEGUI_H

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "confina.h"

#ifdef _WIN32
#include <windows.h>
// sddl.h e psapi.h vogliono windows.h prima di se'; GetProcessMemoryInfo di kernel32,
// senza la libreria psapi.
#include <sddl.h>
#ifndef PSAPI_VERSION
#define PSAPI_VERSION 2
#endif
#include <psapi.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#endif

namespace esegui {

// Che cosa avviare, e con quali limiti: il tempo e l'output si danno sempre.
struct Comando {
    std::vector<std::string> argomenti; // il primo e' il programma: con una / e' un percorso, se no si
                                        // cerca nel PATH
    std::string ingresso;               // il file dello stdin; vuoto: nulla
    std::vector<std::string> ambiente;  // "NOME=valore": solo per il programma
    std::string cartella;               // dove parte; vuota: qui
    double secondi;                     // di tempo vero, dall'avvio
    unsigned long byte;                 // di stdout e stderr insieme
    unsigned long memoria;              // byte di memoria per processo; 0: nessun limite
    unsigned long file;                 // byte di un file che scrive (POSIX); 0: nessun limite
    bool seguito;                       // Windows: lo si segue da debugger, e un crollo non apre quello
                                        // del sistema
    unsigned processi;                  // quanti ne puo' avere insieme; 0: 64 su Windows, altrove nessun
                                        // limite
    std::string confina;                // POSIX: la sola cartella che vede, con il sistema, in una
                                        // sessione sua e con il filtro di confina.h; vuota: nessun confine
    unsigned long disco;                // byte al piu' nella cartella "confina", misurata; 0: nessun limite

    Comando(double s, unsigned long b)
        : secondi(s), byte(b), memoria(0), file(0), seguito(false), processi(0), disco(0)
    {
    }
};

struct Esito {
    enum Fine { FINITO, TEMPO, OUTPUT, DISCO, MEMORIA, NON_PARTITO, INTERROTTO };
    Fine fine;
    int stato;          // di uscita; su POSIX 128 + il segnale che lo ha fermato
    std::string uscita; // stdout, al piu' Comando::byte
    std::string errori; // stderr, nello stesso conto
    std::string perche; // NON_PARTITO: il motivo

    Esito() : fine(FINITO), stato(0)
    {
    }
};

// Il segnale di interruzione (Ctrl+C), visto da ascolta_interruzione.
inline volatile std::sig_atomic_t &interruzione()
{
    static volatile std::sig_atomic_t ricevuta = 0;
    return ricevuta;
}

// Vero dopo un Ctrl+C, se ascolta_interruzione e' stata chiamata.
inline bool interrotto()
{
    return interruzione() != 0;
}

#ifdef _WIN32

inline BOOL WINAPI al_controllo(DWORD tipo)
{
    if (tipo == CTRL_C_EVENT || tipo == CTRL_BREAK_EVENT || tipo == CTRL_CLOSE_EVENT) {
        interruzione() = 1;
        return TRUE;
    }
    return FALSE;
}

// Ctrl+C non ferma piu' questo processo di colpo: ferma la corsa in atto, che finisce
// con INTERROTTO, e interrotto() lo dice.
inline void ascolta_interruzione()
{
    SetConsoleCtrlHandler(al_controllo, TRUE);
    // Un programma che si rompe non apre la finestra di Windows che aspetta un clic.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

// UTF-8 se lo e', se no la codifica del sistema (un percorso dato da Code::Blocks).
inline std::wstring largo(const std::string &s)
{
    if (s.empty())
        return std::wstring();
    UINT codifica = CP_UTF8;
    int n = MultiByteToWideChar(codifica, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), 0, 0);
    if (n <= 0) {
        codifica = CP_ACP;
        n = MultiByteToWideChar(codifica, 0, s.data(), static_cast<int>(s.size()), 0, 0);
    }
    std::vector<wchar_t> w(static_cast<size_t>(n) + 1, L'\0');
    MultiByteToWideChar(codifica, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return std::wstring(&w[0], static_cast<size_t>(n));
}

// Un argomento della riga di comando di Windows, come lo rilegge il runtime del C.
inline std::wstring cita_argomento(const std::wstring &a)
{
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos)
        return a;
    std::wstring r = L"\"";
    size_t barre = 0;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] == L'\\') {
            barre++;
            continue;
        }
        r.append(a[i] == L'"' ? 2 * barre + 1 : barre, L'\\');
        barre = 0;
        r += a[i];
    }
    r.append(2 * barre, L'\\');
    return r + L"\"";
}

inline bool crea_cartella(const std::string &percorso)
{
    return CreateDirectoryW(largo(percorso).c_str(), 0) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Nessuno, dalla nascita di un processo avviato da qui, lo apre per fermarlo, per
// leggerne o scriverne la memoria o per aprirvi un thread (TerminateProcess,
// ReadProcessMemory, CreateRemoteThread...): il suo DACL lo nega a tutti, e chi lo
// avvia ha gia' il suo handle con ogni diritto. Un programma di una consegna non ferma
// quelli delle altre, ne' correggi. 0x0001 TERMINATE, 0x0002 CREATE_THREAD, 0x0008
// VM_OPERATION, 0x0010 VM_READ, 0x0020 VM_WRITE, 0x0040 DUP_HANDLE, 0x0200
// SET_INFORMATION, 0x0800 SUSPEND_RESUME. Nullo se Windows non lo da'.
inline SECURITY_ATTRIBUTES *processo_protetto()
{
    static SECURITY_ATTRIBUTES sa;
    static bool fatto = false;
    if (!fatto) {
        sa.nLength = sizeof sa;
        sa.bInheritHandle = FALSE;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:(D;;0xA7B;;;WD)(A;;0x1FFFFF;;;WD)", SDDL_REVISION_1, &sa.lpSecurityDescriptor, 0))
            sa.lpSecurityDescriptor = 0;
        fatto = true;
    }
    return sa.lpSecurityDescriptor != 0 ? &sa : 0;
}

// Un evento del programma seguito da debugger, se arriva entro "ms": la seconda volta
// di un'eccezione (nessuno la gestisce) lo ferma con il suo codice, come Windows senza
// debugger, invece di aprire quello del sistema (sotto wine, winedbg, che consuma il
// tempo del caso). I primi breakpoint sono del caricatore: uno, e per un programma a
// 32 bit su Windows a 64 un altro (0x4000001F).
inline void segui(HANDLE processo, DWORD ms, unsigned *caricatore)
{
    DEBUG_EVENT ev;
    if (!WaitForDebugEvent(&ev, ms))
        return;
    DWORD risposta = DBG_CONTINUE;
    if (ev.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && ev.u.CreateProcessInfo.hFile != 0)
        CloseHandle(ev.u.CreateProcessInfo.hFile);
    if (ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && ev.u.LoadDll.hFile != 0)
        CloseHandle(ev.u.LoadDll.hFile);
    if (ev.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
        DWORD codice = ev.u.Exception.ExceptionRecord.ExceptionCode;
        unsigned quale = codice == EXCEPTION_BREAKPOINT ? 1U : codice == 0x4000001F ? 2U : 0U;
        if (quale != 0 && (*caricatore & quale) == 0)
            *caricatore |= quale;
        else if (!ev.u.Exception.dwFirstChance)
            TerminateProcess(processo, codice);
        else
            risposta = DBG_EXCEPTION_NOT_HANDLED;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, risposta);
}

// Da una pipe, senza aspettare, un pezzo: i byte letti; 0 se si e' chiusa o non si
// legge; -1 se non ha nulla.
inline long leggi_pezzo(HANDLE pipe, char *pezzo, DWORD grandezza)
{
    DWORD pronti = 0;
    DWORD n = 0;
    if (!PeekNamedPipe(pipe, 0, 0, 0, &pronti, 0))
        return 0;
    if (pronti == 0)
        return -1;
    if (!ReadFile(pipe, pezzo, pronti < grandezza ? pronti : grandezza, &n, 0))
        return 0;
    return static_cast<long>(n);
}

// Un processo del Job oltre la memoria: lo dice la porta del Job o, sotto wine, dove il
// Job non la limita, la memoria che il programma ha chiesto (commit charge).
inline bool al_limite_della_memoria(HANDLE porta, HANDLE processo, unsigned long memoria)
{
    DWORD messaggio = 0;
    ULONG_PTR chiave = 0;
    LPOVERLAPPED sovrapposto = 0;
    bool oltre = false;
    while (porta != 0 && GetQueuedCompletionStatus(porta, &messaggio, &chiave, &sovrapposto, 0))
        if (messaggio == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT || messaggio == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT)
            oltre = true;
    PROCESS_MEMORY_COUNTERS pm;
    std::memset(&pm, 0, sizeof pm);
    pm.cb = sizeof pm;
    return oltre || (GetProcessMemoryInfo(processo, &pm, sizeof pm) && pm.PagefileUsage > memoria);
}

// Su Windows il programma sta in un Job Object: chiuderlo ferma lui e ogni processo
// che ha avviato, e il Job ne limita la memoria e il numero.
inline Esito avvia(const Comando &c)
{
    Esito e;
    if (interrotto()) {
        e.fine = Esito::INTERROTTO;
        return e;
    }
    std::wstring riga;
    for (size_t i = 0; i < c.argomenti.size(); i++) {
        riga += (i == 0 ? L"" : L" ") + cita_argomento(largo(c.argomenti[i]));
    }
    std::vector<wchar_t> riga_scrivibile(riga.begin(), riga.end());
    riga_scrivibile.push_back(L'\0');

    HANDLE job = CreateJobObjectW(0, 0);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info;
    std::memset(&info, 0, sizeof info);
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                            JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
    // Il compilatore ne avvia quattro o cinque.
    info.BasicLimitInformation.ActiveProcessLimit = c.processi > 0 ? c.processi : 64;
    if (c.memoria > 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        info.ProcessMemoryLimit = c.memoria;
    }
    // La porta del Job dice quando un processo ha passato il limite della memoria.
    HANDLE porta = job != 0 ? CreateIoCompletionPort(INVALID_HANDLE_VALUE, 0, 0, 1) : 0;
    if (job != 0) {
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info);
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT associa;
        associa.CompletionKey = job;
        associa.CompletionPort = porta;
        if (porta != 0)
            SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &associa,
                                    sizeof associa);
    }

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof sa;
    sa.lpSecurityDescriptor = 0;
    sa.bInheritHandle = TRUE;
    HANDLE leggi[2] = {0, 0}, scrivi[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        // Grandi: chi scrive senza fine arriva presto al limite, anche sotto wine.
        CreatePipe(&leggi[i], &scrivi[i], &sa, 1 << 20);
        SetHandleInformation(leggi[i], HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE dentro =
        CreateFileW(c.ingresso.empty() ? L"NUL" : largo(c.ingresso).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);

    // L'ambiente del programma e' il nostro, cambiato per il tempo dell'avvio.
    typedef std::pair<std::wstring, std::wstring> Variabile;
    std::vector<Variabile> prima;
    std::vector<bool> cera;
    std::vector<std::string> ambiente = c.ambiente;
    if (c.seguito)
        ambiente.push_back("_NO_DEBUG_HEAP=1"); // seguito, Windows gli darebbe lo heap lento dei debugger
    for (size_t i = 0; i < ambiente.size(); i++) {
        size_t uguale = ambiente[i].find('=');
        std::wstring nome = largo(ambiente[i].substr(0, uguale));
        std::wstring valore = uguale == std::string::npos ? L"" : largo(ambiente[i].substr(uguale + 1));
        std::vector<wchar_t> vecchio(32768, L'\0');
        DWORD l = GetEnvironmentVariableW(nome.c_str(), &vecchio[0], 32768);
        prima.push_back(std::make_pair(nome, std::wstring(&vecchio[0], l)));
        cera.push_back(l > 0);
        SetEnvironmentVariableW(nome.c_str(), valore.c_str());
    }
    STARTUPINFOW si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = dentro;
    si.hStdOutput = scrivi[0];
    si.hStdError = scrivi[1];
    PROCESS_INFORMATION pi;
    std::memset(&pi, 0, sizeof pi);
    std::wstring cartella = largo(c.cartella);
    // Un gruppo nuovo: Ctrl+C arriva solo alla verifica, che ferma il Job intero.
    BOOL partito = dentro != INVALID_HANDLE_VALUE &&
                   CreateProcessW(0, &riga_scrivibile[0], processo_protetto(), 0, TRUE,
                                  CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP |
                                      (c.seguito ? DEBUG_ONLY_THIS_PROCESS : 0),
                                  0, cartella.empty() ? 0 : cartella.c_str(), &si, &pi);
    DWORD errore = GetLastError();
    for (size_t i = prima.size(); i-- > 0;)
        SetEnvironmentVariableW(prima[i].first.c_str(), cera[i] ? prima[i].second.c_str() : 0);
    CloseHandle(scrivi[0]);
    CloseHandle(scrivi[1]);
    if (dentro != INVALID_HANDLE_VALUE)
        CloseHandle(dentro);
    if (!partito) {
        e.fine = Esito::NON_PARTITO;
        char b[64];
        std::sprintf(b, "errore %lu di Windows", static_cast<unsigned long>(errore));
        e.perche = dentro == INVALID_HANDLE_VALUE ? "non riesco ad aprire " + c.ingresso : std::string(b);
        e.stato = 127;
    } else {
        // Se questo processo sta gia' in un Job che non lo permette, il programma resta
        // fuori: lo si ferma allora con TerminateProcess.
#ifdef ESEGUI_PROVA_FUORI_DAL_JOB
        // Per la prova dell'alternativa: il programma non entra nel Job.
        bool nel_job = false;
#else
        bool nel_job = job != 0 && AssignProcessToJobObject(job, pi.hProcess);
#endif
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        DWORD inizio = GetTickCount(), svuotate = 0;
        DWORD massimo = static_cast<DWORD>(c.secondi * 1000);
        unsigned long scritti = 0;
        bool aperto[2] = {true, true}, finito = false, fermato = false;
        unsigned caricatore = 0;
        while (!fermato && (!finito || aperto[0] || aperto[1])) {
            bool letto = false;
            for (int i = 0; i < 2 && !fermato; i++) {
                if (!aperto[i])
                    continue;
                char pezzo[65536];
                long letti = leggi_pezzo(leggi[i], pezzo, sizeof pezzo);
                aperto[i] = letti != 0;
                if (letti <= 0)
                    continue;
                DWORD n = static_cast<DWORD>(letti);
                letto = true;
                unsigned long resta = scritti < c.byte ? c.byte - scritti : 0;
                (i == 0 ? e.uscita : e.errori).append(pezzo, n < resta ? n : resta);
                scritti += n;
                if (scritti > c.byte) {
                    e.fine = Esito::OUTPUT;
                    fermato = true;
                }
            }
            if (fermato)
                break;
            if (!finito && c.seguito)
                segui(pi.hProcess, letto ? 0 : 10, &caricatore);
            if (!finito && WaitForSingleObject(pi.hProcess, letto || c.seguito ? 0 : 10) == WAIT_OBJECT_0) {
                finito = true;
                svuotate = GetTickCount();
                // Chi il programma ha avviato non tiene aperte le pipe dopo di lui.
                if (nel_job)
                    TerminateJobObject(job, 1);
            } else if (finito && !letto) {
                Sleep(10);
            }
            if (!finito && c.memoria > 0 && al_limite_della_memoria(porta, pi.hProcess, c.memoria)) {
                e.fine = Esito::MEMORIA;
                fermato = true;
            } else if (interrotto()) {
                e.fine = Esito::INTERROTTO;
                fermato = true;
            } else if (!finito && GetTickCount() - inizio > massimo) {
                e.fine = Esito::TEMPO;
                fermato = true;
            } else if (finito && GetTickCount() - svuotate > 1000) {
                break;
            }
        }
        if (nel_job)
            TerminateJobObject(job, 1);
        else
            TerminateProcess(pi.hProcess, 1);
        // Seguito, finisce quando il debugger ne ha visto la fine.
        while (c.seguito && WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            segui(pi.hProcess, 10, &caricatore);
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD stato = 0;
        GetExitCodeProcess(pi.hProcess, &stato);
        e.stato = static_cast<int>(stato);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(leggi[0]);
    CloseHandle(leggi[1]);
    if (porta != 0)
        CloseHandle(porta);
    if (job != 0)
        CloseHandle(job);
    return e;
}

#else

inline void al_segnale(int /*segnale*/)
{
    interruzione() = 1;
}

// Ctrl+C (e SIGTERM, SIGHUP) non ferma piu' questo processo di colpo: ferma la corsa in
// atto, che finisce con INTERROTTO, e interrotto() lo dice. Il programma avviato sta in
// un gruppo suo, e dal terminale non riceve il segnale.
inline void ascolta_interruzione()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = al_segnale;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, 0);
    sigaction(SIGTERM, &sa, 0);
    sigaction(SIGHUP, &sa, 0);
}

inline bool crea_cartella(const std::string &percorso)
{
    return mkdir(percorso.c_str(), 0777) == 0 || errno == EEXIST;
}

inline double adesso()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// I figli di questo processo, da /proc: con PR_SET_CHILD_SUBREAPER vi arrivano anche
// i discendenti rimasti senza genitore. Senza /proc, nessuno.
inline std::vector<pid_t> figli()
{
    std::vector<pid_t> f;
#ifdef __linux__
    DIR *d = opendir("/proc");
    if (d == 0)
        return f;
    long io = static_cast<long>(getpid());
    while (dirent *voce = readdir(d)) {
        const char *nome = voce->d_name;
        if (nome[0] < '0' || nome[0] > '9')
            continue;
        std::string stat = std::string("/proc/") + nome + "/stat";
        std::FILE *s = std::fopen(stat.c_str(), "r");
        if (s == 0)
            continue;
        char b[1024];
        size_t n = std::fread(b, 1, sizeof b - 1, s);
        std::fclose(s);
        b[n] = '\0';
        const char *chiusa = std::strrchr(b, ')'); // il nome del programma puo' avere spazi e )
        char stato = 0;
        long genitore = 0;
        if (chiusa != 0 && std::sscanf(chiusa + 1, " %c %ld", &stato, &genitore) == 2 && genitore == io)
            f.push_back(static_cast<pid_t>(std::atol(nome)));
    }
    closedir(d);
#endif
    return f;
}

// Ferma il gruppo del capo e ogni figlio rimasto, e li raccoglie tutti. Il gruppo si
// segnala solo finche' il capo non e' raccolto: dopo, il suo numero potrebbe essere di
// un altro. Poi, finche' restano figli (vivi o da raccogliere), ogni giro di /proc ferma
// tutti quelli di quel momento; senza figli il giro non serve, e cosi' finisce quasi
// ogni corsa. Ogni figlio vuol dire ogni figlio: chi usa avvia non ne ha altri mentre
// un programma corre.
inline void ferma_tutti(pid_t capo, bool *raccolto, int *stato)
{
    if (!*raccolto) {
        kill(-capo, SIGKILL);
        kill(capo, SIGKILL);
        while (waitpid(capo, stato, 0) != capo && errno == EINTR) {
        }
        *raccolto = true;
    }
    while (!(waitpid(-1, 0, WNOHANG) == -1 && errno == ECHILD)) {
        std::vector<pid_t> f = figli();
        for (size_t i = 0; i < f.size(); i++)
            kill(f[i], SIGKILL);
        for (size_t i = 0; i < f.size(); i++)
            waitpid(f[i], 0, 0);
        if (f.empty())
            break;
    }
}

inline void chiudi_all_avvio(int fd)
{
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// La fine del capo come un descrittore, da aspettare insieme alle pipe (Linux 5.3, gia'
// chiuso all'avvio); -1 dove non c'e'.
inline int fine_come_descrittore(pid_t capo)
{
#if defined(__linux__) && defined(SYS_pidfd_open)
    return static_cast<int>(syscall(SYS_pidfd_open, capo, 0));
#else
    (void)capo;
    return -1;
#endif
}

// I millesimi di secondo fino a "quando", arrotondati in su, al piu' "massimo".
inline int millesimi_fino_a(double quando, int massimo)
{
    double ms = (quando - adesso()) * 1000;
    if (ms <= 0)
        return 0;
    return ms < massimo ? static_cast<int>(ms) + 1 : massimo;
}

// Da una pipe pronta, un pezzo: i byte letti; 0 se si e' chiusa o non si legge; -1 se
// un segnale ha interrotto la lettura, da rifare.
inline long leggi_pezzo(int fd, char *pezzo, size_t grandezza)
{
    ssize_t n = read(fd, pezzo, grandezza);
    if (n < 0)
        return errno == EINTR ? -1 : 0;
    return static_cast<long>(n);
}

// Lo stato di un processo raccolto: la sua uscita, o 128 + il segnale che lo ha fermato.
inline int stato_di(int stato)
{
    if (WIFEXITED(stato))
        return WEXITSTATUS(stato);
    return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : 0;
}

// La cartella confinata oltre il suo disco, o che non si puo' misurare.
inline bool troppo_pieno(const Comando &c)
{
    uintmax_t n = 0;
    return !occupato(c.confina, &n) || n > c.disco;
}

inline Esito avvia(const Comando &c)
{
    Esito e;
    if (interrotto()) {
        e.fine = Esito::INTERROTTO;
        return e;
    }
    if (c.argomenti.empty()) {
        e.fine = Esito::NON_PARTITO;
        e.perche = "nessun programma";
        e.stato = 127;
        return e;
    }
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
#endif
    int dentro = open(c.ingresso.empty() ? "/dev/null" : c.ingresso.c_str(), O_RDONLY);
    if (dentro < 0) {
        e.fine = Esito::NON_PARTITO;
        e.perche = "non riesco ad aprire " + c.ingresso + ": " + std::strerror(errno);
        e.stato = 127;
        return e;
    }
    // Le pipe di stdout e stderr, e quella da cui il figlio dice se exec non e' riuscita.
    int tubi[3][2];
    for (int i = 0; i < 3; i++) {
        if (pipe(tubi[i]) != 0) {
            e.fine = Esito::NON_PARTITO;
            e.perche = std::string("pipe: ") + std::strerror(errno);
            e.stato = 127;
            for (int j = 0; j < i; j++) {
                close(tubi[j][0]);
                close(tubi[j][1]);
            }
            close(dentro);
            return e;
        }
        chiudi_all_avvio(tubi[i][0]);
        chiudi_all_avvio(tubi[i][1]);
    }
    chiudi_all_avvio(dentro);
    std::vector<std::string> copie(c.argomenti);
    // C++98: una stringa e un vettore non hanno data() da scrivere, e &x[0] e' il modo.
    std::vector<char *> argv;
    for (size_t i = 0; i < copie.size(); i++)
        argv.push_back(&copie[i][0]); // NOLINT(readability-container-data-pointer)
    argv.push_back(0);
    std::vector<std::string> ambiente(c.ambiente);
    // Il confine si prepara prima di fork: dopo, nel figlio, solo chiamate di sistema.
    const bool confinato = !c.confina.empty();
    Regole regole;
    Filtro filtro;
    if (confinato)
        filtro = prepara_filtro();
    LimiteProcessi processi = prepara_processi(c.processi);
    if (confinato && !prepara_regole(c.confina, std::vector<std::string>(), &regole)) {
        e.fine = Esito::NON_PARTITO;
        e.perche = "Landlock non confina il programma in " + c.confina;
        e.stato = 127;
        for (int i = 0; i < 3; i++) {
            close(tubi[i][0]);
            close(tubi[i][1]);
        }
        close(dentro);
        return e;
    }
    std::fflush(0);
    pid_t capo = fork();
    if (capo == 0) {
        // Confinato, in una sessione sua: il filtro lascia i segnali solo dentro.
        if (confinato)
            setsid();
        else
            setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);
        dup2(dentro, STDIN_FILENO);
        dup2(tubi[0][1], STDOUT_FILENO);
        dup2(tubi[1][1], STDERR_FILENO);
        int errore = 0;
        if (!c.cartella.empty() && chdir(c.cartella.c_str()) != 0)
            errore = errno;
        for (size_t i = 0; i < ambiente.size() && errore == 0; i++)
            if (putenv(&ambiente[i][0]) != 0) // NOLINT(readability-container-data-pointer)
                errore = errno;
        // Niente core dump: anche un programma che si rompe lascia su disco solo il suo.
        rlimit r;
        r.rlim_cur = r.rlim_max = 0;
        setrlimit(RLIMIT_CORE, &r);
        if (c.memoria > 0) {
            r.rlim_cur = r.rlim_max = c.memoria;
            setrlimit(RLIMIT_AS, &r);
        }
        if (c.file > 0) {
            r.rlim_cur = r.rlim_max = c.file;
            setrlimit(RLIMIT_FSIZE, &r);
        }
        if (confinato) {
            r.rlim_cur = r.rlim_max = static_cast<rlim_t>(c.secondi) + 1;
            setrlimit(RLIMIT_CPU, &r);
        }
        applica_processi(processi);
        // Un confine che non si mette e' un avvio non riuscito, con il suo motivo.
        if (errore == 0 && !applica_regole(regole))
            errore = -1;
        if (errore == 0 && !applica_filtro(filtro))
            errore = -2;
        if (errore == 0) {
            execvp(argv[0], &argv[0]); // NOLINT(readability-container-data-pointer)
            errore = errno;
        }
        ssize_t scritto = write(tubi[2][1], &errore, sizeof errore);
        (void)scritto;
        _exit(127);
    }
    int errore = capo < 0 ? errno : 0;
    // Anche qui: il gruppo c'e' prima che lo si segnali. Chi parte in una sessione sua
    // ne e' gia' il capo, e setpgid qui la impedirebbe.
    if (capo > 0 && !confinato)
        setpgid(capo, capo);
    chiudi_regole(regole);
    close(dentro);
    for (int i = 0; i < 3; i++)
        close(tubi[i][1]);
    if (capo > 0) {
        ssize_t n;
        do
            n = read(tubi[2][0], &errore, sizeof errore);
        while (n < 0 && errno == EINTR);
        if (n != static_cast<ssize_t>(sizeof errore))
            errore = 0;
    }
    close(tubi[2][0]);
    int stato = 0;
    bool raccolto = false;
    if (errore != 0) {
        e.fine = Esito::NON_PARTITO;
        e.perche = errore == -1   ? "Landlock non confina il programma"
                   : errore == -2 ? "seccomp non filtra le chiamate del programma"
                                  : std::string(capo < 0 ? "fork: " : "") + std::strerror(errore);
        e.stato = 127;
        if (capo > 0)
            ferma_tutti(capo, &raccolto, &stato);
        close(tubi[0][0]);
        close(tubi[1][0]);
        return e;
    }

    double fine = adesso() + c.secondi;
    double svuotate = 0;
    unsigned long scritti = 0;
    bool aperto[2] = {true, true};
    bool finito = false;
    bool fermato = false;
    // L'attesa finisce quando il capo finisce, una pipe ha dati o si chiude, o scade il
    // tempo; senza il descrittore della fine, la si guarda ogni 20 ms. Al piu' 100 ms
    // comunque: un Ctrl+C arrivato appena prima di poll non la interrompe.
    // La cartella confinata si misura ogni 5 ms: chi la riempie (qualche GB al secondo,
    // se la macchina e' svelta) si ferma poco oltre il limite.
    const bool misurata = confinato && c.disco > 0;
    double misura = 0;
    int fine_capo = fine_come_descrittore(capo);
    while (!fermato && (!finito || aperto[0] || aperto[1])) {
        if (!finito && misurata && adesso() >= misura) {
            misura = adesso() + 0.005;
            if (troppo_pieno(c)) {
                e.fine = Esito::DISCO;
                break;
            }
        }
        pollfd attesa[3];
        for (int i = 0; i < 3; i++) {
            attesa[i].fd = i < 2 ? (aperto[i] ? tubi[i][0] : -1) : (finito ? -1 : fine_capo);
            attesa[i].events = POLLIN;
            attesa[i].revents = 0;
        }
        const int massimo = finito ? 100 : misurata ? 5 : fine_capo < 0 ? 20 : 100;
        poll(attesa, 3, millesimi_fino_a(finito ? svuotate : fine, massimo));
        for (int i = 0; i < 2 && !fermato; i++) {
            if (!aperto[i] || attesa[i].revents == 0)
                continue;
            char pezzo[65536];
            long n = leggi_pezzo(tubi[i][0], pezzo, sizeof pezzo);
            aperto[i] = n != 0;
            if (n <= 0)
                continue;
            unsigned long letti = static_cast<unsigned long>(n);
            unsigned long resta = scritti < c.byte ? c.byte - scritti : 0;
            (i == 0 ? e.uscita : e.errori).append(pezzo, letti < resta ? letti : resta);
            scritti += letti;
            if (scritti > c.byte) {
                e.fine = Esito::OUTPUT;
                fermato = true;
            }
        }
        if (fermato)
            break;
        if (!finito) {
            // Finito il capo (resta da raccogliere, e tiene il numero del gruppo), si ferma
            // chi ha avviato: non tiene aperte le pipe dopo di lui.
            siginfo_t si;
            std::memset(&si, 0, sizeof si);
            if (waitid(P_PID, static_cast<id_t>(capo), &si, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                si.si_pid == capo) {
                finito = true;
                ferma_tutti(capo, &raccolto, &stato);
                svuotate = adesso() + 1; // senza /proc, un nipote puo' tenerle aperte
            }
        }
        if (interrotto()) {
            e.fine = Esito::INTERROTTO;
            fermato = true;
        } else if (!finito && adesso() > fine) {
            e.fine = Esito::TEMPO;
            fermato = true;
        } else if (finito && adesso() > svuotate) {
            break;
        }
    }
    ferma_tutti(capo, &raccolto, &stato);
    if (e.fine == Esito::FINITO && misurata && troppo_pieno(c))
        e.fine = Esito::DISCO;
    if (fine_capo >= 0)
        close(fine_capo);
    close(tubi[0][0]);
    close(tubi[1][0]);
    e.stato = stato_di(stato);
    return e;
}

#endif

} // namespace esegui

#endif
