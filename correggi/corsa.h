// Una corsa di un programma con i suoi limiti: il tempo, l'output, la memoria, il
// tempo di CPU, i processi; un ambiente pulito e nessun descrittore ereditato oltre
// 0, 1 e 2. Alla fine nessun processo della corsa resta. Un'implementazione per
// sistema: POSIX (con bubblewrap o Landlock su Linux, in confina.h), Win32 con un Job
// Object.
#ifndef CORREGGI_CORSA_H
#define CORREGGI_CORSA_H

#include "sistema.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <aclapi.h>
#include <psapi.h>
#include <sddl.h>
#else
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#endif
#endif

#include "../esercizi/comune/esegui.h"
#include "confina.h"

namespace correggi {

// Come si conclude una corsa.
enum class Fine { normale, tempo, output, memoria, avvio };

struct Esito {
    Fine fine;
    int stato; // lo stato d'uscita, o 128 + il segnale che l'ha fermato
    Esito() : fine(Fine::avvio), stato(0)
    {
    }
};

// Il programma con i suoi argomenti, nella cartella data; stdout e stderr vanno nei
// file dati (vuoti: quelli di correggi), contati insieme; stdin da un file (vuoto:
// quello di correggi). Con "confina" il programma vede solo quella cartella e i file
// del sistema, dove il sistema lo permette. Con "pulito" l'ambiente e' solo quello
// che serve, piu' "ambiente".
struct Comando {
    std::vector<std::string> argomenti;
    std::string cartella;
    std::string ingresso;
    std::string uscita;
    std::string errori;
    std::string confina;
    std::vector<std::string> leggibili; // altri percorsi che il programma legge
    bool pulito;
    std::vector<std::pair<std::string, std::string>> ambiente;
    double secondi;
    std::uintmax_t byte;
    std::uintmax_t file_massimo; // la grandezza massima di un file che scrive; 0: nessuna
    std::uintmax_t memoria;      // 0: nessun limite
    unsigned processi;           // quanti ne puo' avviare; 0: nessun limite
    std::string bolla;           // bwrap: il confine e' la sua bolla (Linux), non Landlock
    std::uintmax_t disco;        // la grandezza della tmpfs; 0: nessuna
    bool tmpfs;                  // nella bolla la cartella "confina" e' una tmpfs grande "disco"
    bool da_debugger;            // Windows: correggi fa da debugger, e un crollo non ne aspetta un altro
    Comando()
        : pulito(false), secondi(0), byte(0), file_massimo(0), memoria(0), processi(0), disco(0),
          tmpfs(false), da_debugger(false)
    {
    }
};

// Le variabili che passano in un ambiente pulito; nessuna porta al desktop di chi
// insegna (DISPLAY, TMUX, il bus di sessione, SSH_AUTH_SOCK).
inline bool passa(const std::string &nome)
{
    static const char *const nomi[] = {
        "PATH",
        "LANG",
        "LC_ALL",
        "LC_CTYPE",
        "LC_MESSAGES",
#ifdef _WIN32
        "SYSTEMROOT",
        "WINDIR",
        "SYSTEMDRIVE",
        "COMSPEC",
        "PATHEXT",
        "NUMBER_OF_PROCESSORS",
        "PROCESSOR_ARCHITECTURE",
        "OS",
        "PROGRAMDATA",
#endif
    };
    std::string n = nome;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] >= 'a' && n[i] <= 'z')
            n[i] = static_cast<char>(n[i] - 'a' + 'A');
    for (std::size_t i = 0; i < sizeof nomi / sizeof nomi[0]; ++i)
        if (n == nomi[i])
            return true;
#ifdef _WIN32
    // Sotto wine, un processo nuovo trova il suo prefisso da queste.
    return n.compare(0, 4, "WINE") == 0;
#else
    return false;
#endif
}

extern volatile std::sig_atomic_t interrotto;

typedef std::chrono::steady_clock orologio;

inline orologio::time_point scadenza(double secondi)
{
    return orologio::now() +
           std::chrono::duration_cast<orologio::duration>(std::chrono::duration<double>(secondi));
}

#ifdef _WIN32

using esegui::cita_argomento;
using esegui::processo_protetto;
using esegui::segui;

inline HANDLE apri_ereditabile(const std::string &p, bool scrivi)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(largo(p).c_str(), scrivi ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, scrivi ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline HANDLE eredita(DWORD quale)
{
    HANDLE h = GetStdHandle(quale), copia = nullptr;
    if (h == nullptr || h == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copia, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copia;
}

// Il blocco dell'ambiente per CreateProcessW: nome=valore, ciascuno chiuso da uno zero.
inline std::wstring blocco_ambiente(const Comando &c)
{
    // Senza "pulito" passa tutto.
    std::vector<std::pair<std::wstring, std::wstring>> v;
    wchar_t *tutte = GetEnvironmentStringsW();
    for (const wchar_t *p = tutte; p != nullptr && *p != 0; p += std::wcslen(p) + 1) {
        std::wstring voce = p;
        std::size_t uguale = voce.find(L'=', 1);
        if (uguale != std::wstring::npos && (!c.pulito || passa(stretto(voce.substr(0, uguale)))))
            v.push_back(std::make_pair(voce.substr(0, uguale), voce.substr(uguale + 1)));
    }
    FreeEnvironmentStringsW(tutte);
    for (std::size_t i = 0; i < c.ambiente.size(); ++i)
        v.push_back(std::make_pair(largo(c.ambiente[i].first), largo(c.ambiente[i].second)));
    std::wstring b;
    for (std::size_t i = 0; i < v.size(); ++i)
        b += v[i].first + L"=" + v[i].second + L'\0';
    return b + L'\0';
}

// Il livello di integrita' Low (S-1-16-4096) alla cartella e a cio' che vi nasce: un
// programma Low vi scrive, e fuori no (Windows non lascia scrivere in su). Vero se
// l'etichetta e' messa.
inline bool etichetta_bassa(const std::string &cartella)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL sacl = nullptr;
    BOOL c = FALSE, predefinita = FALSE;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"S:(ML;OICI;NW;;;LW)", SDDL_REVISION_1, &sd,
                                                              nullptr))
        return false;
    std::wstring w = largo(cartella);
    bool fatto = GetSecurityDescriptorSacl(sd, &c, &sacl, &predefinita) &&
                 SetNamedSecurityInfoW(&w[0], SE_FILE_OBJECT, LABEL_SECURITY_INFORMATION, nullptr, nullptr,
                                       nullptr, sacl) == ERROR_SUCCESS;
    LocalFree(sd);
    return fatto;
}

// Il gettone di correggi senza privilegi (DISABLE_MAX_PRIVILEGE) e, con "basso", al
// livello Low: un programma Low non scrive i file di chi insegna e non apre per
// fermarli, o scriverci, i suoi processi. Nullo se Windows non lo da'.
inline HANDLE gettone_ristretto(bool basso)
{
    HANDLE mio = nullptr, ristretto = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(),
                          TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT, &mio))
        return nullptr;
    BOOL fatto =
        CreateRestrictedToken(mio, DISABLE_MAX_PRIVILEGE, 0, nullptr, 0, nullptr, 0, nullptr, &ristretto);
    CloseHandle(mio);
    if (!fatto)
        return nullptr;
    PSID low = nullptr;
    if (basso && ConvertStringSidToSidW(L"S-1-16-4096", &low)) {
        TOKEN_MANDATORY_LABEL etichetta;
        etichetta.Label.Attributes = SE_GROUP_INTEGRITY;
        etichetta.Label.Sid = low;
        fatto = SetTokenInformation(ristretto, TokenIntegrityLevel, &etichetta,
                                    static_cast<DWORD>(sizeof etichetta + GetLengthSid(low)));
        LocalFree(low);
        if (!fatto) {
            CloseHandle(ristretto);
            return nullptr;
        }
    }
    return ristretto;
}

// Lo stesso DACL per correggi, avviato da chi insegna.
inline void proteggi_questo_processo()
{
    SECURITY_ATTRIBUTES *sa = processo_protetto();
    PACL dacl = nullptr;
    BOOL c = FALSE, predefinita = FALSE;
    if (sa != nullptr && GetSecurityDescriptorDacl(sa->lpSecurityDescriptor, &c, &dacl, &predefinita))
        SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        dacl, nullptr);
}

// I processi stanno in un Job Object: chiuderlo, o TerminateJobObject, ferma il
// programma e ogni processo che ha avviato. Il Job limita anche la memoria, i
// processi e l'accesso al desktop (gli appunti, le altre finestre, le impostazioni), e
// dice dalla sua porta quando la memoria e' finita. Con "confina" il programma ha il
// gettone ristretto, Low se la cartella ne prende l'etichetta.
inline Esito corri(const Comando &c)
{
    Esito esito;
    std::wstring riga;
    for (std::size_t i = 0; i < c.argomenti.size(); ++i)
        riga += (riga.empty() ? L"" : L" ") + cita_argomento(largo(c.argomenti[i]));
    std::wstring ambiente = blocco_ambiente(c);
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info;
    ZeroMemory(&info, sizeof info);
    info.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (c.memoria > 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_JOB_MEMORY;
        info.JobMemoryLimit = static_cast<SIZE_T>(c.memoria);
    }
    if (c.processi > 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
        info.BasicLimitInformation.ActiveProcessLimit = c.processi;
    }
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info);
    JOBOBJECT_BASIC_UI_RESTRICTIONS ui = {
        JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_DISPLAYSETTINGS | JOB_OBJECT_UILIMIT_EXITWINDOWS |
        JOB_OBJECT_UILIMIT_GLOBALATOMS | JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
        JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS | JOB_OBJECT_UILIMIT_WRITECLIPBOARD};
    SetInformationJobObject(job, JobObjectBasicUIRestrictions, &ui, sizeof ui);
    HANDLE porta = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT associa;
    associa.CompletionKey = job;
    associa.CompletionPort = porta;
    if (porta != nullptr)
        SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &associa, sizeof associa);
    HANDLE gettone = c.confina.empty() ? nullptr : gettone_ristretto(etichetta_bassa(c.confina));
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE leggi[2] = {nullptr, nullptr}, scrivi[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        // Grandi: chi scrive senza fine arriva presto al limite, anche sotto wine.
        CreatePipe(&leggi[i], &scrivi[i], &sa, 1 << 20);
        SetHandleInformation(leggi[i], HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE dentro = c.ingresso.empty() ? eredita(STD_INPUT_HANDLE) : apri_ereditabile(c.ingresso, false);
    HANDLE fuori[2] = {c.uscita.empty() ? GetStdHandle(STD_OUTPUT_HANDLE) : apri_ereditabile(c.uscita, true),
                       c.errori.empty() ? GetStdHandle(STD_ERROR_HANDLE) : apri_ereditabile(c.errori, true)};
    // Il programma eredita solo i suoi tre descrittori.
    HANDLE tre[3];
    std::size_t ereditati = 0;
    if (dentro != nullptr)
        tre[ereditati++] = dentro;
    tre[ereditati++] = scrivi[0];
    tre[ereditati++] = scrivi[1];
    SIZE_T grandezza = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &grandezza);
    std::vector<char> memoria_attributi(grandezza);
    LPPROC_THREAD_ATTRIBUTE_LIST attributi =
        reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria_attributi.data());
    bool con_lista = InitializeProcThreadAttributeList(attributi, 1, 0, &grandezza) != 0 &&
                     UpdateProcThreadAttribute(attributi, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, tre,
                                               ereditati * sizeof(HANDLE), nullptr, nullptr) != 0;
    STARTUPINFOEXW si;
    ZeroMemory(&si, sizeof si);
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = dentro;
    si.StartupInfo.hStdOutput = scrivi[0];
    si.StartupInfo.hStdError = scrivi[1];
    si.lpAttributeList = con_lista ? attributi : nullptr;
    PROCESS_INFORMATION pi;
    ZeroMemory(&pi, sizeof pi);
    std::wstring cartella = largo(c.cartella);
    DWORD modo = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                 (con_lista ? EXTENDED_STARTUPINFO_PRESENT : 0) |
                 (c.da_debugger ? DEBUG_ONLY_THIS_PROCESS : 0);
    // Un avvio che non riesce (sotto wine, circa uno su tremila) si riprova due volte.
    BOOL partito = FALSE;
    DWORD perche = 0;
    for (int volta = 0; volta < 3 && !partito; ++volta) {
        std::wstring r = riga;
        const wchar_t *dove = cartella.empty() ? nullptr : cartella.c_str();
        partito = gettone != nullptr
                      ? CreateProcessAsUserW(gettone, nullptr, &r[0], processo_protetto(), nullptr, TRUE,
                                             modo, &ambiente[0], dove, &si.StartupInfo, &pi)
                      : CreateProcessW(nullptr, &r[0], processo_protetto(), nullptr, TRUE, modo, &ambiente[0],
                                       dove, &si.StartupInfo, &pi);
        if (!partito)
            perche = GetLastError();
    }
    if (con_lista)
        DeleteProcThreadAttributeList(attributi);
    CloseHandle(scrivi[0]);
    CloseHandle(scrivi[1]);
    if (dentro)
        CloseHandle(dentro);
    if (gettone != nullptr)
        CloseHandle(gettone);
    if (partito) {
        // Se correggi sta gia' in un Job che non lo permette, il programma resta fuori:
        // lo si ferma allora con TerminateProcess, come in esegui.h.
        bool nel_job = AssignProcessToJobObject(job, pi.hProcess) != 0;
        unsigned caricatore = 0;
        auto ferma = [&]() {
            if (nel_job)
                TerminateJobObject(job, 1);
            else
                TerminateProcess(pi.hProcess, 1);
        };
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        orologio::time_point fine = scadenza(c.secondi);
        std::uintmax_t scritti = 0;
        bool aperto[2] = {true, true}, finito = false;
        esito.fine = Fine::normale;
        orologio::time_point svuotate = orologio::time_point::max();
        while (!finito || ((aperto[0] || aperto[1]) && orologio::now() < svuotate)) {
            if (finito && svuotate == orologio::time_point::max())
                svuotate = scadenza(1.0);
            bool letto = false;
            for (int i = 0; i < 2; ++i) {
                if (!aperto[i])
                    continue;
                char pezzo[65536];
                long letti = esegui::leggi_pezzo(leggi[i], pezzo, sizeof pezzo);
                aperto[i] = letti != 0;
                if (letti <= 0)
                    continue;
                DWORD n = static_cast<DWORD>(letti);
                letto = true;
                std::uintmax_t resta = scritti < c.byte ? c.byte - scritti : 0;
                DWORD w = 0;
                WriteFile(fuori[i], pezzo, static_cast<DWORD>(std::min<std::uintmax_t>(n, resta)), &w,
                          nullptr);
                scritti += n;
                if (scritti > c.byte && esito.fine == Fine::normale) {
                    esito.fine = Fine::output;
                    ferma();
                }
            }
            if (finito && !letto)
                Sleep(10);
            if (!finito && c.da_debugger)
                segui(pi.hProcess, letto ? 0 : 10, &caricatore);
            if (!finito &&
                WaitForSingleObject(pi.hProcess, letto || c.da_debugger ? 0 : 10) == WAIT_OBJECT_0) {
                finito = true;
                // Chi il programma ha avviato non tiene aperte le pipe dopo di lui.
                ferma();
            }
            bool memoria = c.memoria > 0 && esegui::al_limite_della_memoria(
                                                porta, pi.hProcess, static_cast<unsigned long>(c.memoria));
            if (memoria && esito.fine == Fine::normale) {
                esito.fine = Fine::memoria;
                ferma();
            }
            if (!finito && esito.fine == Fine::normale && (orologio::now() > fine || interrotto != 0)) {
                esito.fine = Fine::tempo;
                ferma();
            }
        }
        ferma();
        if (c.da_debugger)
            DebugActiveProcessStop(pi.dwProcessId);
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD stato = 0;
        GetExitCodeProcess(pi.hProcess, &stato);
        esito.stato = static_cast<int>(stato);
        CloseHandle(pi.hProcess);
    } else {
        std::fprintf(stderr, "correggi: non riesco ad avviare %s (errore %lu)\n", c.argomenti[0].c_str(),
                     static_cast<unsigned long>(perche));
        esito.stato = 127; // come la shell per un comando che non c'e'
    }
    CloseHandle(leggi[0]);
    CloseHandle(leggi[1]);
    if (!c.uscita.empty())
        CloseHandle(fuori[0]);
    if (!c.errori.empty())
        CloseHandle(fuori[1]);
    if (porta != nullptr)
        CloseHandle(porta);
    CloseHandle(job);
    return esito;
}

#else

// I processi che discendono da correggi, da una lettura sola di /proc: con
// PR_SET_CHILD_SUBREAPER vi arrivano anche i nipoti rimasti senza genitore.
inline std::vector<pid_t> discendenti()
{
    std::vector<pid_t> d;
#ifdef __linux__
    std::vector<std::pair<pid_t, pid_t>> genitori; // (processo, genitore)
    std::vector<std::string> v = voci("/proc");
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string stat = leggi_file("/proc/" + v[i] + "/stat");
        std::size_t chiusa = stat.rfind(')');
        if (chiusa == std::string::npos)
            continue;
        char stato = 0;
        long genitore = 0;
        if (std::sscanf(stat.c_str() + chiusa + 1, " %c %ld", &stato, &genitore) == 2)
            genitori.push_back(
                std::make_pair(static_cast<pid_t>(std::stol(v[i])), static_cast<pid_t>(genitore)));
    }
    std::sort(genitori.begin(), genitori.end(),
              [](const std::pair<pid_t, pid_t> &x, const std::pair<pid_t, pid_t> &y) {
                  return x.second < y.second;
              });
    // Una visita in ampiezza dall'albero di correggi.
    d.push_back(getpid());
    for (std::size_t i = 0; i < d.size(); ++i) {
        std::pair<pid_t, pid_t> chiave(0, d[i]);
        std::vector<std::pair<pid_t, pid_t>>::const_iterator it =
            std::lower_bound(genitori.begin(), genitori.end(), chiave,
                             [](const std::pair<pid_t, pid_t> &x, const std::pair<pid_t, pid_t> &y) {
                                 return x.second < y.second;
                             });
        for (; it != genitori.end() && it->second == d[i]; ++it)
            d.push_back(it->first);
    }
    d.erase(d.begin());
#endif
    return d;
}

// Ferma ogni processo rimasto, anche quelli che hanno cambiato gruppo o sessione, e
// li raccoglie tutti: alla fine correggi non ha figli. Ogni giro legge /proc una
// volta e ferma tutti quelli che trova; un altro giro serve solo per chi e' nato
// nel frattempo. Il gruppo del programma si ferma solo finche' il suo capo non e'
// raccolto: dopo, il suo numero potrebbe essere di un altro.
inline void ferma_tutti(pid_t gruppo, bool capo_raccolto)
{
    if (!capo_raccolto)
        kill(-gruppo, SIGKILL);
    for (;;) {
        std::vector<pid_t> d = discendenti();
        for (std::size_t i = 0; i < d.size(); ++i)
            kill(d[i], SIGKILL);
        int stato = 0;
        pid_t p = 0;
        bool raccolto = false;
        while ((p = waitpid(-1, &stato, d.empty() ? 0 : WNOHANG)) > 0)
            raccolto = true;
        if (p < 0 && errno == ECHILD)
            break;
        if (!raccolto && !d.empty()) {
            // I fermati diventano raccoglibili fra poco.
            pollfd niente[1];
            poll(niente, 0, 1);
        }
    }
}

inline int apri(const std::string &p, int modo, int quale)
{
    if (p.empty())
        return quale;
    int fd = open(p.c_str(), modo | O_CLOEXEC, 0644);
    if (fd < 0)
        errore("non riesco ad aprire " + p + ": " + std::strerror(errno));
    return fd;
}

inline bool scrivi_tutto(int fd, const char *dati, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, dati, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        dati += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Nel figlio, prima di exec: chiude ogni descrittore oltre 2.
inline void chiudi_gli_altri()
{
#if defined(__linux__) && defined(SYS_close_range)
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    long massimo = sysconf(_SC_OPEN_MAX);
    if (massimo < 0 || massimo > 1 << 20)
        massimo = 1 << 20;
    for (int fd = 3; fd < massimo; ++fd)
        close(fd);
}

using esegui::fine_come_descrittore;

// I millesimi di secondo fino a "quando", arrotondati in su, al piu' "massimo".
inline int millesimi_fino_a(orologio::time_point quando, int massimo)
{
    orologio::duration resta = quando - orologio::now();
    if (resta <= orologio::duration::zero())
        return 0;
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(resta).count() + 1;
    return ms < massimo ? static_cast<int>(ms) : massimo;
}

inline Esito corri(const Comando &c)
{
    Esito esito;
    int tubi[2][2];
    if (pipe(tubi[0]) != 0 || pipe(tubi[1]) != 0)
        errore(std::string("pipe: ") + std::strerror(errno));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            fcntl(tubi[i][j], F_SETFD, FD_CLOEXEC);
    int dentro = apri(c.ingresso, O_RDONLY, STDIN_FILENO);
    int fuori[2] = {apri(c.uscita, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO),
                    apri(c.errori, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)};
    std::vector<std::string> args = c.argomenti;
    bool in_bolla = !c.bolla.empty() && !c.confina.empty();
    if (in_bolla) {
        std::vector<std::string> b =
            argomenti_bolla(c.bolla, c.confina, c.cartella, c.leggibili, c.tmpfs ? c.disco : 0);
        // Il limite dei processi si mette dentro la bolla, nel suo namespace: fuori
        // varrebbe anche per gli altri processi dell'utente.
        if (c.processi > 0) {
            b.push_back(questo_programma());
            b.push_back("--processi");
            b.push_back(std::to_string(c.processi));
            b.push_back("--");
        }
        b.insert(b.end(), args.begin(), args.end());
        args.swap(b);
    }
    std::vector<char *> argv(args.size() + 1, nullptr);
    for (std::size_t i = 0; i < args.size(); ++i)
        argv[i] = const_cast<char *>(args[i].c_str()); // exec non li cambia
    // L'ambiente e le regole si preparano prima di fork: dopo, nel figlio, solo
    // chiamate di sistema.
    std::vector<std::string> ambiente;
    if (c.pulito) {
        for (char **e = environ; *e != nullptr; ++e) {
            std::string voce = *e;
            std::size_t uguale = voce.find('=');
            if (uguale != std::string::npos && passa(voce.substr(0, uguale)))
                ambiente.push_back(voce);
        }
    } else {
        for (char **e = environ; *e != nullptr; ++e)
            ambiente.push_back(*e);
    }
    for (std::size_t i = 0; i < c.ambiente.size(); ++i) {
        const std::string prefisso = c.ambiente[i].first + "=";
        for (std::size_t j = 0; j < ambiente.size(); ++j)
            if (ambiente[j].compare(0, prefisso.size(), prefisso) == 0)
                ambiente.erase(ambiente.begin() + static_cast<std::ptrdiff_t>(j--));
        ambiente.push_back(prefisso + c.ambiente[i].second);
    }
    std::vector<char *> envp(ambiente.size() + 1, nullptr);
    for (std::size_t i = 0; i < ambiente.size(); ++i)
        envp[i] = const_cast<char *>(ambiente[i].c_str());
    Regole regole;
    if (!c.confina.empty() && !in_bolla)
        regole = prepara_regole(c.confina, c.leggibili);
    LimiteProcessi processi = prepara_processi(in_bolla ? 0 : c.processi);
    const pid_t genitore = getpid();
    pid_t figlio = fork();
    if (figlio < 0)
        errore(std::string("fork: ") + std::strerror(errno));
    if (figlio == 0) {
        setpgid(0, 0);
#ifdef __linux__
        // Se il genitore e' gia' morto prima di prctl, il segnale non arriverebbe piu'.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != genitore)
            _exit(127);
#endif
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        dup2(dentro, STDIN_FILENO);
        dup2(tubi[0][1], STDOUT_FILENO);
        dup2(tubi[1][1], STDERR_FILENO);
        if (!c.cartella.empty() && chdir(c.cartella.c_str()) != 0) {
            std::fprintf(stderr, "correggi: cartella %s: %s\n", c.cartella.c_str(), std::strerror(errno));
            _exit(127);
        }
        // Niente core dump; un file scritto dal programma non supera il massimo.
        limite(RLIMIT_CORE, 0);
        if (c.file_massimo > 0)
            limite(RLIMIT_FSIZE, c.file_massimo);
        if (c.memoria > 0)
            limite(RLIMIT_AS, c.memoria);
        if (c.secondi > 0)
            limite(RLIMIT_CPU, static_cast<std::uintmax_t>(c.secondi) + 1);
        applica_processi(processi);
        if (!c.confina.empty() && !in_bolla)
            correggi::applica_regole(regole);
        // Dopo le regole, che ne usano uno.
        chiudi_gli_altri();
        environ = envp.data();
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "correggi: non riesco ad avviare %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(figlio, figlio);
    chiudi_regole(regole);
    close(tubi[0][1]);
    close(tubi[1][1]);
    if (dentro != STDIN_FILENO)
        close(dentro);
    esito.fine = Fine::normale;
    orologio::time_point fine = scadenza(c.secondi);
    std::uintmax_t scritti = 0;
    bool finito = false;
    bool aperto[2] = {true, true};
    int stato = 0;
    // Finito il programma, le pipe si svuotano; se le tiene aperte un processo che
    // non e' piu' dei suoi, si smette di leggere poco dopo.
    orologio::time_point svuotate = orologio::time_point::max();
    // L'attesa finisce quando il programma finisce, una pipe ha dati o si chiude, o
    // scade il tempo; senza il descrittore della fine, la si guarda ogni 20 ms. Al piu'
    // 100 ms comunque: un Ctrl+C arrivato appena prima di poll non la interrompe.
    int fine_figlio = fine_come_descrittore(figlio);
    while (!finito || ((aperto[0] || aperto[1]) && orologio::now() < svuotate)) {
        if (finito && svuotate == orologio::time_point::max())
            svuotate = scadenza(1.0);
        pollfd attesa[3] = {{tubi[0][0], POLLIN, 0}, {tubi[1][0], POLLIN, 0}, {fine_figlio, POLLIN, 0}};
        for (int i = 0; i < 2; ++i)
            if (!aperto[i])
                attesa[i].fd = -1;
        if (finito)
            attesa[2].fd = -1;
        const int massimo = !finito && fine_figlio < 0 ? 20 : 100;
        poll(attesa, 3, millesimi_fino_a(finito ? svuotate : fine, massimo));
        for (int i = 0; i < 2; ++i) {
            if (!aperto[i] || attesa[i].revents == 0)
                continue;
            char pezzo[65536];
            long n = esegui::leggi_pezzo(tubi[i][0], pezzo, sizeof pezzo);
            aperto[i] = n != 0;
            if (n <= 0)
                continue;
            std::uintmax_t resta = scritti < c.byte ? c.byte - scritti : 0;
            scrivi_tutto(
                fuori[i], pezzo,
                static_cast<std::size_t>(std::min<std::uintmax_t>(resta, static_cast<std::uintmax_t>(n))));
            scritti += static_cast<std::uintmax_t>(n);
            if (scritti > c.byte && esito.fine == Fine::normale && !finito) {
                esito.fine = Fine::output;
                ferma_tutti(figlio, false);
                finito = true;
            }
        }
        if (!finito && waitpid(figlio, &stato, WNOHANG) == figlio) {
            finito = true;
            // Chi il programma ha avviato non tiene aperte le pipe dopo di lui.
            ferma_tutti(figlio, true);
        }
        if (!finito && (orologio::now() > fine || interrotto != 0)) {
            esito.fine = Fine::tempo;
            ferma_tutti(figlio, false);
            finito = true;
        }
    }
    ferma_tutti(figlio, true);
    if (fine_figlio >= 0)
        close(fine_figlio);
    close(tubi[0][0]);
    close(tubi[1][0]);
    for (int i = 0; i < 2; ++i)
        if (fuori[i] > STDERR_FILENO)
            close(fuori[i]);
    esito.stato = esegui::stato_di(stato);
    return esito;
}

#endif

} // namespace correggi

#endif
