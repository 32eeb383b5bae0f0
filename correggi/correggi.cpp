// correggi: la verifica di una classe intera, per chi insegna.
//
//   correggi [--gxx PERCORSO] CARTELLA_ESERCIZIO CARTELLA_CONSEGNE CARTELLA_RISULTATI
//   correggi --limita SECONDI BYTE -- PROGRAMMA [ARGOMENTI...]
//
// Ogni consegna (una cartella o un file .cpp per studente) si verifica in una cartella
// temporanea sua, con il verifica dell'esercizio, che avvia i programmi degli studenti
// attraverso "correggi --limita": un tempo e un output massimi per caso, e alla fine
// nessun processo rimasto. La tabella va in classe.html e classe.csv.
//
// Si compila con una riga di g++ in C++17: quella della guida per chi insegna, in "Gli
// esercizi in laboratorio".
// Usa il sistema: POSIX su Linux (Landlock dove c'e'), l'API Win32 su Windows.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#endif

namespace fs = std::filesystem;

namespace {

// I limiti di un caso (una corsa del programma di uno studente) e di tutta la
// verifica di una consegna: un programma che non finisce, o che scrive senza fine,
// non ferma la classe.
const double secondi_caso = 2.0;
const std::uintmax_t byte_caso = 1000000;
const double secondi_consegna = 120.0;
const std::uintmax_t byte_consegna = 1000000;
const double secondi_compilazione = 120.0;

#ifdef _WIN32
const char *const estensione_exe = ".exe";
#else
const char *const estensione_exe = "";
#endif

[[noreturn]] void errore(const std::string &messaggio)
{
    std::fprintf(stderr, "correggi: %s\n", messaggio.c_str());
    std::exit(1);
}

fs::path percorso(const std::string &utf8)
{
    return fs::u8path(utf8);
}

std::string testo(const fs::path &p)
{
    return p.u8string();
}

std::string leggi_file(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Scrive un file intero o niente: prima una copia accanto, poi la rinomina.
void scrivi_intero(const fs::path &p, const std::string &contenuto)
{
    fs::path provvisorio = p;
    provvisorio += ".provvisorio";
    {
        std::ofstream f(provvisorio, std::ios::binary | std::ios::trunc);
        f << contenuto;
        f.flush();
        if (!f)
            errore("non riesco a scrivere " + testo(provvisorio));
    }
    std::error_code e;
    fs::rename(provvisorio, p, e);
    if (e)
        errore("non riesco a scrivere " + testo(p) + ": " + e.message());
}

// Come si conclude una corsa.
enum class Fine { normale, tempo, output, avvio };

struct Esito {
    Fine fine = Fine::avvio;
    int stato = 0; // lo stato d'uscita, o 128 + il segnale che l'ha fermato
};

// Una corsa: il programma con i suoi argomenti, nella cartella data; stdout e
// stderr vanno nei file dati (vuoti: quelli di correggi), contati insieme; stdin
// da un file (vuoto: quello di correggi). Con "confina" le scritture restano
// sotto quella cartella, dove il sistema lo permette.
struct Corsa {
    std::vector<std::string> argomenti;
    fs::path cartella;
    fs::path ingresso;
    fs::path uscita;
    fs::path errori;
    fs::path confina;
    std::vector<std::pair<std::string, std::string>> ambiente;
    double secondi = 0;
    std::uintmax_t byte = 0;
    std::uintmax_t file_massimo = 0; // la grandezza massima di un file che scrive; 0: nessuna
};

volatile std::sig_atomic_t interrotto = 0;

using orologio = std::chrono::steady_clock;

orologio::time_point scadenza(double secondi)
{
    return orologio::now() +
           std::chrono::duration_cast<orologio::duration>(std::chrono::duration<double>(secondi));
}

#ifdef _WIN32

std::wstring largo(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string stretto(const std::wstring &w)
{
    if (w.empty())
        return std::string();
    int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Un argomento della riga di comando di Windows, come lo rilegge il runtime del C.
std::wstring cita_argomento(const std::wstring &a)
{
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos)
        return a;
    std::wstring r = L"\"";
    std::size_t barre = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++barre;
            continue;
        }
        r.append(c == L'"' ? 2 * barre + 1 : barre, L'\\');
        barre = 0;
        r += c;
    }
    r.append(2 * barre, L'\\');
    return r + L"\"";
}

HANDLE apri_ereditabile(const fs::path &p, bool scrivi)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(p.wstring().c_str(), scrivi ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, scrivi ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE eredita(DWORD quale)
{
    HANDLE h = GetStdHandle(quale), copia = nullptr;
    if (h == nullptr || h == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copia, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copia;
}

bool confinamento_disponibile()
{
    return false;
}

// Su Windows i processi stanno in un Job Object: chiuderlo, o TerminateJobObject,
// ferma il programma e ogni processo che ha avviato.
Esito esegui(const Corsa &c)
{
    Esito esito;
    std::vector<std::pair<std::wstring, std::wstring>> prima;
    for (const auto &[nome, valore] : c.ambiente) {
        std::wstring n = largo(nome);
        wchar_t vecchio[32768];
        DWORD l = GetEnvironmentVariableW(n.c_str(), vecchio, 32768);
        prima.emplace_back(n, l ? std::wstring(vecchio, l) : std::wstring());
        SetEnvironmentVariableW(n.c_str(), largo(valore).c_str());
    }
    std::wstring riga;
    for (const auto &a : c.argomenti)
        riga += (riga.empty() ? L"" : L" ") + cita_argomento(largo(a));
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
    info.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info);
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE leggi[2] = {nullptr, nullptr}, scrivi[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        CreatePipe(&leggi[i], &scrivi[i], &sa, 0);
        SetHandleInformation(leggi[i], HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE dentro = c.ingresso.empty() ? eredita(STD_INPUT_HANDLE) : apri_ereditabile(c.ingresso, false);
    HANDLE fuori[2] = {c.uscita.empty() ? GetStdHandle(STD_OUTPUT_HANDLE) : apri_ereditabile(c.uscita, true),
                       c.errori.empty() ? GetStdHandle(STD_ERROR_HANDLE) : apri_ereditabile(c.errori, true)};
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = dentro;
    si.hStdOutput = scrivi[0];
    si.hStdError = scrivi[1];
    PROCESS_INFORMATION pi = {};
    std::wstring cartella = c.cartella.empty() ? std::wstring() : c.cartella.wstring();
    // Un avvio che non riesce (sotto wine, circa uno su tremila) si riprova due volte.
    BOOL partito = FALSE;
    for (int volta = 0; volta < 3 && !partito; ++volta)
        partito = CreateProcessW(nullptr, riga.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                 cartella.empty() ? nullptr : cartella.c_str(), &si, &pi);
    for (const auto &[nome, valore] : prima)
        SetEnvironmentVariableW(nome.c_str(), valore.empty() ? nullptr : valore.c_str());
    CloseHandle(scrivi[0]);
    CloseHandle(scrivi[1]);
    if (dentro)
        CloseHandle(dentro);
    if (partito) {
        AssignProcessToJobObject(job, pi.hProcess);
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        auto fine = scadenza(c.secondi);
        std::uintmax_t scritti = 0;
        bool aperto[2] = {true, true}, finito = false;
        esito.fine = Fine::normale;
        orologio::time_point svuotate = orologio::time_point::max();
        while (!finito || ((aperto[0] || aperto[1]) && orologio::now() < svuotate)) {
            if (finito && svuotate == orologio::time_point::max())
                svuotate = scadenza(1.0);
            bool letto = false;
            for (int i = 0; i < 2; ++i) {
                DWORD pronti = 0;
                if (!aperto[i])
                    continue;
                if (!PeekNamedPipe(leggi[i], nullptr, 0, nullptr, &pronti, nullptr)) {
                    aperto[i] = false;
                    continue;
                }
                if (pronti == 0)
                    continue;
                char pezzo[65536];
                DWORD n = 0;
                if (!ReadFile(leggi[i], pezzo, std::min<DWORD>(pronti, sizeof pezzo), &n, nullptr) ||
                    n == 0) {
                    aperto[i] = false;
                    continue;
                }
                letto = true;
                std::uintmax_t resta = scritti < c.byte ? c.byte - scritti : 0;
                DWORD w = 0;
                WriteFile(fuori[i], pezzo, static_cast<DWORD>(std::min<std::uintmax_t>(n, resta)), &w,
                          nullptr);
                scritti += n;
                if (scritti > c.byte && esito.fine == Fine::normale) {
                    esito.fine = Fine::output;
                    TerminateJobObject(job, 1);
                }
            }
            if (finito && !letto)
                Sleep(10);
            if (!finito && WaitForSingleObject(pi.hProcess, letto ? 0 : 10) == WAIT_OBJECT_0) {
                finito = true;
                // Chi il programma ha avviato non tiene aperte le pipe dopo di lui.
                TerminateJobObject(job, 1);
            }
            if (!finito && esito.fine == Fine::normale && (orologio::now() > fine || interrotto != 0)) {
                esito.fine = Fine::tempo;
                TerminateJobObject(job, 1);
            }
        }
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD stato = 0;
        GetExitCodeProcess(pi.hProcess, &stato);
        esito.stato = static_cast<int>(stato);
        CloseHandle(pi.hProcess);
    } else {
        std::fprintf(stderr, "correggi: non riesco ad avviare %s (errore %lu)\n", c.argomenti[0].c_str(),
                     GetLastError());
        esito.stato = 127; // come la shell per un comando che non c'e'
    }
    CloseHandle(leggi[0]);
    CloseHandle(leggi[1]);
    if (!c.uscita.empty())
        CloseHandle(fuori[0]);
    if (!c.errori.empty())
        CloseHandle(fuori[1]);
    CloseHandle(job);
    return esito;
}

#else

// Landlock: un processo toglie a se stesso e ai suoi figli il diritto di scrivere
// fuori da una cartella. Solo chiamate di sistema; con un kernel che non lo ha
// (o senza Linux) non si confina, e correggi lo dice.
#ifdef __linux__
#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif

struct AttributiRegole {
    std::uint64_t accessi_gestiti;
};

struct __attribute__((packed)) SottoCartella {
    std::uint64_t accessi_permessi;
    std::int32_t cartella;
};

int versione_landlock()
{
    long v = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U);
    return v < 0 ? 0 : static_cast<int>(v);
}

// I diritti di scrittura: un file aperto in scrittura, creare, togliere,
// rinominare; dalla versione 2 i collegamenti fra cartelle, dalla 3 troncare.
std::uint64_t diritti_scrittura(int versione)
{
    std::uint64_t d = 0;
    d |= 1ULL << 1; // scrivere in un file
    for (int b = 4; b <= 12; ++b)
        d |= 1ULL << b; // togliere e creare file, cartelle, collegamenti
    if (versione >= 2)
        d |= 1ULL << 13;
    if (versione >= 3)
        d |= 1ULL << 14;
    return d;
}

bool aggiungi_regola(int regole, const char *dove, std::uint64_t diritti)
{
    int fd = open(dove, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    SottoCartella r = {diritti, fd};
    long esito = syscall(SYS_landlock_add_rule, regole, 1, &r, 0U);
    close(fd);
    return esito == 0;
}

// Nel figlio, prima di exec: vero se le scritture ora sono confinate.
bool confina(const fs::path &cartella)
{
    int versione = versione_landlock();
    if (versione == 0)
        return false;
    std::uint64_t diritti = diritti_scrittura(versione);
    AttributiRegole attributi = {diritti};
    long regole = syscall(SYS_landlock_create_ruleset, &attributi, sizeof attributi, 0U);
    if (regole < 0)
        return false;
    int r = static_cast<int>(regole);
    // Su un file (non una cartella) valgono solo scrivere e troncare.
    std::uint64_t su_file = (1ULL << 1) | (versione >= 3 ? 1ULL << 14 : 0);
    bool ok = aggiungi_regola(r, cartella.c_str(), diritti) && aggiungi_regola(r, "/dev/null", su_file) &&
              prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, r, 0U) == 0;
    close(r);
    if (!ok) {
        std::fprintf(stderr, "correggi: non riesco a confinare le scritture in %s\n", cartella.c_str());
        _exit(127);
    }
    return true;
}

bool confinamento_disponibile()
{
    return versione_landlock() > 0;
}
#else
bool confina(const fs::path &)
{
    return false;
}

bool confinamento_disponibile()
{
    return false;
}
#endif

// I figli diretti di correggi, dai /proc/PID/stat (con PR_SET_CHILD_SUBREAPER
// vi arrivano anche i nipoti rimasti senza genitore).
std::vector<pid_t> figli()
{
    std::vector<pid_t> f;
#ifdef __linux__
    std::error_code e;
    for (const auto &voce : fs::directory_iterator("/proc", e)) {
        const std::string nome = voce.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string stat = leggi_file(voce.path() / "stat");
        std::size_t chiusa = stat.rfind(')');
        if (chiusa == std::string::npos)
            continue;
        char stato = 0;
        long genitore = 0;
        if (std::sscanf(stat.c_str() + chiusa + 1, " %c %ld", &stato, &genitore) == 2 && genitore == getpid())
            f.push_back(static_cast<pid_t>(std::stol(nome)));
    }
#endif
    return f;
}

// Ferma il gruppo del programma e ogni processo rimasto, anche quelli che hanno
// cambiato gruppo o sessione, e li raccoglie tutti: alla fine correggi non ha figli.
void ferma_tutti(pid_t gruppo)
{
    for (;;) {
        kill(-gruppo, SIGKILL);
        for (pid_t p : figli())
            kill(p, SIGKILL);
        int stato = 0;
        if (waitpid(-1, &stato, 0) < 0 && errno == ECHILD)
            break;
    }
}

int apri(const fs::path &p, int modo, int quale)
{
    if (p.empty())
        return quale;
    int fd = open(p.c_str(), modo | O_CLOEXEC, 0644);
    if (fd < 0)
        errore("non riesco ad aprire " + testo(p) + ": " + std::strerror(errno));
    return fd;
}

bool scrivi_tutto(int fd, const char *dati, std::size_t n)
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

Esito esegui(const Corsa &c)
{
    Esito esito;
    int tubi[2][2];
    if (pipe2(tubi[0], O_CLOEXEC) != 0 || pipe2(tubi[1], O_CLOEXEC) != 0)
        errore(std::string("pipe: ") + std::strerror(errno));
    int dentro = apri(c.ingresso, O_RDONLY, STDIN_FILENO);
    int fuori[2] = {apri(c.uscita, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO),
                    apri(c.errori, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)};
    std::vector<std::string> args = c.argomenti;
    std::vector<char *> argv(args.size() + 1, nullptr);
    std::transform(args.begin(), args.end(), argv.begin(), [](std::string &a) { return a.data(); });
    pid_t figlio = fork();
    if (figlio < 0)
        errore(std::string("fork: ") + std::strerror(errno));
    if (figlio == 0) {
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        dup2(dentro, STDIN_FILENO);
        dup2(tubi[0][1], STDOUT_FILENO);
        dup2(tubi[1][1], STDERR_FILENO);
        if (!c.cartella.empty() && chdir(c.cartella.c_str()) != 0) {
            std::fprintf(stderr, "correggi: cartella %s: %s\n", c.cartella.c_str(), std::strerror(errno));
            _exit(127);
        }
        for (const auto &[nome, valore] : c.ambiente)
            setenv(nome.c_str(), valore.c_str(), 1);
        // Niente core dump; un file scritto dal programma non supera il massimo.
        rlimit nessuno = {0, 0};
        setrlimit(RLIMIT_CORE, &nessuno);
        if (c.file_massimo > 0) {
            rlimit file = {static_cast<rlim_t>(c.file_massimo), static_cast<rlim_t>(c.file_massimo)};
            setrlimit(RLIMIT_FSIZE, &file);
        }
        if (!c.confina.empty())
            confina(c.confina);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "correggi: non riesco ad avviare %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(figlio, figlio);
    close(tubi[0][1]);
    close(tubi[1][1]);
    if (dentro != STDIN_FILENO)
        close(dentro);
    esito.fine = Fine::normale;
    auto fine = scadenza(c.secondi);
    std::uintmax_t scritti = 0;
    bool finito = false, aperto[2] = {true, true};
    int stato = 0;
    // Finito il programma, le pipe si svuotano; se le tiene aperte un processo che
    // non e' piu' dei suoi, si smette di leggere poco dopo.
    orologio::time_point svuotate = orologio::time_point::max();
    while (!finito || ((aperto[0] || aperto[1]) && orologio::now() < svuotate)) {
        if (finito && svuotate == orologio::time_point::max())
            svuotate = scadenza(1.0);
        pollfd attesa[2] = {{tubi[0][0], POLLIN, 0}, {tubi[1][0], POLLIN, 0}};
        for (int i = 0; i < 2; ++i)
            if (!aperto[i])
                attesa[i].fd = -1;
        poll(attesa, 2, 20);
        for (int i = 0; i < 2; ++i) {
            if (!aperto[i] || attesa[i].revents == 0)
                continue;
            char pezzo[65536];
            ssize_t n = read(tubi[i][0], pezzo, sizeof pezzo);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                aperto[i] = false;
                continue;
            }
            std::uintmax_t resta = scritti < c.byte ? c.byte - scritti : 0;
            scrivi_tutto(
                fuori[i], pezzo,
                static_cast<std::size_t>(std::min<std::uintmax_t>(resta, static_cast<std::uintmax_t>(n))));
            scritti += static_cast<std::uintmax_t>(n);
            if (scritti > c.byte && esito.fine == Fine::normale) {
                esito.fine = Fine::output;
                ferma_tutti(figlio);
                finito = true;
            }
        }
        if (!finito && waitpid(figlio, &stato, WNOHANG) == figlio) {
            finito = true;
            // Chi il programma ha avviato non tiene aperte le pipe dopo di lui.
            ferma_tutti(figlio);
        }
        if (!finito && (orologio::now() > fine || interrotto != 0)) {
            esito.fine = Fine::tempo;
            ferma_tutti(figlio);
            finito = true;
        }
    }
    ferma_tutti(figlio);
    close(tubi[0][0]);
    close(tubi[1][0]);
    for (int i = 0; i < 2; ++i)
        if (fuori[i] > STDERR_FILENO)
            close(fuori[i]);
    if (WIFEXITED(stato))
        esito.stato = WEXITSTATUS(stato);
    else if (WIFSIGNALED(stato))
        esito.stato = 128 + WTERMSIG(stato);
    return esito;
}

#endif

#ifndef _WIN32
void al_segnale(int /*segnale*/)
{
    interrotto = 1;
}
#endif

// correggi --limita SECONDI BYTE -- PROGRAMMA [ARGOMENTI...]
int limita(const std::vector<std::string> &a)
{
    if (a.size() < 5 || a[3] != "--")
        errore("uso: correggi --limita SECONDI BYTE -- PROGRAMMA [ARGOMENTI...]");
    char *resto = nullptr;
    double secondi = std::strtod(a[1].c_str(), &resto);
    if (*resto != '\0' || !(secondi > 0))
        errore("--limita: i secondi devono essere un numero positivo, non \"" + a[1] + "\"");
    errno = 0;
    unsigned long long byte = std::strtoull(a[2].c_str(), &resto, 10);
    if (*resto != '\0' || a[2].empty() || a[2][0] == '-' || errno != 0)
        errore("--limita: i byte devono essere un numero intero, non \"" + a[2] + "\"");
    Corsa c;
    c.argomenti.assign(a.begin() + 4, a.end());
    c.secondi = secondi;
    c.byte = byte;
    c.file_massimo = byte; // un file scritto dal programma non supera l'output permesso
    // Le scritture del programma restano nella cartella in cui lo si avvia.
    c.confina = fs::current_path();
    Esito e = esegui(c);
    if (e.fine == Fine::tempo)
        return 124;
    if (e.fine == Fine::output)
        return 125;
    return e.stato;
}

// --- La classe ---

struct Controllo {
    std::string esito;
    std::string nome;
    std::string dettaglio;
};

struct Riga {
    std::string studente;
    std::vector<Controllo> controlli;
    std::string compilazione; // il messaggio del compilatore, se non compila
    std::string nota;         // cio' che ha impedito la verifica
    int giusti = 0;
};

std::string minuscolo(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return s;
}

// Una cartella nuova e vuota sotto quella temporanea del sistema.
fs::path cartella_nuova()
{
    fs::path base = fs::temp_directory_path();
    static unsigned contatore = 0;
    auto seme = static_cast<unsigned long long>(orologio::now().time_since_epoch().count());
#ifdef _WIN32
    unsigned long long io = GetCurrentProcessId();
#else
    unsigned long long io = static_cast<unsigned long long>(getpid());
#endif
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
        fs::path p =
            base / ("correggi-" + std::to_string(io) + "-" + std::to_string((seme + contatore++) % 1000000));
        std::error_code e;
        if (fs::create_directory(p, e))
            return p;
    }
    errore("non riesco a creare una cartella in " + testo(base));
}

void cancella(const fs::path &p)
{
    std::error_code e;
    fs::remove_all(p, e);
}

#ifdef _WIN32
// Il nome corto 8.3 di un file che c'e': senza spazi ne' accenti, passa intatto per
// cmd.exe e per le funzioni del C che vogliono la codifica del sistema.
fs::path corto(const fs::path &p)
{
    wchar_t c[32768];
    DWORD n = GetShortPathNameW(p.wstring().c_str(), c, 32768);
    return n > 0 && n < 32768 ? fs::path(std::wstring(c, n)) : p;
}
#endif

// Il correggi che si sta eseguendo, per il prefisso delle corse.
fs::path questo_programma()
{
#ifdef _WIN32
    wchar_t p[32768];
    DWORD n = GetModuleFileNameW(nullptr, p, 32768);
    return corto(fs::path(std::wstring(p, n)));
#else
    return fs::read_symlink("/proc/self/exe");
#endif
}

// Una parola per la shell che std::system usa: sh su Linux, cmd.exe su Windows.
std::string per_la_shell(const std::string &s)
{
#ifdef _WIN32
    // cmd.exe toglie la prima e l'ultima virgoletta di certe righe: meglio nessuna.
    return s.find_first_of(" &()^") == std::string::npos ? s : "\"" + s + "\"";
#else
    std::string r = "'";
    for (char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
#endif
}

// Il g++ del laboratorio: quello dato, o il MinGW di Code::Blocks, o quello nel PATH.
std::string trova_gxx(const std::string &dato)
{
    if (!dato.empty())
        return dato;
#ifdef _WIN32
    for (const char *variabile : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        wchar_t v[32768];
        DWORD n = GetEnvironmentVariableW(largo(variabile).c_str(), v, 32768);
        if (n == 0 || n >= 32768)
            continue;
        fs::path g = fs::path(std::wstring(v, n)) / "CodeBlocks" / "MinGW" / "bin" / "g++.exe";
        std::error_code e;
        if (fs::is_regular_file(g, e))
            return testo(g);
    }
#endif
    return "g++";
}

// Il g++ come lo si avvia: su Windows con il nome corto, che passa intatto per cmd.exe
// anche quando la verifica lo avvia con std::system.
std::string da_avviare(const std::string &gxx)
{
#ifdef _WIN32
    std::error_code e;
    if (fs::is_regular_file(percorso(gxx), e))
        return testo(corto(percorso(gxx)));
#endif
    return gxx;
}

// La cartella del g++ va in testa al PATH: il compilatore e i programmi che fa
// trovano le loro librerie (su Windows le DLL di MinGW), come dentro Code::Blocks.
void metti_nel_path(const std::string &gxx)
{
    fs::path cartella = percorso(gxx).parent_path();
    if (cartella.empty())
        return;
#ifdef _WIN32
    wchar_t v[32768];
    DWORD n = GetEnvironmentVariableW(L"PATH", v, 32768);
    std::wstring nuovo = cartella.wstring() + L";" + std::wstring(v, n < 32768 ? n : 0);
    SetEnvironmentVariableW(L"PATH", nuovo.c_str());
#else
    const char *vecchio = std::getenv("PATH");
    std::string nuovo = cartella.string() + ":" + (vecchio != nullptr ? vecchio : "");
    setenv("PATH", nuovo.c_str(), 1);
#endif
}

// Il valore di una macro stringa del C++: "..." con \ e " protetti.
std::string letterale(const std::string &s)
{
    std::string r = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"')
            r += '\\';
        r += c;
    }
    return r + "\"";
}

std::vector<std::string> righe(const std::string &s)
{
    std::vector<std::string> r;
    std::istringstream in(s);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.empty() && riga.back() == '\r')
            riga.pop_back();
        r.push_back(riga);
    }
    return r;
}

const char *nulla()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

// Il file della consegna per un file che lo studente scrive: con lo stesso nome,
// anche in una sottocartella, o l'unico con la stessa estensione.
fs::path trova_nella_consegna(const fs::path &consegna, const fs::path &voluto, std::size_t quanti_voluti)
{
    std::error_code e;
    if (fs::is_regular_file(fs::symlink_status(consegna, e))) {
        bool stessa = minuscolo(testo(consegna.extension())) == minuscolo(testo(voluto.extension()));
        return quanti_voluti == 1 || stessa ? consegna : fs::path();
    }
    std::vector<fs::path> per_nome, per_estensione;
    for (auto it = fs::recursive_directory_iterator(consegna, e);
         !e && it != fs::recursive_directory_iterator(); it.increment(e)) {
        if (!fs::is_regular_file(it->symlink_status()))
            continue;
        const fs::path &p = it->path();
        if (minuscolo(testo(p.filename())) == minuscolo(testo(voluto.filename())))
            per_nome.push_back(p);
        else if (minuscolo(testo(p.extension())) == minuscolo(testo(voluto.extension())))
            per_estensione.push_back(p);
    }
    if (per_nome.size() == 1)
        return per_nome[0];
    if (per_nome.empty() && per_estensione.size() == 1)
        return per_estensione[0];
    return fs::path();
}

std::string una_riga(std::string s)
{
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return s;
}

struct Classe {
    fs::path esercizio;
    fs::path comune;
    fs::path consegne;
    fs::path risultati;
    std::string gxx;
    fs::path verifica; // compilato una volta, copiato in ogni consegna
    std::vector<std::string> da_consegnare;
    bool confinata = false;
};

// Prepara in una cartella nuova la copia dell'esercizio, con comune/ accanto.
fs::path copia_esercizio(const Classe &k, fs::path &radice)
{
    radice = cartella_nuova();
    fs::path qui = radice / k.esercizio.filename();
    std::error_code e;
    if (fs::is_directory(k.comune))
        fs::copy(k.comune, radice / "comune", fs::copy_options::recursive, e);
    if (!e)
        fs::copy(k.esercizio, qui, fs::copy_options::recursive, e);
    if (e)
        errore("non riesco a copiare l'esercizio in " + testo(radice) + ": " + e.message());
    cancella(qui / "verifica-lavoro");
    fs::create_directory(radice / "tmp", e);
    return qui;
}

Corsa corsa_in(const fs::path &radice, const fs::path &cartella, bool confina)
{
    Corsa c;
    c.cartella = cartella;
    c.ingresso = nulla();
    // Il compilatore e i programmi scrivono i loro file temporanei nella copia.
    std::string tmp = testo(radice / "tmp");
    c.ambiente = {{"TMPDIR", tmp}, {"TMP", tmp}, {"TEMP", tmp}};
    if (confina)
        c.confina = radice;
    return c;
}

// Compila il verifica dell'esercizio e gli chiede quali file scrive lo studente.
void prepara(Classe &k, const fs::path &lavoro)
{
    fs::path radice;
    fs::path qui = copia_esercizio(k, radice);
    Corsa c = corsa_in(radice, qui, false);
    std::string exe = std::string("verifica") + estensione_exe;
    const std::string gxx = da_avviare(k.gxx);
    c.argomenti = {gxx, "-DVERIFICA_GXX=" + letterale(gxx), "-o", exe, "verifica.cpp"};
    c.uscita = radice / "compila.txt";
    c.errori = radice / "compila-errori.txt";
    c.secondi = secondi_compilazione;
    c.byte = byte_consegna;
    Esito e = esegui(c);
    if (e.fine != Fine::normale || e.stato != 0) {
        std::string m = leggi_file(radice / "compila-errori.txt");
        auto r = righe(m);
        cancella(radice);
        errore("il verifica dell'esercizio non si compila con " + k.gxx + (r.empty() ? "" : ": " + r[0]));
    }
    k.verifica = lavoro / exe;
    fs::copy_file(qui / exe, k.verifica, fs::copy_options::overwrite_existing);
    c.argomenti = {testo(qui / exe), "--file"};
    c.uscita = radice / "file.txt";
    c.secondi = secondi_compilazione;
    e = esegui(c);
    for (const auto &r : righe(leggi_file(radice / "file.txt")))
        if (!r.empty())
            k.da_consegnare.push_back(r);
    cancella(radice);
    if (e.fine != Fine::normale || e.stato != 0 || k.da_consegnare.empty())
        errore("\"verifica --file\" non dice quali file scrive lo studente");
}

Riga verifica_consegna(const Classe &k, const fs::path &consegna, const std::string &studente)
{
    Riga riga;
    riga.studente = studente;
    fs::path radice;
    fs::path qui = copia_esercizio(k, radice);
    for (const auto &voluto : k.da_consegnare) {
        fs::path dove = percorso(voluto);
        fs::path trovato = trova_nella_consegna(consegna, dove, k.da_consegnare.size());
        if (trovato.empty()) {
            riga.nota += (riga.nota.empty() ? "" : "; ") + std::string("manca ") + voluto;
            continue;
        }
        std::error_code e;
        fs::create_directories((qui / dove).parent_path(), e);
        fs::copy_file(trovato, qui / dove, fs::copy_options::overwrite_existing, e);
        if (e)
            riga.nota +=
                (riga.nota.empty() ? "" : "; ") + std::string("non riesco a copiare ") + testo(trovato);
    }
    if (!riga.nota.empty()) {
        cancella(radice);
        return riga;
    }
    std::string exe = std::string("verifica") + estensione_exe;
    std::error_code e;
    fs::copy_file(k.verifica, qui / exe, fs::copy_options::overwrite_existing, e);
    Corsa c = corsa_in(radice, qui, k.confinata);
    char secondi[32];
    std::snprintf(secondi, sizeof secondi, "%g", secondi_caso);
    const std::string limiti = std::string(" --limita ") + secondi + " " + std::to_string(byte_caso) + " --";
    c.argomenti = {testo(qui / exe), "--macchina", "--esegui-con",
                   per_la_shell(testo(questo_programma())) + limiti};
    c.uscita = radice / "esito.txt";
    c.errori = radice / "esito-errori.txt";
    c.secondi = secondi_consegna;
    c.byte = byte_consegna;
    Esito esito = esegui(c);
    for (const auto &r : righe(leggi_file(radice / "esito.txt"))) {
        std::size_t t1 = r.find('\t'), t2 = t1 == std::string::npos ? t1 : r.find('\t', t1 + 1);
        if (t2 == std::string::npos)
            continue;
        Controllo ctl{r.substr(0, t1), r.substr(t1 + 1, t2 - t1 - 1), r.substr(t2 + 1)};
        if (ctl.esito == "ok")
            ++riga.giusti;
        if (ctl.esito == "compilazione" && riga.compilazione.empty())
            riga.compilazione = ctl.dettaglio.empty() ? "non si compila" : ctl.dettaglio;
        riga.controlli.push_back(ctl);
    }
    if (esito.fine == Fine::tempo)
        riga.nota = "la verifica ha superato il tempo massimo (" +
                    std::to_string(static_cast<int>(secondi_consegna)) + " s)";
    else if (esito.fine == Fine::output)
        riga.nota = "la verifica ha scritto troppo";
    else if (esito.fine == Fine::avvio || (esito.stato != 0 && esito.stato != 1) || riga.controlli.empty())
        riga.nota = "la verifica non ha dato esiti (stato " + std::to_string(esito.stato) + ")";
    cancella(radice);
    return riga;
}

// --- La tabella ---

// Le parole delle celle: quelle del verifica, dette per chi legge la tabella.
std::string parola(const std::string &esito)
{
    static const std::map<std::string, std::string> parole = {{"ok", "ok"},
                                                              {"no", "sbagliato"},
                                                              {"compilazione", "non compila"},
                                                              {"tempo", "non finisce"},
                                                              {"output", "scrive troppo"},
                                                              {"arresto", "si ferma"}};
    auto it = parole.find(esito);
    return it == parole.end() ? esito : it->second;
}

std::string riassunto(const Riga &r)
{
    if (!r.nota.empty())
        return r.nota;
    if (!r.compilazione.empty())
        return "non compila";
    std::string s = "giusti: " + std::to_string(r.giusti) + " su " + std::to_string(r.controlli.size());
    // Chi non finisce, scrive troppo o si ferma lo dice subito.
    for (const char *esito : {"tempo", "output", "arresto"}) {
        auto n = std::count_if(r.controlli.begin(), r.controlli.end(),
                               [esito](const Controllo &c) { return c.esito == esito; });
        if (n > 0)
            s += ", " + parola(esito) + " " + std::to_string(n);
    }
    return s;
}

const Controllo *cerca(const Riga &r, const std::string &nome)
{
    auto c = std::find_if(r.controlli.begin(), r.controlli.end(),
                          [&](const Controllo &k) { return k.nome == nome; });
    return c == r.controlli.end() ? nullptr : &*c;
}

std::string html(const std::string &s)
{
    std::string r;
    for (char c : s) {
        switch (c) {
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
            r += c;
        }
    }
    return r;
}

// Una cella del CSV: nessuna formula (un inizio con = + - @ TAB CR diventa testo
// con un ' davanti), e fra virgolette se contiene ; " o un a capo.
std::string csv(const std::string &s)
{
    std::string v = s;
    if (!v.empty() && std::strchr("=+-@\t\r", v[0]) != nullptr)
        v = "'" + v;
    if (v.find_first_of(";\"\r\n") == std::string::npos)
        return v;
    std::string r = "\"";
    for (char c : v)
        r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

// Gli esiti non giusti di uno studente, con il suggerimento della verifica.
std::vector<std::string> dettagli(const Riga &r)
{
    std::vector<std::string> d;
    for (const auto &c : r.controlli)
        if (c.esito != "ok" && c.esito != "compilazione")
            d.push_back(c.nome + ": " + parola(c.esito) +
                        (c.dettaglio.empty() ? "" : " (" + c.dettaglio + ")"));
    return d;
}

std::string unisci(const std::vector<std::string> &parti)
{
    std::string s;
    for (const auto &p : parti)
        s += (s.empty() ? "" : " | ") + p;
    return s;
}

void scrivi_tabelle(const Classe &k, const std::vector<Riga> &classe)
{
    std::vector<std::string> colonne;
    for (const auto &r : classe)
        for (const auto &c : r.controlli)
            if (std::find(colonne.begin(), colonne.end(), c.nome) == colonne.end())
                colonne.push_back(c.nome);
    const std::string titolo = "Verifica della classe: " + testo(k.esercizio.filename());

    std::string c = "\xEF\xBB\xBF";
    std::vector<std::string> intestazione = {"Studente", "Esito"};
    intestazione.insert(intestazione.end(), colonne.begin(), colonne.end());
    intestazione.push_back("Messaggio del compilatore");
    intestazione.push_back("Dettagli");
    auto aggiungi = [&c](const std::vector<std::string> &celle) {
        for (std::size_t i = 0; i < celle.size(); ++i)
            c += (i > 0 ? ";" : "") + csv(una_riga(celle[i]));
        c += "\r\n";
    };
    aggiungi(intestazione);
    for (const auto &r : classe) {
        std::vector<std::string> celle = {r.studente, riassunto(r)};
        for (const auto &nome : colonne) {
            const Controllo *ctl = cerca(r, nome);
            celle.push_back(ctl != nullptr ? parola(ctl->esito) : "");
        }
        celle.push_back(r.compilazione);
        celle.push_back(unisci(dettagli(r)));
        aggiungi(celle);
    }
    scrivi_intero(k.risultati / "classe.csv", c);

    std::string h =
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(titolo) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }\n"
        "th { background: #eee; }\n"
        "td.ok { background: #d8f0d8; }\n"
        "td.no { background: #f8d0d0; }\n"
        "td.compilazione { background: #fde4b8; }\n"
        "td.tempo, td.output, td.arresto { background: #e4d4f4; }\n"
        "td.nota { background: #ddd; }\n"
        "td.ok, td.no, td.compilazione, td.tempo, td.output, td.arresto { white-space: nowrap; }\n"
        "dt { font-weight: bold; margin-top: 0.5em; }\n"
        "pre { margin: 0; white-space: pre-wrap; max-width: 40em; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        html(titolo) + "</h1>\n<p>" + std::to_string(classe.size()) +
        " consegne. Passa il mouse su una cella per leggere il suggerimento della verifica.</p>\n"
        "<table>\n<tr><th>Studente</th><th>Esito</th>";
    for (const auto &nome : colonne)
        h += "<th>" + html(nome) + "</th>";
    h += "<th>Messaggio del compilatore</th></tr>\n";
    for (const auto &r : classe) {
        h += "<tr><td>" + html(r.studente) + "</td><td" + (r.nota.empty() ? "" : " class=\"nota\"") + ">" +
             html(riassunto(r)) + "</td>";
        for (const auto &nome : colonne) {
            const Controllo *ctl = cerca(r, nome);
            if (ctl == nullptr) {
                h += "<td></td>";
                continue;
            }
            std::string classe_css = ctl->esito == "ok" || ctl->esito == "no" ||
                                             ctl->esito == "compilazione" || ctl->esito == "tempo" ||
                                             ctl->esito == "output" || ctl->esito == "arresto"
                                         ? ctl->esito
                                         : "nota";
            h += "<td class=\"" + classe_css + "\"" +
                 (ctl->dettaglio.empty() || ctl->esito == "compilazione"
                      ? ""
                      : " title=\"" + html(ctl->dettaglio) + "\"") +
                 ">" + html(parola(ctl->esito)) + "</td>";
        }
        h += "<td><pre>" + html(r.compilazione) + "</pre></td></tr>\n";
    }
    h += "</table>\n<h2>I suggerimenti</h2>\n<dl>\n";
    for (const auto &r : classe) {
        std::vector<std::string> d = dettagli(r);
        if (d.empty())
            continue;
        h += "<dt>" + html(r.studente) + "</dt><dd><ul>";
        for (const auto &riga : d)
            h += "<li>" + html(riga) + "</li>";
        h += "</ul></dd>\n";
    }
    h += "</dl>\n</body>\n</html>\n";
    scrivi_intero(k.risultati / "classe.html", h);
}

int classe(const std::vector<std::string> &a)
{
    Classe k;
    std::vector<std::string> posizionali;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--gxx") {
            if (i + 1 >= a.size())
                errore("--gxx vuole il percorso del compilatore");
            k.gxx = a[++i];
        } else if (a[i].size() > 1 && a[i][0] == '-' && a[i] != "-") {
            errore("opzione sconosciuta: " + a[i]);
        } else {
            posizionali.push_back(a[i]);
        }
    }
    if (posizionali.size() != 3)
        errore("uso: correggi [--gxx PERCORSO] CARTELLA_ESERCIZIO CARTELLA_CONSEGNE CARTELLA_RISULTATI");
    std::error_code e;
    k.esercizio = fs::absolute(percorso(posizionali[0]), e).lexically_normal();
    if (k.esercizio.filename().empty())
        k.esercizio = k.esercizio.parent_path();
    k.comune = k.esercizio.parent_path() / "comune";
    k.consegne = fs::absolute(percorso(posizionali[1]), e);
    k.risultati = fs::absolute(percorso(posizionali[2]), e);
    if (!fs::is_regular_file(k.esercizio / "verifica.cpp"))
        errore(testo(k.esercizio) + " non e' la cartella di un esercizio: manca verifica.cpp");
    if (!fs::is_directory(k.consegne))
        errore("la cartella delle consegne " + testo(k.consegne) + " non c'e'");
    fs::create_directories(k.risultati, e);
    if (!fs::is_directory(k.risultati))
        errore("non riesco a creare la cartella dei risultati " + testo(k.risultati));
    k.gxx = trova_gxx(k.gxx);
    metti_nel_path(k.gxx);
    k.confinata = confinamento_disponibile();

    fs::path lavoro = cartella_nuova();
    prepara(k, lavoro);

    struct Consegna {
        fs::path dove;
        std::string studente;
    };
    std::vector<Consegna> consegne;
    for (const auto &voce : fs::directory_iterator(k.consegne, e)) {
        const fs::path &p = voce.path();
        std::string nome = testo(p.filename());
        std::error_code e2;
        if (nome.empty() || nome[0] == '.' || fs::equivalent(p, k.risultati, e2))
            continue;
        auto stato = voce.symlink_status();
        if (fs::is_directory(stato))
            consegne.push_back({p, nome});
        else if (fs::is_regular_file(stato) && minuscolo(testo(p.extension())) == ".cpp")
            consegne.push_back({p, testo(p.stem())});
        else
            std::printf("salto %s: non e' una cartella ne' un file .cpp\n", nome.c_str());
    }
    std::sort(consegne.begin(), consegne.end(), [](const Consegna &x, const Consegna &y) {
        std::string mx = minuscolo(x.studente), my = minuscolo(y.studente);
        return mx != my ? mx < my : x.studente < y.studente;
    });
    if (consegne.empty()) {
        cancella(lavoro);
        errore("nella cartella " + testo(k.consegne) + " non ci sono consegne (cartelle o file .cpp)");
    }
    std::printf("Esercizio %s, %lu consegne, compilatore %s\n", testo(k.esercizio.filename()).c_str(),
                static_cast<unsigned long>(consegne.size()), k.gxx.c_str());
    std::printf(k.confinata ? "Le consegne scrivono solo nella loro cartella temporanea.\n"
                            : "Attenzione: questo sistema non confina le scritture delle consegne; ognuna "
                              "lavora in una cartella temporanea.\n");
    std::fflush(stdout);

    auto inizio = orologio::now();
    std::vector<Riga> tabella;
    int tutti_giusti = 0, sbagliati = 0, non_compilano = 0, senza_esito = 0;
    for (std::size_t i = 0; i < consegne.size() && interrotto == 0; ++i) {
        std::printf("[%lu/%lu] %s: ", static_cast<unsigned long>(i + 1),
                    static_cast<unsigned long>(consegne.size()), consegne[i].studente.c_str());
        std::fflush(stdout);
        Riga r = verifica_consegna(k, consegne[i].dove, consegne[i].studente);
        std::printf("%s\n", riassunto(r).c_str());
        std::fflush(stdout);
        if (!r.nota.empty())
            ++senza_esito;
        else if (!r.compilazione.empty())
            ++non_compilano;
        else if (r.giusti == static_cast<int>(r.controlli.size()))
            ++tutti_giusti;
        else
            ++sbagliati;
        tabella.push_back(r);
    }
    cancella(lavoro);
    if (interrotto != 0)
        errore("interrotto: nessuna tabella scritta");
    scrivi_tabelle(k, tabella);
    auto durata = std::chrono::duration_cast<std::chrono::seconds>(orologio::now() - inizio).count();
    std::printf("Fatto in %lld s: %d tutto giusto, %d con qualche controllo sbagliato, %d non compilano, "
                "%d senza esito.\n",
                static_cast<long long>(durata), tutti_giusti, sbagliati, non_compilano, senza_esito);
    std::printf("La tabella: %s\n           %s\n", testo(k.risultati / "classe.html").c_str(),
                testo(k.risultati / "classe.csv").c_str());
    return 0;
}

std::vector<std::string> argomenti(int argc, char **argv)
{
    std::vector<std::string> a;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int n = 0;
    wchar_t **w = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 1; i < n; ++i)
        a.push_back(stretto(w[i]));
    LocalFree(w);
#else
    for (int i = 1; i < argc; ++i)
        a.push_back(argv[i]);
#endif
    return a;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#else
    // I processi rimasti senza genitore arrivano a correggi, che li ferma.
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
#endif
    signal(SIGPIPE, SIG_IGN);
    struct sigaction sa = {};
    sa.sa_handler = al_segnale;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
#endif
    std::vector<std::string> a = argomenti(argc, argv);
    try {
        if (!a.empty() && a[0] == "--limita")
            return limita(a);
        return classe(a);
    } catch (const std::exception &e) {
        errore(e.what());
    }
}
