// I file e le cartelle di correggi, con le chiamate del sistema: POSIX, o Win32
// con i percorsi larghi (UTF-16). Un percorso e' una stringa UTF-8; su Windows
// diventa larga solo per la chiamata.
#ifndef CORREGGI_SISTEMA_H
#define CORREGGI_SISTEMA_H

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
// Le liste di handle ereditati e i Job Object vogliono almeno Windows 7; il MinGW di
// Code::Blocks, da solo, dice Windows XP.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0601
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace correggi {

#ifdef _WIN32
const char separatore = '\\';
const char *const estensione_exe = ".exe";
#else
const char separatore = '/';
const char *const estensione_exe = "";
#endif

// Le cartelle temporanee che correggi ha creato e non ancora cancellato: un errore
// le cancella prima di uscire, cosi' un avvio fallito non lascia niente.
inline std::vector<std::string> &temporanee()
{
    static std::vector<std::string> t;
    return t;
}

inline void cancella(const std::string &p);

#ifdef _WIN32
// Con le consegne verificate in piu' thread, l'elenco qui sopra si tocca uno alla volta.
inline CRITICAL_SECTION *&serratura_temporanee()
{
    static CRITICAL_SECTION *s = nullptr;
    return s;
}

struct Serrato {
    Serrato()
    {
        if (serratura_temporanee() != nullptr)
            EnterCriticalSection(serratura_temporanee());
    }
    ~Serrato()
    {
        if (serratura_temporanee() != nullptr)
            LeaveCriticalSection(serratura_temporanee());
    }
    Serrato(const Serrato &) = delete;
    Serrato &operator=(const Serrato &) = delete;
};
#endif

// Cancella le cartelle temporanee, e per ultima la serratura (POSIX) che le protegge.
inline void cancella_temporanee()
{
    std::vector<std::string> &t = temporanee();
    while (!t.empty()) {
        cancella(t.back());
        t.pop_back();
    }
}

[[noreturn]] inline void errore(const std::string &messaggio)
{
    cancella_temporanee();
    std::fprintf(stderr, "correggi: %s\n", messaggio.c_str());
    std::exit(1);
}

inline bool separa(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

inline std::string unisci(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    return separa(a[a.size() - 1]) ? a + b : a + separatore + b;
}

// L'ultima parte di un percorso, e cio' che c'e' prima.
inline std::string nome_di(const std::string &p)
{
    std::size_t i = p.size();
    while (i > 0 && !separa(p[i - 1]))
        --i;
    return p.substr(i);
}

inline std::string cartella_di(const std::string &p)
{
    std::size_t i = p.size();
    while (i > 0 && !separa(p[i - 1]))
        --i;
    while (i > 1 && separa(p[i - 1]))
        --i;
    return p.substr(0, i);
}

// ".cpp" di "Rossi Mario.cpp"; niente per ".profilo" o "leggimi".
inline std::string estensione(const std::string &p)
{
    std::string n = nome_di(p);
    std::size_t punto = n.rfind('.');
    return punto == std::string::npos || punto == 0 ? std::string() : n.substr(punto);
}

inline std::string senza_estensione(const std::string &nome)
{
    return nome.substr(0, nome.size() - estensione(nome).size());
}

inline std::string minuscolo(std::string s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

#ifdef _WIN32

inline std::wstring largo(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
    return w;
}

inline std::string stretto(const std::wstring &w)
{
    if (w.empty())
        return std::string();
    int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

inline std::string variabile(const char *nome)
{
    std::vector<wchar_t> v(32768);
    DWORD n = GetEnvironmentVariableW(largo(nome).c_str(), &v[0], 32768);
    return n == 0 || n >= 32768 ? std::string() : stretto(std::wstring(&v[0], n));
}

inline std::string assoluto(const std::string &p)
{
    std::vector<wchar_t> v(32768);
    DWORD n = GetFullPathNameW(largo(p).c_str(), 32768, &v[0], nullptr);
    return n == 0 || n >= 32768 ? p : stretto(std::wstring(&v[0], n));
}

// Che cos'e' un percorso, senza seguire i collegamenti.
enum class Tipo { niente, file, cartella, altro };

inline Tipo tipo(const std::string &p)
{
    DWORD a = GetFileAttributesW(largo(p).c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return Tipo::niente;
    if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Tipo::altro;
    return (a & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Tipo::cartella : Tipo::file;
}

inline bool collegamento(const std::string &p)
{
    DWORD a = GetFileAttributesW(largo(p).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

inline std::vector<std::string> voci(const std::string &cartella)
{
    std::vector<std::string> v;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(largo(unisci(cartella, "*")).c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return v;
    do {
        std::wstring n = d.cFileName;
        if (n != L"." && n != L"..")
            v.push_back(stretto(n));
    } while (FindNextFileW(h, &d) != 0);
    FindClose(h);
    return v;
}

inline bool crea_cartella(const std::string &p)
{
    return CreateDirectoryW(largo(p).c_str(), nullptr) != 0;
}

// Sovrascrive la copia che c'e' gia'.
inline bool copia_file(const std::string &da, const std::string &a)
{
    return CopyFileW(largo(da).c_str(), largo(a).c_str(), FALSE) != 0;
}

inline bool rinomina(const std::string &da, const std::string &a)
{
    return MoveFileExW(largo(da).c_str(), largo(a).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

inline void cancella(const std::string &p)
{
    Tipo t = tipo(p);
    std::wstring w = largo(p);
    if (t == Tipo::cartella) {
        std::vector<std::string> v = voci(p);
        for (std::size_t i = 0; i < v.size(); ++i)
            cancella(unisci(p, v[i]));
        RemoveDirectoryW(w.c_str());
    } else if (t != Tipo::niente) {
        SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(w.c_str()) == 0)
            RemoveDirectoryW(w.c_str());
    }
}

inline std::FILE *apri_file(const std::string &p, const char *modo)
{
    return _wfopen(largo(p).c_str(), largo(modo).c_str());
}

// L'ultima scrittura di un file, in secondi dal 1970 come std::time; -1 se non c'e'.
inline long long scritto_il(const std::string &p)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (GetFileAttributesExW(largo(p).c_str(), GetFileExInfoStandard, &d) == 0)
        return -1;
    unsigned long long t = (static_cast<unsigned long long>(d.ftLastWriteTime.dwHighDateTime) << 32) |
                           d.ftLastWriteTime.dwLowDateTime;
    return static_cast<long long>(t / 10000000ULL) - 11644473600LL;
}

// L'ultima scrittura di un file diventa adesso.
inline void tocca(const std::string &p)
{
    HANDLE h = CreateFileW(largo(p).c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    FILETIME adesso;
    GetSystemTimeAsFileTime(&adesso);
    SetFileTime(h, nullptr, nullptr, &adesso);
    CloseHandle(h);
}

inline std::string cartella_temporanea_sistema()
{
    wchar_t v[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, v);
    return n == 0 ? std::string(".") : stretto(std::wstring(v, n));
}

// Il nome corto 8.3 di un file che c'e': senza spazi ne' accenti, passa intatto per
// le funzioni del C che vogliono la codifica del sistema.
inline std::string corto(const std::string &p)
{
    std::vector<wchar_t> c(32768);
    DWORD n = GetShortPathNameW(largo(p).c_str(), &c[0], 32768);
    return n > 0 && n < 32768 ? stretto(std::wstring(&c[0], n)) : p;
}

inline std::string questo_programma()
{
    std::vector<wchar_t> p(32768);
    DWORD n = GetModuleFileNameW(nullptr, &p[0], 32768);
    return corto(stretto(std::wstring(&p[0], n)));
}

// Due percorsi per lo stesso file o cartella: il volume e l'indice del file.
inline bool stesso(const std::string &a, const std::string &b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    HANDLE ha = CreateFileW(largo(a).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    HANDLE hb = CreateFileW(largo(b).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool si = ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE &&
              GetFileInformationByHandle(ha, &ia) != 0 && GetFileInformationByHandle(hb, &ib) != 0 &&
              ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
              ia.nFileIndexLow == ib.nFileIndexLow;
    if (ha != INVALID_HANDLE_VALUE)
        CloseHandle(ha);
    if (hb != INVALID_HANDLE_VALUE)
        CloseHandle(hb);
    return si;
}

inline unsigned long long questo_processo()
{
    return GetCurrentProcessId();
}

#else

inline std::string variabile(const char *nome)
{
    const char *v = std::getenv(nome);
    return v != nullptr ? std::string(v) : std::string();
}

inline std::string assoluto(const std::string &p)
{
    if (!p.empty() && p[0] == '/')
        return p;
    std::vector<char> qui(4096);
    while (getcwd(qui.data(), qui.size()) == nullptr) {
        if (errno != ERANGE)
            errore(std::string("non so in che cartella sono: ") + std::strerror(errno));
        qui.resize(qui.size() * 2);
    }
    return p.empty() || p == "." ? std::string(qui.data()) : unisci(qui.data(), p);
}

enum class Tipo { niente, file, cartella, altro };

inline Tipo tipo(const std::string &p)
{
    struct stat s;
    if (lstat(p.c_str(), &s) != 0)
        return Tipo::niente;
    if (S_ISDIR(s.st_mode))
        return Tipo::cartella;
    return S_ISREG(s.st_mode) ? Tipo::file : Tipo::altro;
}

inline bool collegamento(const std::string &p)
{
    struct stat s;
    return lstat(p.c_str(), &s) == 0 && S_ISLNK(s.st_mode);
}

inline std::vector<std::string> voci(const std::string &cartella)
{
    std::vector<std::string> v;
    DIR *d = opendir(cartella.c_str());
    if (d == nullptr)
        return v;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            v.push_back(n);
    }
    closedir(d);
    return v;
}

inline bool crea_cartella(const std::string &p)
{
    return mkdir(p.c_str(), 0700) == 0;
}

inline bool copia_file(const std::string &da, const std::string &a)
{
    int in = open(da.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat s;
    mode_t modo = fstat(in, &s) == 0 ? (s.st_mode & 0777) | 0600 : 0644;
    int out = open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
    bool ok = out >= 0;
    char pezzo[65536];
    while (ok) {
        ssize_t n = read(in, pezzo, sizeof pezzo);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t fatti = 0; ok && fatti < n;) {
            ssize_t w = write(out, pezzo + fatti, static_cast<std::size_t>(n - fatti));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            fatti += w;
        }
    }
    close(in);
    if (out >= 0 && close(out) != 0)
        ok = false;
    return ok;
}

inline bool rinomina(const std::string &da, const std::string &a)
{
    return std::rename(da.c_str(), a.c_str()) == 0;
}

// Cancella una cartella attraverso i suoi descrittori (openat, unlinkat, fdopendir),
// uno aperto alla volta: nessun percorso intero, quindi nessun limite alla profondita'
// (una consegna puo' lasciare migliaia di cartelle una dentro l'altra). Si risale con
// "..", controllando che sia la cartella da cui si e' scesi; una cartella gia' finita e
// che non si toglie non si rivisita.
inline void cancella(const std::string &p)
{
    Tipo t = tipo(p);
    if (t != Tipo::cartella) {
        if (t != Tipo::niente)
            unlink(p.c_str());
        return;
    }
    // Una consegna puo' togliersi i permessi: li si rida' prima di entrare.
    chmod(p.c_str(), 0700);
    int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::pair<dev_t, ino_t>> sopra; // da dove si e' scesi
    std::vector<std::pair<dev_t, ino_t>> finite;
    while (fd >= 0) {
        int copia = dup(fd);
        DIR *d = copia >= 0 ? fdopendir(copia) : nullptr;
        if (d == nullptr && copia >= 0)
            close(copia);
        int sotto = -1;
        while (dirent *e = d != nullptr ? readdir(d) : nullptr) {
            const char *n = e->d_name;
            if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0 || unlinkat(fd, n, 0) == 0 ||
                unlinkat(fd, n, AT_REMOVEDIR) == 0)
                continue;
            sotto = openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sotto < 0 && errno == EACCES && fchmodat(fd, n, 0700, 0) == 0)
                sotto = openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat s;
            if (sotto >= 0 && fstat(sotto, &s) == 0 &&
                std::find(finite.begin(), finite.end(), std::make_pair(s.st_dev, s.st_ino)) == finite.end()) {
                fchmod(sotto, 0700);
                break;
            }
            if (sotto >= 0)
                close(sotto);
            sotto = -1;
        }
        if (d != nullptr)
            closedir(d);
        struct stat qui;
        if (fstat(fd, &qui) != 0) {
            close(fd);
            break;
        }
        if (sotto >= 0) {
            sopra.push_back(std::make_pair(qui.st_dev, qui.st_ino));
            close(fd);
            fd = sotto;
            continue;
        }
        // Qui dentro non resta niente che si tolga: si risale.
        finite.push_back(std::make_pair(qui.st_dev, qui.st_ino));
        int su = sopra.empty() ? -1 : openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = -1;
        struct stat s;
        if (su >= 0 && fstat(su, &s) == 0 && std::make_pair(s.st_dev, s.st_ino) == sopra.back()) {
            sopra.pop_back();
            fd = su;
        } else if (su >= 0) {
            close(su);
        }
    }
    rmdir(p.c_str());
}

inline std::FILE *apri_file(const std::string &p, const char *modo)
{
    return std::fopen(p.c_str(), modo);
}

inline long long scritto_il(const std::string &p)
{
    struct stat s;
    return stat(p.c_str(), &s) == 0 ? static_cast<long long>(s.st_mtime) : -1;
}

inline void tocca(const std::string &p)
{
    utimensat(AT_FDCWD, p.c_str(), nullptr, 0);
}

inline std::string cartella_temporanea_sistema()
{
    std::string t = variabile("TMPDIR");
    return t.empty() ? std::string("/tmp") : t;
}

inline std::string questo_programma()
{
    std::vector<char> p(4096);
    ssize_t n = readlink("/proc/self/exe", p.data(), p.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= p.size())
        errore("non trovo il programma correggi in /proc/self/exe");
    return std::string(p.data(), static_cast<std::size_t>(n));
}

inline bool stesso(const std::string &a, const std::string &b)
{
    struct stat sa;
    struct stat sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

inline unsigned long long questo_processo()
{
    return static_cast<unsigned long long>(getpid());
}

#endif

inline void crea_cartelle(const std::string &p)
{
    if (p.empty() || tipo(p) == Tipo::cartella)
        return;
    std::string su = cartella_di(p);
    if (su != p && !su.empty())
        crea_cartelle(su);
    crea_cartella(p);
}

// Copia una cartella con cio' che contiene; i collegamenti e il resto no.
inline bool copia_albero(const std::string &da, const std::string &a)
{
    if (!crea_cartella(a) && tipo(a) != Tipo::cartella)
        return false;
    std::vector<std::string> v = voci(da);
    bool ok = true;
    for (std::size_t i = 0; i < v.size() && ok; ++i) {
        std::string x = unisci(da, v[i]);
        std::string y = unisci(a, v[i]);
        Tipo t = tipo(x);
        if (t == Tipo::cartella)
            ok = copia_albero(x, y);
        else if (t == Tipo::file)
            ok = copia_file(x, y);
    }
    return ok;
}

inline std::string leggi_file(const std::string &p)
{
    std::string s;
    std::FILE *f = apri_file(p, "rb");
    if (f == nullptr)
        return s;
    char pezzo[65536];
    std::size_t n = 0;
    while ((n = std::fread(pezzo, 1, sizeof pezzo, f)) > 0)
        s.append(pezzo, n);
    std::fclose(f);
    return s;
}

// Scrive un file intero o niente: prima una copia accanto, poi la rinomina.
inline void scrivi_intero(const std::string &p, const std::string &contenuto)
{
    std::string provvisorio = p + ".provvisorio";
    std::FILE *f = apri_file(provvisorio, "wb");
    bool ok = f != nullptr && std::fwrite(contenuto.data(), 1, contenuto.size(), f) == contenuto.size();
    if (f != nullptr && std::fclose(f) != 0)
        ok = false;
    if (!ok || !rinomina(provvisorio, p)) {
        cancella(provvisorio);
        errore("non riesco a scrivere " + p);
    }
}

#ifndef _WIN32
// La serratura di un correggi: "correggi-PID-SEGNO.serratura" nella cartella temporanea,
// creata dal primo che la chiede e tenuta con flock finche' vivono lui o i suoi figli
// (exec la chiude); le sue cartelle sono "correggi-PID-SEGNO-N". Una serratura che
// nessuno tiene e' di un correggi fermato (kill -9, un crollo): sgombra() ne cancella
// le cartelle. Vuoto finche' non c'e'.
inline std::string &serratura()
{
    static std::string s;
    return s;
}

inline std::string nome_serrato(const std::string &base)
{
    if (!serratura().empty())
        return serratura();
    unsigned long long seme =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
        std::string nome = "correggi-" + std::to_string(questo_processo()) + "-" +
                           std::to_string((seme + static_cast<unsigned>(tentativo)) % 1000000);
        std::string p = unisci(base, nome + ".serratura");
        int fd = open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && flock(fd, LOCK_EX) == 0) {
            temporanee().insert(temporanee().begin(), p); // il descrittore resta aperto
            return serratura() = nome;
        }
        if (fd >= 0) {
            close(fd);
            unlink(p.c_str());
        }
    }
    errore("non riesco a creare una serratura in " + base);
}

// Cancella le cartelle dei correggi di questo utente fermati prima di finire: solo
// quelle con il nome della serratura, e solo se nessuno la tiene (se due correggi
// corrono insieme, ognuno tiene la sua).
inline void sgombra()
{
    std::string base = cartella_temporanea_sistema();
    const std::string coda = ".serratura";
    std::vector<std::string> v = voci(base);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string &n = v[i];
        if (n.compare(0, 9, "correggi-") != 0 || n.size() <= coda.size() ||
            n.compare(n.size() - coda.size(), coda.size(), coda) != 0)
            continue;
        std::string p = unisci(base, n);
        int fd = open(p.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        struct stat s;
        if (fd >= 0 && fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == getuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::string sue = n.substr(0, n.size() - coda.size()) + "-";
            for (std::size_t j = 0; j < v.size(); ++j)
                if (v[j].compare(0, sue.size(), sue) == 0)
                    cancella(unisci(base, v[j]));
            unlink(p.c_str());
        }
        if (fd >= 0)
            close(fd);
    }
}
#endif

// Una cartella nuova e vuota sotto quella temporanea del sistema; la cancella un
// errore, se prima non la cancella libera().
inline std::string cartella_nuova()
{
    std::string base = cartella_temporanea_sistema();
#ifdef _WIN32
    Serrato serrato;
    const std::string nome = "correggi-" + std::to_string(questo_processo());
#else
    const std::string nome = nome_serrato(base);
#endif
    static unsigned contatore = 0;
    unsigned long long seme =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
        std::string p = unisci(base, nome + "-" + std::to_string((seme + contatore++) % 1000000));
        if (crea_cartella(p)) {
            temporanee().push_back(p);
            return p;
        }
    }
    errore("non riesco a creare una cartella in " + base);
}

inline void libera(const std::string &p)
{
    cancella(p);
#ifdef _WIN32
    Serrato serrato;
#endif
    std::vector<std::string> &t = temporanee();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == p) {
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

} // namespace correggi

#endif
