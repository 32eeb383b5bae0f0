// correggi: la verifica di una classe intera, per chi insegna.
//
//   correggi [--gxx PERCORSO] [--insieme N] [--senza-bwrap] CARTELLA_ESERCIZIO CARTELLA_CONSEGNE
//            CARTELLA_RISULTATI
//
// Ogni consegna (una cartella o un file .cpp per studente, anche dentro lo zip della
// piattaforma) si verifica in una cartella temporanea sua, con la verifica
// dell'esercizio, che con --confina avvia i programmi degli studenti confinati da se'
// (esercizi/comune/esegui.h e confina.h): un tempo, un output, una memoria, un disco e
// dei processi massimi per caso, e alla fine nessun processo rimasto. La tabella va in
// classe.html, classe.xlsx e classe.csv, riscritti a ogni consegna finita.
//
// Si compila con una riga di g++, quella della guida per chi insegna ("Gli esercizi in
// laboratorio"): C++11 con la sola libreria standard, e le chiamate di POSIX su Linux
// (Landlock dove c'e') e di Win32 su Windows. Gli altri file di questa cartella sono
// inclusi qui: sistema.h (file e cartelle), corsa.h e confina.h (le corse e il loro
// confine), consegne.h (le consegne, e lo zip), tabella.h e foglio.h (la tabella).

#include "consegne.h"
#include "corsa.h"
#include "sistema.h"
#include "tabella.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif
#endif

namespace correggi {

volatile std::sig_atomic_t interrotto = 0;

} // namespace correggi

namespace {

using namespace correggi;

// I limiti di tutta la verifica di una consegna (con la compilazione del suo file; quelli
// di un caso, una corsa del programma dello studente, li mette la verifica, in
// esercizi/comune/verifica.h): un programma che non finisce, che scrive senza fine o
// che chiede tutta la memoria non ferma la classe.
const double secondi_consegna = 120.0;
const std::uintmax_t byte_consegna = 1000000;
const std::uintmax_t memoria_consegna = 2048ULL << 20;
const unsigned processi_consegna = 64;
const std::uintmax_t disco_consegna = 64ULL << 20;
const double secondi_compilazione = 120.0;

// Lo stato di un programma di Windows che non e' partito, spiegato.
std::string perche_non_parte(int stato)
{
    if (stato == -1073741515) // 0xC0000135
        return "non parte: manca una DLL (stato -1073741515, 0xC0000135); le DLL di MinGW devono stare "
               "accanto al g++ (in CodeBlocks\\MinGW\\bin ci sono)";
    if (stato == -1073741701) // 0xC000007B
        return "non parte: una DLL e' per un altro Windows, a 32 o 64 bit (stato -1073741701, 0xC000007B)";
    if (stato == 127)
        return "non parte (stato 127)";
    return std::string();
}

#ifndef _WIN32
// Un segnale da un processo di una consegna non ferma correggi: ferma la classe solo
// chi sta fuori (Ctrl+C, chi insegna). Il genitore di chi l'ha mandato si cerca in
// /proc, con sole chiamate di sistema.
bool discende_da_me(pid_t p)
{
#ifdef __linux__
    pid_t io = getpid();
    for (int passi = 0; passi < 256 && p > 1; ++passi) {
        if (p == io)
            return true;
        char nome[64];
        std::snprintf(nome, sizeof nome, "/proc/%d/stat", static_cast<int>(p));
        int fd = open(nome, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char stat[512];
        ssize_t n = read(fd, stat, sizeof stat - 1);
        close(fd);
        if (n <= 0)
            return false;
        stat[n] = '\0';
        const char *chiusa = std::strrchr(stat, ')');
        if (chiusa == nullptr || chiusa[1] == '\0' || chiusa[2] == '\0')
            return false;
        p = static_cast<pid_t>(std::strtol(chiusa + 4, nullptr, 10));
    }
#else
    (void)p;
#endif
    return false;
}

void al_segnale(int /*segnale*/, siginfo_t *info, void * /*contesto*/)
{
    if (info != nullptr && info->si_code == SI_USER && info->si_pid != getpid() &&
        discende_da_me(info->si_pid))
        return;
    interrotto = 1;
}
#endif

// L'opzione nascosta --landlock N: al piu' la versione N di Landlock (0: nessuna), il
// confine di un kernel piu' vecchio provato su questo; lo si passa alla verifica.
void al_piu_landlock(const std::string &n)
{
    char *resto = nullptr;
    long v = std::strtol(n.c_str(), &resto, 10);
    if (n.empty() || *resto != '\0' || v < 0 || v > 1000)
        errore("--landlock vuole la versione di Landlock da usare al piu', un numero da 0, non \"" + n +
               "\"");
    landlock_massimo() = static_cast<int>(v);
}

// correggi --processi N -- PROGRAMMA [ARGOMENTI...]: dentro la bolla, il limite dei
// processi della corsa che vi parte.
int processi(const std::vector<std::string> &a)
{
    char *resto = nullptr;
    unsigned long n = a.size() >= 4 ? std::strtoul(a[1].c_str(), &resto, 10) : 0;
    if (a.size() < 4 || a[2] != "--" || n == 0 || *resto != '\0')
        errore("uso: correggi --processi N -- PROGRAMMA [ARGOMENTI...]");
#ifndef _WIN32
    applica_processi(prepara_processi(static_cast<unsigned>(n)));
    std::vector<char *> argv;
    for (std::size_t i = 3; i < a.size(); ++i)
        argv.push_back(const_cast<char *>(a[i].c_str())); // exec non li cambia
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "correggi: non riesco ad avviare %s: %s\n", argv[0], std::strerror(errno));
#endif
    return 127;
}

// --- La classe ---

struct Classe {
    std::string esercizio;
    std::string comune;
    std::string consegne;
    std::string risultati;
    std::string gxx;
    std::string verifica; // compilato una volta, copiato in ogni consegna
    std::string lavoro;   // la cartella di lavoro della verifica, con la sonda compilata una volta
    std::vector<std::string> da_consegnare;
    std::vector<std::string> routine;   // quelle del file dell'esercizio: scelgono fra piu' file
    std::vector<Colonna> controlli;     // NOME e titolo di ogni controllo, da "verifica --controlli"
    std::vector<Colonna> sbagli;        // ID e descrizione di ogni sbaglio, da "verifica --sbagli"
    std::vector<std::string> leggibili; // oltre al sistema: correggi e il compilatore
    std::string bolla;                  // bwrap, se c'e' e funziona: il confine della verifica
    bool tmpfs;                         // la bolla ha la cartella della consegna in una tmpfs
    bool confinata;
    Classe() : tmpfs(false), confinata(false)
    {
    }
};

// Il g++ del laboratorio: quello dato, o il MinGW di Code::Blocks, o quello nel PATH.
std::string trova_gxx(const std::string &dato)
{
    if (!dato.empty())
        return dato;
#ifdef _WIN32
    static const char *const dove[] = {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"};
    for (std::size_t i = 0; i < sizeof dove / sizeof dove[0]; ++i) {
        std::string v = variabile(dove[i]);
        if (v.empty())
            continue;
        std::string g = unisci(unisci(unisci(unisci(v, "CodeBlocks"), "MinGW"), "bin"), "g++.exe");
        if (tipo(g) == Tipo::file)
            return g;
    }
#endif
    return "g++";
}

// Il g++ come lo si avvia: su Windows con il nome corto, che passa intatto per cmd.exe
// anche quando la verifica lo avvia con std::system.
std::string da_avviare(const std::string &gxx)
{
#ifdef _WIN32
    if (tipo(gxx) == Tipo::file)
        return corto(gxx);
#endif
    return gxx;
}

// La cartella del g++ va in testa al PATH: il compilatore e i programmi che fa
// trovano le loro librerie (su Windows le DLL di MinGW), come dentro Code::Blocks.
void metti_nel_path(const std::string &gxx)
{
    std::string cartella = cartella_di(gxx);
    if (cartella.empty())
        return;
#ifdef _WIN32
    std::string nuovo = cartella + ";" + variabile("PATH");
    SetEnvironmentVariableW(L"PATH", largo(nuovo).c_str());
#else
    std::string nuovo = cartella + ":" + variabile("PATH");
    setenv("PATH", nuovo.c_str(), 1);
#endif
}

// Il valore di una macro stringa del C++: "..." con \ e " protetti.
std::string letterale(const std::string &s)
{
    std::string r = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' || s[i] == '"')
            r += '\\';
        r += s[i];
    }
    return r + "\"";
}

std::vector<std::string> righe(const std::string &s)
{
    std::vector<std::string> r;
    std::size_t inizio = 0;
    while (inizio < s.size()) {
        std::size_t a_capo = s.find('\n', inizio);
        std::string riga =
            s.substr(inizio, a_capo == std::string::npos ? std::string::npos : a_capo - inizio);
        if (!riga.empty() && riga[riga.size() - 1] == '\r')
            riga.erase(riga.size() - 1);
        r.push_back(riga);
        if (a_capo == std::string::npos)
            break;
        inizio = a_capo + 1;
    }
    return r;
}

// I file di una cartella e delle sue sottocartelle, senza seguire i collegamenti.
void file_sotto(const std::string &cartella, std::vector<std::string> *trovati)
{
    std::vector<std::string> v = voci(cartella);
    std::sort(v.begin(), v.end());
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = unisci(cartella, v[i]);
        Tipo t = tipo(p);
        if (t == Tipo::cartella)
            file_sotto(p, trovati);
        else if (t == Tipo::file)
            trovati->push_back(p);
    }
}

// Il file della consegna per un file che lo studente scrive: con lo stesso nome,
// anche in una sottocartella, o l'unico con la stessa estensione (e *scelta lo dice);
// fra piu' d'uno, quello che definisce le routine, con *scelta che dice quale (o perche'
// nessuno).
std::string trova_nella_consegna(const std::string &consegna, const std::string &voluto,
                                 std::size_t quanti_voluti, const std::vector<std::string> &routine,
                                 std::string *scelta)
{
    if (tipo(consegna) == Tipo::file) {
        bool stessa = minuscolo(estensione(consegna)) == minuscolo(estensione(voluto));
        return quanti_voluti == 1 || stessa ? consegna : std::string();
    }
    std::vector<std::string> tutti;
    std::vector<std::string> per_nome;
    std::vector<std::string> per_estensione;
    file_sotto(consegna, &tutti);
    for (std::size_t i = 0; i < tutti.size(); ++i) {
        if (minuscolo(nome_di(tutti[i])) == minuscolo(nome_di(voluto)))
            per_nome.push_back(tutti[i]);
        else if (minuscolo(estensione(tutti[i])) == minuscolo(estensione(voluto)))
            per_estensione.push_back(tutti[i]);
    }
    if (per_nome.size() == 1)
        return per_nome[0];
    if (per_nome.empty() && per_estensione.size() == 1) {
        // Chi insegna vede quale file si e' verificato, se non ha il nome dell'esercizio.
        *scelta = "ho preso " + nome_di(per_estensione[0]) + ", l'unico file " + estensione(voluto) +
                  ": quello dell'esercizio si chiama " + nome_di(voluto);
        return per_estensione[0];
    }
    const std::vector<std::string> &fra = per_nome.empty() ? per_estensione : per_nome;
    if (fra.size() > 1 && minuscolo(estensione(voluto)) == ".cpp")
        return scegli(fra, routine, scelta);
    return std::string();
}

// Le righe NOME<TAB>TESTO che la verifica (l'ultimo argomento di c, sostituito) stampa
// con l'opzione data; nessuna se non la conosce.
std::vector<Colonna> nomi_e_testi(Comando c, const std::string &opzione, const std::string &uscita)
{
    std::vector<Colonna> v;
    c.argomenti.back() = opzione;
    c.uscita = uscita;
    if (corri(c).stato != 0)
        return v;
    std::vector<std::string> r = righe(leggi_file(uscita));
    for (std::size_t i = 0; i < r.size(); ++i) {
        std::size_t tab = r[i].find('\t');
        if (tab != std::string::npos)
            v.push_back(Colonna{r[i].substr(0, tab), r[i].substr(tab + 1)});
    }
    return v;
}

// Prepara in una cartella nuova la copia dell'esercizio, con comune/ accanto.
std::string copia_esercizio(const Classe &k, std::string *radice)
{
    *radice = cartella_nuova();
    std::string qui = unisci(*radice, nome_di(k.esercizio));
    bool ok = tipo(k.comune) != Tipo::cartella || copia_albero(k.comune, unisci(*radice, "comune"));
    if (!ok || !copia_albero(k.esercizio, qui))
        errore("non riesco a copiare l'esercizio in " + *radice);
    cancella(unisci(qui, "verifica-lavoro"));
    crea_cartella(unisci(*radice, "tmp"));
    return qui;
}

Comando comando_in(const Classe &k, const std::string &radice, const std::string &cartella, bool confina)
{
    Comando c;
    c.cartella = cartella;
    c.ingresso = nulla();
    c.pulito = true;
    // Il compilatore e i programmi scrivono i loro file temporanei nella copia, che e'
    // anche la loro casa.
    std::string tmp = unisci(radice, "tmp");
    c.ambiente.push_back(std::make_pair("TMPDIR", tmp));
    c.ambiente.push_back(std::make_pair("TMP", tmp));
    c.ambiente.push_back(std::make_pair("TEMP", tmp));
#ifdef _WIN32
    c.ambiente.push_back(std::make_pair("USERPROFILE", tmp));
#else
    c.ambiente.push_back(std::make_pair("HOME", tmp));
#endif
    c.memoria = memoria_consegna;
    c.processi = processi_consegna;
    if (confina) {
        c.confina = radice;
        c.leggibili = k.leggibili;
        c.bolla = k.bolla;
        // Il disco: nella bolla una tmpfs; senza, lo misura la verifica per il programma,
        // e un file del compilatore non supera questo.
        c.tmpfs = k.tmpfs;
        c.disco = k.tmpfs ? disco_consegna : 0;
        c.file_massimo = disco_consegna;
    }
    return c;
}

bool parte_nella_bolla(const Classe &k, const std::string &bwrap)
{
    std::string radice = cartella_nuova();
    Comando c;
    c.argomenti.push_back("true");
    c.cartella = radice;
    c.ingresso = nulla();
    c.uscita = unisci(radice, "bwrap.txt");
    c.errori = c.uscita;
    c.pulito = true;
    c.secondi = 10;
    c.byte = 10000;
    c.confina = radice;
    c.leggibili = k.leggibili;
    c.bolla = bwrap;
    c.tmpfs = k.tmpfs;
    c.disco = disco_consegna;
    Esito e = corri(c);
    libera(radice);
    return e.fine == Fine::normale && e.stato == 0;
}

// bwrap, se c'e' nel PATH e vi avvia un programma (un kernel senza i namespace degli
// utenti, o un sistema che li vieta, non lo lascia partire); vuoto se no. Prima con
// la cartella in una tmpfs, poi, per un bwrap prima della 0.7 (senza --size), senza.
std::string bolla_che_funziona(Classe &k)
{
    std::string bwrap = nel_path("bwrap");
    if (bwrap.empty())
        return bwrap;
    k.tmpfs = true;
    if (parte_nella_bolla(k, bwrap))
        return bwrap;
    k.tmpfs = false;
    return parte_nella_bolla(k, bwrap) ? bwrap : std::string();
}

// La verifica compilata si tiene in una cartella di correggi, per chi lo avvia, sotto
// una chiave fatta dal contenuto di cio' che la fa: i file dell'esercizio e di comune/
// (tutto cio' che verifica.cpp puo' includere con ""), il file del compilatore (le
// intestazioni del sistema vengono con lui) e gli argomenti. Un file cambiato, un altro
// compilatore o altre opzioni: un'altra chiave, e la verifica si ricompila.
const char *const versione_cache = "1";

std::string cartella_cache()
{
#ifdef _WIN32
    std::string base = variabile("LOCALAPPDATA");
#else
    std::string base = variabile("XDG_CACHE_HOME");
    if (base.empty() || base[0] != '/') {
        std::string casa = variabile("HOME");
        base = casa.empty() || casa[0] != '/' ? std::string() : unisci(casa, ".cache");
    }
#endif
    return base.empty() ? base : unisci(base, "correggi");
}

// FNV-1a a 64 bit, con la lunghezza davanti a ogni pezzo: distingue due sorgenti, non
// resiste a chi fabbrica apposta una collisione.
struct Impronta {
    unsigned long long h = 14695981039346656037ULL;
    void aggiungi(const std::string &s)
    {
        std::string n = std::to_string(s.size()) + ":" + s;
        for (std::size_t i = 0; i < n.size(); ++i) {
            h ^= static_cast<unsigned char>(n[i]);
            h *= 1099511628211ULL;
        }
    }
    std::string esadecimale() const
    {
        char b[17];
        std::snprintf(b, sizeof b, "%016llx", h);
        return b;
    }
};

void impronta_albero(Impronta &i, const std::string &cartella, const std::string &relativo)
{
    std::vector<std::string> v = voci(cartella);
    std::sort(v.begin(), v.end());
    for (std::size_t n = 0; n < v.size(); ++n) {
        std::string p = unisci(cartella, v[n]);
        Tipo t = tipo(p);
        if (t == Tipo::cartella) {
            i.aggiungi("cartella " + relativo + "/" + v[n]);
            impronta_albero(i, p, relativo + "/" + v[n]);
        } else if (t == Tipo::file) {
            i.aggiungi("file " + relativo + "/" + v[n]);
            i.aggiungi(leggi_file(p));
        }
    }
}

// Il file del compilatore: il percorso dato o, per un nome solo, quello nel PATH
// (solo su POSIX); vuoto se non si trova, e allora la cache non si usa.
std::string file_del_compilatore(const std::string &gxx)
{
    if (gxx.find_first_of("/\\") != std::string::npos)
        return gxx;
#ifdef _WIN32
    return std::string();
#else
    return nel_path(gxx);
#endif
}

// La chiave; vuota se il compilatore non si legge.
std::string chiave_della_verifica(const std::string &radice, const std::string &gxx,
                                  const std::vector<std::string> &argomenti)
{
    std::string compilatore = file_del_compilatore(gxx);
    std::string contenuto = compilatore.empty() ? compilatore : leggi_file(compilatore);
    if (contenuto.empty())
        return contenuto;
    Impronta i;
    i.aggiungi(versione_cache);
    i.aggiungi(contenuto);
    for (std::size_t n = 0; n < argomenti.size(); ++n)
        i.aggiungi(argomenti[n]);
    std::vector<std::string> v = voci(radice);
    std::sort(v.begin(), v.end());
    for (std::size_t n = 0; n < v.size(); ++n)
        if (v[n] != "tmp")
            impronta_albero(i, unisci(radice, v[n]), v[n]);
    return i.esadecimale();
}

std::string impronta_file(const std::string &p)
{
    Impronta i;
    i.aggiungi(leggi_file(p));
    return i.esadecimale();
}

// Dalla cache in a, se la voce c'e' e combacia con la sua impronta: una voce troncata
// o guastata non si usa, e la verifica si ricompila.
bool dalla_cache(const std::string &voce, const std::string &a)
{
    std::string attesa = leggi_file(voce + ".impronta");
    return !attesa.empty() && tipo(voce) == Tipo::file && copia_file(voce, a) && impronta_file(a) == attesa;
}

// La cache tiene le voci usate per ultime: ogni uso rinfresca la data della voce, e
// oltre voci_cache le altre si tolgono, con la loro impronta; un file provvisorio o
// un'impronta senza voce, lasciati da una correzione fermata, dopo un'ora. Due
// correzioni insieme: una voce tolta mentre l'altra la copia non combacia, e la verifica
// si ricompila; una voce in scrittura e' provvisoria, o appena scritta.
const std::size_t voci_cache = 8;
const long long secondi_provvisori = 3600;

void sfoltisci_cache(const std::string &cache)
{
    std::vector<std::pair<long long, std::string>> voce;
    std::vector<std::string> v = voci(cache);
    const long long adesso = static_cast<long long>(std::time(nullptr));
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string p = unisci(cache, v[i]);
        const long long quando = scritto_il(p);
        const bool impronta = estensione(v[i]) == ".impronta";
        const bool provvisorio = estensione(v[i]) == ".provvisorio";
        if (v[i].compare(0, 9, "verifica-") != 0 || tipo(p) != Tipo::file || quando < 0)
            continue;
        if (provvisorio || (impronta && tipo(p.substr(0, p.size() - 9)) != Tipo::file)) {
            if (adesso - quando > secondi_provvisori)
                cancella(p);
        } else if (!impronta) {
            voce.push_back(std::make_pair(quando, p));
        }
    }
    std::sort(voce.rbegin(), voce.rend());
    for (std::size_t i = voci_cache; i < voce.size(); ++i) {
        cancella(voce[i].second);
        cancella(voce[i].second + ".impronta");
    }
}

// Nella cache, ogni file scritto accanto con un nome di questo processo e poi
// rinominato: due correzioni insieme trovano una voce intera, o una che non combacia e
// ricompilano. Se la cartella non si scrive, si va avanti senza.
void nella_cache(const std::string &da, const std::string &voce)
{
    crea_cartelle(cartella_di(voce));
    const std::string provvisorio = voce + "." + std::to_string(questo_processo()) + ".provvisorio";
    const std::string impronta = impronta_file(da);
    std::FILE *f = apri_file(provvisorio, "wb");
    bool ok = f != nullptr && std::fwrite(impronta.data(), 1, impronta.size(), f) == impronta.size();
    if (f != nullptr && std::fclose(f) != 0)
        ok = false;
    ok = ok && rinomina(provvisorio, voce + ".impronta");
    ok = ok && copia_file(da, provvisorio) && rinomina(provvisorio, voce);
    if (!ok)
        cancella(provvisorio);
}

// Compila la verifica (o la prende dalla cache) dell'esercizio e le chiede quali file scrive lo studente.
void prepara(Classe &k, const std::string &lavoro)
{
    std::string radice;
    std::string qui = copia_esercizio(k, &radice);
    Comando c = comando_in(k, radice, qui, false);
    std::string exe = std::string("verifica") + estensione_exe;
    const std::string gxx = da_avviare(k.gxx);
    c.argomenti.push_back(gxx);
    c.argomenti.push_back("-DVERIFICA_GXX=" + letterale(gxx));
    c.argomenti.push_back("-o");
    c.argomenti.push_back(exe);
    c.argomenti.push_back("verifica.cpp");
    c.uscita = unisci(radice, "compila.txt");
    c.errori = unisci(radice, "compila-errori.txt");
    c.secondi = secondi_compilazione;
    c.byte = byte_consegna;
    k.verifica = unisci(lavoro, exe);
    const std::string cache = cartella_cache();
    const std::string chiave = cache.empty() ? cache : chiave_della_verifica(radice, k.gxx, c.argomenti);
    const std::string voce = chiave.empty() ? chiave : unisci(cache, "verifica-" + chiave + estensione_exe);
    Esito e;
    if (voce.empty() || !dalla_cache(voce, k.verifica)) {
        e = corri(c);
        if (e.fine != Fine::normale || e.stato != 0) {
            std::vector<std::string> r = righe(leggi_file(unisci(radice, "compila-errori.txt")));
            std::string perche = perche_non_parte(e.stato);
            errore("la verifica dell'esercizio non si compila con " + k.gxx +
                   (!perche.empty() ? ": il compilatore " + perche
                    : r.empty()     ? ": stato " + std::to_string(e.stato)
                                    : ": " + r[0]));
        }
        if (!copia_file(unisci(qui, exe), k.verifica))
            errore("non riesco a copiare " + unisci(qui, exe) + " in " + k.verifica);
        if (!voce.empty())
            nella_cache(k.verifica, voce);
    }
    if (!voce.empty()) {
        tocca(voce);
        sfoltisci_cache(cache);
    }
    c.argomenti.clear();
    c.argomenti.push_back(k.verifica);
    c.argomenti.push_back("--sonda");
    c.uscita = unisci(radice, "sonda.txt");
    corri(c);
    // La sonda compilata una volta: la sua cartella si copia in ogni consegna, e la
    // verifica la usa se e' quella dei suoi file. Se non si e' compilata, la verifica di
    // ogni consegna lo dice da se'.
    k.lavoro = unisci(lavoro, "verifica-lavoro");
    if (!copia_albero(unisci(qui, "verifica-lavoro"), k.lavoro))
        k.lavoro.clear();
    c.argomenti.pop_back();
    c.argomenti.push_back("--file");
    c.uscita = unisci(radice, "file.txt");
    e = corri(c);
    std::vector<std::string> r = righe(leggi_file(unisci(radice, "file.txt")));
    for (std::size_t i = 0; i < r.size(); ++i)
        if (!r[i].empty())
            k.da_consegnare.push_back(r[i]);
    for (std::size_t i = 0; i < k.da_consegnare.size(); ++i) {
        std::vector<std::string> sue =
            routine_del_file(righe(leggi_file(unisci(k.esercizio, k.da_consegnare[i]))));
        k.routine.insert(k.routine.end(), sue.begin(), sue.end());
    }
    // I titoli dei controlli spiegano le colonne della tabella; una verifica che non li
    // dice lascia le colonne con il solo nome. Gli sbagli che sa nominare, con che cosa
    // vogliono dire, descrivono il riassunto della classe (senza, li nomina soltanto).
    k.controlli = nomi_e_testi(c, "--controlli", unisci(radice, "controlli.txt"));
    k.sbagli = nomi_e_testi(c, "--sbagli", unisci(radice, "sbagli.txt"));
    libera(radice);
    std::string perche = perche_non_parte(e.stato);
    if (!perche.empty())
        errore("la verifica compilata " + perche);
    if (e.fine != Fine::normale || e.stato != 0 || k.da_consegnare.empty())
        errore("\"verifica --file\" non dice quali file scrive lo studente (stato " +
               std::to_string(e.stato) + ")");
}

Riga verifica_consegna(const Classe &k, const Consegna &consegna)
{
    Riga riga;
    riga.studente = consegna.studente;
    if (!consegna.origine.empty())
        riga.provenienza = "il nome dato dalla piattaforma: " + consegna.origine;
    if (consegna.dove.empty()) {
        riga.nota = consegna.nota;
        return riga;
    }
    std::string radice;
    std::string qui = copia_esercizio(k, &radice);
    for (std::size_t i = 0; i < k.da_consegnare.size(); ++i) {
        const std::string &voluto = k.da_consegnare[i];
        std::string scelta;
        std::string trovato =
            trova_nella_consegna(consegna.dove, voluto, k.da_consegnare.size(), k.routine, &scelta);
        if (trovato.empty()) {
            riga.nota += (riga.nota.empty() ? "" : "; ") + (scelta.empty() ? "manca " + voluto : scelta);
            continue;
        }
        if (!scelta.empty())
            riga.provenienza += (riga.provenienza.empty() ? "" : "; ") + scelta;
        std::string dove = unisci(qui, voluto);
        crea_cartelle(cartella_di(dove));
        if (!copia_file(trovato, dove))
            riga.nota += (riga.nota.empty() ? "" : "; ") + std::string("non riesco a copiare ") + trovato;
    }
    if (!riga.nota.empty()) {
        libera(radice);
        return riga;
    }
    std::string exe = std::string("verifica") + estensione_exe;
    if (!k.lavoro.empty())
        copia_albero(k.lavoro, unisci(qui, "verifica-lavoro"));
    if (!copia_file(k.verifica, unisci(qui, exe))) {
        libera(radice);
        riga.nota = "non riesco a copiare la verifica in " + qui;
        return riga;
    }
    Comando c = comando_in(k, radice, qui, k.confinata);
    c.argomenti.push_back(unisci(qui, exe));
    c.argomenti.push_back("--macchina");
    c.argomenti.push_back("--confina");
    if (landlock_massimo() >= 0) {
        c.argomenti.push_back("--landlock");
        c.argomenti.push_back(std::to_string(landlock_massimo()));
    }
    c.uscita = unisci(radice, "esito.txt");
    c.errori = unisci(radice, "esito-errori.txt");
    c.secondi = secondi_consegna;
    c.byte = byte_consegna;
    Esito esito = corri(c);
    std::vector<std::string> r = righe(leggi_file(unisci(radice, "esito.txt")));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Controllo ctl;
        if (!leggi_controllo(r[i], &ctl))
            continue;
        if (ctl.esito == "ok")
            ++riga.giusti;
        if (ctl.esito == "compilazione" && riga.compilazione.empty())
            riga.compilazione = ctl.dettaglio.empty() ? "non si compila" : ctl.dettaglio;
        riga.controlli.push_back(ctl);
    }
    std::string dopo = riga.controlli.empty()
                           ? std::string()
                           : ", dopo " + std::to_string(riga.controlli.size()) +
                                 " controlli (l'ultimo: " + riga.controlli.back().nome + ")";
    std::string perche = perche_non_parte(esito.stato);
    if (esito.fine == Fine::tempo)
        riga.nota = "la verifica ha superato il tempo massimo (" +
                    std::to_string(static_cast<int>(secondi_consegna)) + " s)" + dopo;
    else if (esito.fine == Fine::output)
        riga.nota = "la verifica ha scritto troppo" + dopo;
    else if (!perche.empty())
        riga.nota = "la verifica " + perche;
    else if (esito.fine == Fine::avvio || (esito.stato != 0 && esito.stato != 1) || riga.controlli.empty())
        riga.nota = "la verifica non ha dato esiti (stato " + std::to_string(esito.stato) + ")" + dopo;
    libera(radice);
    return riga;
}

bool prima(const Consegna &x, const Consegna &y)
{
    std::string mx = minuscolo(x.studente);
    std::string my = minuscolo(y.studente);
    return mx != my ? mx < my : x.studente < y.studente;
}

// Quanti processori ha correggi: tante consegne insieme, se non si dice altro.
unsigned processori()
{
#ifdef _WIN32
    // Quelli che gli sono dati (start /affinity, o taskset sotto wine).
    DWORD_PTR suoi = 0, del_sistema = 0;
    unsigned n = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &suoi, &del_sistema))
        for (; suoi != 0; suoi &= suoi - 1)
            ++n;
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return n > 0 ? n : si.dwNumberOfProcessors > 0 ? static_cast<unsigned>(si.dwNumberOfProcessors) : 1U;
#else
#ifdef __linux__
    // Quelli che gli sono dati (taskset), non tutti quelli della macchina.
    cpu_set_t dati;
    if (sched_getaffinity(0, sizeof dati, &dati) == 0 && CPU_COUNT(&dati) > 0)
        return static_cast<unsigned>(CPU_COUNT(&dati));
#endif
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1U;
#endif
}

// La tabella si riscrive a ogni riga finita: una correzione fermata a meta' (Ctrl+C,
// un segnale, il processo terminato) lascia le righe gia' finite.
void scrivi_fin_qui(const Classe &k, const std::vector<Riga> &tabella)
{
    scrivi_tabelle(k.risultati, nome_di(k.esercizio), k.controlli, k.sbagli, tabella);
}

void annuncia(std::size_t fatte, std::size_t tutte, const Consegna &c, const Riga &r)
{
    std::printf("[%lu/%lu] %s: %s\n", static_cast<unsigned long>(fatte), static_cast<unsigned long>(tutte),
                utf8(c.studente).c_str(), utf8(riassunto(r)).c_str());
    std::fflush(stdout);
}

#ifdef _WIN32

// Su Windows ogni corsa sta nel suo Job Object: le consegne si verificano in thread
// dello stesso processo, e le cartelle temporanee si creano una alla volta.
struct Lavori {
    const Classe *k;
    const std::vector<Consegna> *consegne;
    std::vector<Riga> *tabella;
    std::size_t prossima;
    std::size_t fatte;
    CRITICAL_SECTION serratura;
};

DWORD WINAPI lavora(LPVOID dati)
{
    Lavori *l = static_cast<Lavori *>(dati);
    for (;;) {
        EnterCriticalSection(&l->serratura);
        std::size_t i = l->prossima++;
        LeaveCriticalSection(&l->serratura);
        if (i >= l->consegne->size() || interrotto != 0)
            return 0;
        const Consegna &c = (*l->consegne)[i];
        Riga r = verifica_consegna(*l->k, c);
        r.finita = true;
        EnterCriticalSection(&l->serratura);
        (*l->tabella)[i] = r;
        annuncia(++l->fatte, l->consegne->size(), c, r);
        scrivi_fin_qui(*l->k, *l->tabella);
        LeaveCriticalSection(&l->serratura);
    }
}

std::vector<Riga> verifica_tutte(const Classe &k, const std::vector<Consegna> &consegne, unsigned insieme,
                                 const std::string &)
{
    std::vector<Riga> tabella(consegne.size());
    scrivi_fin_qui(k, tabella);
    Lavori l = {&k, &consegne, &tabella, 0, 0, CRITICAL_SECTION()};
    InitializeCriticalSection(&l.serratura);
    serratura_temporanee() = &l.serratura;
    std::vector<HANDLE> fili;
    for (unsigned i = 0; i < insieme && i < consegne.size(); ++i) {
        HANDLE h = CreateThread(nullptr, 0, lavora, &l, 0, nullptr);
        if (h != nullptr)
            fili.push_back(h);
    }
    if (fili.empty())
        lavora(&l);
    for (std::size_t i = 0; i < fili.size(); ++i) {
        WaitForSingleObject(fili[i], INFINITE);
        CloseHandle(fili[i]);
    }
    serratura_temporanee() = nullptr;
    DeleteCriticalSection(&l.serratura);
    return tabella;
}

#else

// La riga di una consegna in un file, dal processo che l'ha verificata a correggi.
std::string in_righe(const Riga &r)
{
    std::string s = "nota\t" + una_riga(r.nota) + "\ncompilazione\t" + una_riga(r.compilazione) +
                    "\nprovenienza\t" + una_riga(r.provenienza) + "\n";
    for (std::size_t i = 0; i < r.controlli.size(); ++i) {
        const Controllo &c = r.controlli[i];
        s += "controllo\t" + c.esito + "\t" + c.nome + "\t" + c.dettaglio + "\t" + c.input + "\t" + c.atteso +
             "\t" + c.ottenuto + "\t" + c.sbaglio + "\n";
    }
    return s + "fine\n";
}

bool da_righe(const std::string &testo, Riga *r)
{
    std::vector<std::string> v = righe(testo);
    bool finita = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::size_t tab = v[i].find('\t');
        std::string chiave = v[i].substr(0, tab);
        std::string resto = tab == std::string::npos ? std::string() : v[i].substr(tab + 1);
        Controllo c;
        if (chiave == "nota")
            r->nota = resto;
        else if (chiave == "compilazione")
            r->compilazione = resto;
        else if (chiave == "provenienza")
            r->provenienza = resto;
        else if (chiave == "controllo" && leggi_controllo(resto, &c))
            r->controlli.push_back(c);
        else if (chiave == "fine")
            finita = true;
    }
    r->giusti = conta(*r, "ok");
    return finita;
}

// Su POSIX ogni consegna si verifica in un processo figlio di correggi, che raccoglie
// i processi rimasti della sua consegna (PR_SET_CHILD_SUBREAPER) e li ferma: due
// consegne insieme non si toccano. La sua cartella temporanea sta in quella di lavoro
// di correggi, che alla fine si cancella anche se il figlio e' stato fermato.
std::vector<Riga> verifica_tutte(const Classe &k, const std::vector<Consegna> &consegne, unsigned insieme,
                                 const std::string &lavoro)
{
    std::vector<Riga> tabella(consegne.size());
    scrivi_fin_qui(k, tabella);
    std::vector<std::pair<pid_t, std::size_t>> in_corso;
    std::size_t prossima = 0;
    std::size_t fatte = 0;
    while (interrotto == 0 && (prossima < consegne.size() || !in_corso.empty())) {
        while (interrotto == 0 && prossima < consegne.size() && in_corso.size() < insieme) {
            std::size_t i = prossima++;
            std::string sua = unisci(lavoro, std::to_string(i));
            crea_cartella(sua);
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t io = getpid();
            pid_t p = fork();
            if (p < 0)
                errore(std::string("fork: ") + std::strerror(errno));
            if (p == 0) {
                // Le cartelle di correggi non sono del figlio: un suo errore non le cancella.
                temporanee().clear();
#ifdef __linux__
                prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
                // Un correggi fermato prima di prctl non manderebbe piu' il segnale.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != io)
                    _exit(1);
#endif
                setenv("TMPDIR", sua.c_str(), 1);
                Riga r = verifica_consegna(k, consegne[i]);
                scrivi_intero(unisci(sua, "riga.txt"), in_righe(r));
                _exit(0);
            }
            in_corso.push_back(std::make_pair(p, i));
        }
        int stato = 0;
        pid_t p = waitpid(-1, &stato, 0);
        if (p < 0) {
            if (errno == ECHILD)
                break;
            continue; // un segnale: si guarda interrotto
        }
        for (std::size_t j = 0; j < in_corso.size(); ++j) {
            if (in_corso[j].first != p)
                continue;
            std::size_t i = in_corso[j].second;
            in_corso.erase(in_corso.begin() + static_cast<std::ptrdiff_t>(j));
            Riga &r = tabella[i];
            r.studente = consegne[i].studente;
            if (!da_righe(leggi_file(unisci(unisci(lavoro, std::to_string(i)), "riga.txt")), &r)) {
                r = Riga();
                r.studente = consegne[i].studente;
                r.nota = "la verifica non ha dato esiti (il suo processo si e' fermato, stato " +
                         std::to_string(stato) + ")";
            }
            r.finita = true;
            annuncia(++fatte, consegne.size(), consegne[i], r);
            scrivi_fin_qui(k, tabella);
            break;
        }
    }
    // Interrotto, o finiti tutti: nessun processo resta.
    for (std::size_t j = 0; j < in_corso.size(); ++j)
        kill(in_corso[j].first, SIGKILL);
    ferma_tutti(0, true);
    return tabella;
}

#endif

int classe(const std::vector<std::string> &a)
{
    // Il tempo detto alla fine conta anche la preparazione: la verifica compilata, bwrap.
    orologio::time_point inizio = orologio::now();
    Classe k;
    bool senza_bwrap = false;
    unsigned insieme = processori();
    std::vector<std::string> posizionali;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--gxx") {
            if (i + 1 >= a.size())
                errore("--gxx vuole il percorso del compilatore");
            k.gxx = a[++i];
        } else if (a[i] == "--senza-bwrap") {
            senza_bwrap = true;
        } else if (a[i] == "--landlock") {
            al_piu_landlock(i + 1 < a.size() ? a[++i] : std::string());
        } else if (a[i] == "--insieme") {
            char *resto = nullptr;
            long n = i + 1 < a.size() ? std::strtol(a[i + 1].c_str(), &resto, 10) : 0;
            if (n < 1 || n > 1024 || resto == nullptr || *resto != '\0')
                errore("--insieme vuole quante consegne verificare insieme, da 1 a 1024");
            insieme = static_cast<unsigned>(n);
            ++i;
        } else if (a[i].size() > 1 && a[i][0] == '-' && a[i] != "-") {
            errore("opzione sconosciuta: " + a[i]);
        } else {
            posizionali.push_back(a[i]);
        }
    }
    if (posizionali.size() != 3)
        errore("uso: correggi [--gxx PERCORSO] [--insieme N] [--senza-bwrap] CARTELLA_ESERCIZIO "
               "CARTELLA_CONSEGNE CARTELLA_RISULTATI");
    k.esercizio = assoluto(posizionali[0]);
    while (k.esercizio.size() > 1 && separa(k.esercizio[k.esercizio.size() - 1]))
        k.esercizio.erase(k.esercizio.size() - 1);
    k.comune = unisci(cartella_di(k.esercizio), "comune");
    k.consegne = assoluto(posizionali[1]);
    k.risultati = assoluto(posizionali[2]);
    if (tipo(unisci(k.esercizio, "verifica.cpp")) != Tipo::file)
        errore(k.esercizio + " non e' la cartella di un esercizio: manca verifica.cpp");
    const bool zip = tipo(k.consegne) == Tipo::file && minuscolo(estensione(k.consegne)) == ".zip";
    if (tipo(k.consegne) != Tipo::cartella && !zip)
        errore("la cartella delle consegne " + k.consegne + " non c'e'");
    crea_cartelle(k.risultati);
    if (tipo(k.risultati) != Tipo::cartella)
        errore("non riesco a creare la cartella dei risultati " + k.risultati);
    k.gxx = trova_gxx(k.gxx);
    metti_nel_path(k.gxx);
    // correggi --processi, nella bolla.
    k.leggibili.push_back(questo_programma());
    // La verifica cerca in /proc i processi da fermare; il programma dello studente,
    // confinato di nuovo dalla verifica, non lo vede.
    k.leggibili.push_back("/proc");
    if (!cartella_di(k.gxx).empty())
        k.leggibili.push_back(cartella_di(assoluto(k.gxx)));

#ifndef _WIN32
    sgombra();
#endif
    if (!senza_bwrap)
        k.bolla = bolla_che_funziona(k);
#ifdef _WIN32
    // Su Windows il confine e' in corsa.h: un gettone ristretto, Low se la cartella
    // della consegna ne prende l'etichetta, e un Job.
    k.confinata = true;
    std::string prova_low = cartella_nuova();
    bool basso = etichetta_bassa(prova_low);
    libera(prova_low);
#else
    k.confinata = !k.bolla.empty() || confinamento_disponibile();
#endif

    std::string lavoro = cartella_nuova();
    prepara(k, lavoro);

    std::vector<Consegna> consegne;
    if (zip)
        dallo_zip(k.consegne, lavoro, &consegne);
    else
        raccogli(k.consegne, k.risultati, lavoro, false, &consegne);
    std::sort(consegne.begin(), consegne.end(), prima);
    if (consegne.empty())
        errore("nella cartella " + k.consegne + " non ci sono consegne (cartelle, file .cpp o uno zip)");
    std::printf("Esercizio %s, %lu consegne, compilatore %s, %u insieme\n", nome_di(k.esercizio).c_str(),
                static_cast<unsigned long>(consegne.size()), k.gxx.c_str(), insieme);
    if (!k.bolla.empty())
        std::printf("Ogni consegna e' confinata con %s.\n",
                    confine_detto_bolla(k.tmpfs ? disco_consegna : 0).c_str());
#ifdef _WIN32
    else if (basso)
        std::printf("Ogni consegna lavora in una cartella temporanea, al livello Low e senza privilegi (non "
                    "scrive fuori, non ferma i processi di chi insegna), con i limiti di tempo, output, "
                    "memoria e processi.\n");
    else
        std::printf(
            "Attenzione: qui la cartella temporanea non prende il livello Low (sotto wine non c'e'): "
            "ogni consegna lavora senza privilegi, con i limiti di tempo, output, memoria e processi, "
            "ma puo' scrivere dove scrive chi insegna.\n");
#else
    else if (k.confinata)
        std::printf("Ogni consegna e' confinata: %s.\n", confine_detto().c_str());
    else
        std::printf("Attenzione: questo sistema non confina le consegne; ognuna lavora in una cartella "
                    "temporanea, con i limiti di tempo, output, memoria e processi.\n");
    if (geteuid() == 0)
        std::printf("Attenzione: correggi e' avviato da root, e una consegna ha i diritti di chi lo avvia: "
                    "avvialo da un utente senza privilegi, come dice la guida.\n");
#endif
    std::fflush(stdout);

    std::vector<Riga> tabella = verifica_tutte(k, consegne, insieme, lavoro);
    int tutti_giusti = 0;
    int sbagliati = 0;
    int non_compilano = 0;
    int senza_esito = 0;
    std::size_t finite = 0;
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        const Riga &r = tabella[i];
        if (!r.finita)
            continue;
        ++finite;
        if (!r.nota.empty())
            ++senza_esito;
        else if (!r.compilazione.empty())
            ++non_compilano;
        else if (r.giusti == static_cast<int>(r.controlli.size()))
            ++tutti_giusti;
        else
            ++sbagliati;
    }
    libera(lavoro);
    scrivi_fin_qui(k, tabella);
    if (interrotto != 0 || finite < tabella.size())
        errore("interrotta: la tabella in " + k.risultati + " ha le " + std::to_string(finite) +
               " consegne finite su " + std::to_string(tabella.size()));
    cancella_temporanee();
    // I decimi con la virgola: una classe piccola finisce in meno di un secondo.
    long long decimi = static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(orologio::now() - inizio).count() / 100);
    std::printf(
        "Fatto in %lld,%lld s: %d tutto giusto, %d con qualche controllo sbagliato, %d non compilano, "
        "%d senza esito.\n",
        decimi / 10, decimi % 10, tutti_giusti, sbagliati, non_compilano, senza_esito);
    std::printf("La tabella: %s\n           %s\n           %s\n", unisci(k.risultati, "classe.html").c_str(),
                unisci(k.risultati, "classe.xlsx").c_str(), unisci(k.risultati, "classe.csv").c_str());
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
    // Un programma che si ferma non apre il debugger o la finestra dell'errore: ogni
    // processo avviato da correggi eredita questo modo.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    proteggi_questo_processo();
#else
    // I processi rimasti senza genitore arrivano a correggi, che li ferma; se correggi
    // muore, muore anche la corsa che ha avviato.
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
#endif
    signal(SIGPIPE, SIG_IGN);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = al_segnale;
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
#endif
    std::vector<std::string> a = argomenti(argc, argv);
    if (a.size() >= 2 && a[0] == "--landlock") {
        al_piu_landlock(a[1]);
        a.erase(a.begin(), a.begin() + 2);
    }
    if (!a.empty() && a[0] == "--processi")
        return processi(a);
    return classe(a);
}
