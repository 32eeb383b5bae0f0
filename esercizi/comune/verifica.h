// verifica.h: cio' che i controlli degli esercizi hanno in comune. Ogni verifica.cpp
// lo include, e si compila con una riga sola: g++ -o verifica verifica.cpp
//
// Una verifica compila il file dello studente con il compilatore VERIFICA_GXX, lo
// avvia su una tabella di input, e stampa una riga per controllo: superato o no, e
// per un controllo non superato l'input, l'atteso, cio' che e' venuto e un
// suggerimento. Con --macchina stampa invece
// ESITO<TAB>NOME<TAB>DETTAGLIO<TAB>INPUT<TAB>ATTESO<TAB>OTTENUTO<TAB>SBAGLIO, per la
// correzione della classe (SBAGLIO: quale sbaglio nomina il suggerimento, da --sbagli); con --confina
// ogni corsa del programma dello studente ha anche il confine di confina.h (la sua cartella, nessun
// socket, IPC o segnale fuori, i suoi processi e il suo disco contati), al piu' con la versione N di
// Landlock con --landlock N. Ogni corsa ha comunque i suoi limiti (esegui.h), e l'output resta in
// memoria; i file della verifica stanno in verifica-lavoro/.
//
// C++98, la libreria standard e le chiamate del sistema: si compila con il compilatore
// del laboratorio, senza opzioni.

#ifndef VERIFICA_H
#define VERIFICA_H

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "esegui.h"
#include "segni.h"

// Il target Verifica di Code::Blocks da' il suo compilatore come
// VERIFICA_GXX_IN(s) = s(percorso): senza virgolette, che Code::Blocks su Linux toglie.
// # ne fa una stringa senza espandere le parole del percorso (linux e unix sono macro).
#if !defined(VERIFICA_GXX) && defined(VERIFICA_GXX_IN)
#define VERIFICA_STRINGA(x) #x
#define VERIFICA_GXX VERIFICA_GXX_IN(VERIFICA_STRINGA)
#endif
#ifndef VERIFICA_GXX
#define VERIFICA_GXX "g++"
#endif

namespace verifica {

#ifdef _WIN32
const char *const ESTENSIONE = ".exe";
#else
const char *const ESTENSIONE = "";
#endif

const char *const LAVORO = "verifica-lavoro";

// I limiti di ogni corsa del programma dello studente: un ciclo senza fine si ferma
// presto, e di cio' che stampa non resta piu' di questo.
const int SECONDI_CASO = 2;
const unsigned long BYTE_CASO = 1000000; // 1 MB nei messaggi
const unsigned long MEMORIA_CASO = 512UL << 20;
// Confinata (--confina), anche i processi che ha insieme e cio' che scrive nella sua
// cartella, con i file della verifica.
const unsigned PROCESSI_CASO = 16;
const unsigned long DISCO_CASO = 16UL << 20;
// La compilazione: un #include "/dev/zero" finisce come un errore, non con la memoria
// della macchina, e uno che aspetta senza fine ("/proc/self/fd/1") presto, come un
// errore: il file di uno studente si compila in pochi secondi.
const int SECONDI_COMPILAZIONE = 20;
const unsigned long MEMORIA_COMPILAZIONE = 1024UL << 20;
// Gli avvisi con cui si compila il file dello studente: quelli dei progetti .cbp e della
// riga del README (tools/controlla/verifiche.sh li confronta).
const char *const AVVISI = "-Wall -Wextra";

inline std::string nel_lavoro(const std::string &nome)
{
    return std::string(LAVORO) + "/" + nome;
}

inline std::string numero(long n)
{
    char b[32];
    std::sprintf(b, "%ld", n);
    return b;
}

inline bool leggi_file(const std::string &percorso, std::string *testo)
{
    std::FILE *f = std::fopen(percorso.c_str(), "rb");
    if (f == 0)
        return false;
    testo->clear();
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0)
        testo->append(b, n);
    std::fclose(f);
    return true;
}

inline bool scrivi_file(const std::string &percorso, const std::string &testo)
{
    std::FILE *f = std::fopen(percorso.c_str(), "wb");
    if (f == 0)
        return false;
    bool ok = std::fwrite(testo.data(), 1, testo.size(), f) == testo.size();
    return std::fclose(f) == 0 && ok;
}

// Le righe di un testo, senza \r (i file scritti su Windows).
inline std::vector<std::string> righe(const std::string &testo)
{
    std::vector<std::string> r;
    std::string riga;
    for (size_t i = 0; i < testo.size(); i++) {
        if (testo[i] == '\n') {
            r.push_back(riga);
            riga.clear();
        } else if (testo[i] != '\r') {
            riga += testo[i];
        }
    }
    if (!riga.empty())
        r.push_back(riga);
    return r;
}

// Le righe che un programma ha stampato, su una riga sola: separate da " / ", come le
// righe attese.
inline std::string unite(const std::string &testo)
{
    std::vector<std::string> r = righe(testo);
    std::string s;
    for (size_t i = 0; i < r.size(); i++)
        s += (i > 0 ? " / " : "") + r[i];
    return s;
}

// Un dettaglio di --macchina sta su una riga, senza TAB.
inline std::string una_riga(const std::string &testo)
{
    std::string s;
    for (size_t i = 0; i < testo.size(); i++) {
        if (testo[i] == '\n' || testo[i] == '\t')
            s += ' ';
        else if (testo[i] != '\r')
            s += testo[i];
    }
    return s;
}

// La riga del sorgente che apre la funzione in cui sta la riga n (1 = la prima): la
// prima riga che comincia senza spazi e ha una '(' risalendo da n. Serve a dire se un
// errore e' in main o nel sottoprogramma.
inline std::string funzione_della_riga(const std::string &sorgente, long n)
{
    std::string testo;
    if (!leggi_file(sorgente, &testo))
        return "";
    std::vector<std::string> r = righe(testo);
    for (long i = n - 1; i >= 0; i--) {
        if (i >= static_cast<long>(r.size()))
            continue;
        const std::string &s = r[static_cast<size_t>(i)];
        if (!s.empty() && s[0] != ' ' && s[0] != '\t' && s[0] != '/' && s[0] != '#' && s[0] != '{' &&
            s[0] != '}' && s.find('(') != std::string::npos)
            return s;
    }
    return "";
}

// Uno sbaglio che un suggerimento nomina: il suo nome, che non cambia (il settimo campo
// di --macchina), che cosa ha fatto lo studente, detto per l'insegnante (--sbagli), e
// il suggerimento, detto allo studente: a parole che cosa ha fatto il programma, che
// cosa si aspettava e perche', e la sezione del README da rileggere, mai la riga da
// scrivere. Un %s del suggerimento e' la parola che il controllo gli da'.
struct Sbaglio {
    const char *id;
    const char *descrizione;
    const char *suggerimento;
};

// Gli sbagli che ogni esercizio con un programma da compilare puo' nominare: la tabella
// dell'esercizio puo' ridire un suggerimento con le parole sue.
const Sbaglio SBAGLI_DEL_PROGRAMMA[] = {
    {"senza-compilatore", "la verifica non trova il compilatore g++",
     "la verifica compila il tuo file con g++: deve esserci, nel PATH (su Windows la cartella bin di MinGW, "
     "quella che Code::Blocks usa)"},
    {"prototipo-diverso", "il prototipo e la definizione hanno intestazioni diverse (undefined reference)",
     "il prototipo in cima e la definizione del sottoprogramma devono avere la stessa intestazione (gli stessi "
     "tipi dei parametri, con gli stessi *): il linker cerca quella del prototipo"},
    {"resto-fra-float", "il resto % fra float: i tipi int dell'esercizio cambiati",
     "il resto, %, c'e' solo fra numeri interi: i parametri e le variabili dell'esercizio sono int, e con "
     "float non si compila"},
    {"return-nella-procedura", "un return con un valore in una procedura void",
     "una procedura (void) non restituisce niente: consegna il risultato scrivendolo nella variabile a cui "
     "punta il suo parametro, *nome. Il return con un valore e' delle funzioni: vedi \"Restituire\" nella "
     "lezione"},
    {"senza-prototipo", "un nome usato prima di essere dichiarato, senza il prototipo",
     "un nome usato prima di essere dichiarato: c'e' il prototipo in cima al file, scritto proprio come la "
     "definizione? Vedi \"Senza il prototipo della procedura\" in Prova a sbagliare"},
    {"e-commerciale-sul-puntatore", "&a dato a un altro sottoprogramma, dove a e' gia' un indirizzo",
     "nel sottoprogramma il parametro e' gia' un indirizzo: a un altro sottoprogramma che vuole l'indirizzo "
     "lo si passa cosi' com'e', senza &. Vedi \"Gli operatori `&` e `*`\" nella lezione"},
    {"senza-e-commerciale", "nella chiamata di main una variabile senza & dove serve il suo indirizzo",
     "nella chiamata, dove il sottoprogramma vuole un indirizzo, main passa il valore della variabile: "
     "l'indirizzo si scrive &nome. Vedi \"Senza `&` nella chiamata\" in Prova a sbagliare"},
    {"valore-al-posto-dell-indirizzo", "*a dato a un altro sottoprogramma che vuole l'indirizzo",
     "il sottoprogramma chiamato qui vuole un indirizzo, e *nome e' il valore della variabile a cui nome "
     "punta: il parametro e' gia' l'indirizzo, e si passa senza *. Vedi \"Gli operatori `&` e `*`\" nella "
     "lezione"},
    {"senza-asterisco", "nel sottoprogramma il puntatore usato senza * al posto della variabile",
     "nel sottoprogramma il parametro e' un puntatore, e contiene un indirizzo: la variabile a cui punta, "
     "quella in cui scrivere, e' *nome. %s"},
    {"altro-errore", "un altro errore di compilazione (spesso un ; o una } che manca)",
     "leggi la riga indicata (file:riga:colonna) e quella prima: spesso manca un ; o una }"},
    {"non-finisce", "il programma non finisce (un ciclo senza fine, o aspetta un input)",
     "%s. Un ciclo senza fine, o aspetta un input che non arriva?"},
    {"non-finisce-il-sottoprogramma",
     "il sottoprogramma, chiamato da solo, non finisce (un ciclo senza fine)",
     "%s. Il sottoprogramma non legge input: c'e' un ciclo che non finisce? La condizione di un while deve "
     "diventare falsa"},
    {"stampa-senza-fine", "il programma stampa senza fine", "%s. Un ciclo che non si ferma?"},
    {"scrive-su-disco", "il programma scrive troppi file nella sua cartella",
     "%s. Crea o scrive file che non servono?"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)",
     "il programma deve finire con return 0; in fondo a main"},
    {"nome-diverso", "il sottoprogramma non c'e' con il nome dell'esercizio",
     "la verifica non trova il sottoprogramma con il nome e l'intestazione del prototipo del file che hai "
     "ricevuto"},
    {"intestazione-diversa", "il sottoprogramma ha un'intestazione diversa da quella dell'esercizio",
     "l'intestazione non e' quella dell'esercizio: confrontala con l'atteso, parametro per parametro. Un "
     "risultato da consegnare al chiamante passa per un puntatore, tipo *nome: vedi \"Per valore e per "
     "indirizzo\" nella lezione"},
    {"termina-il-programma", "il sottoprogramma termina il programma invece di tornare al chiamante",
     "la verifica non ha letto i risultati: il sottoprogramma termina il programma (exit, o un return in un "
     "ciclo di main)?"},
    {"finito-prima-di-main",
     "il programma finisce prima di main (un oggetto globale che esce), e la sonda non parte",
     "la sonda non e' partita: il programma e' finito prima di main. Una variabile globale che chiama una "
     "funzione, o un exit fuori da main?"},
};

// Il primo errore del compilatore, come sbaglio: gli errori della lezione hanno il loro.
// *parola e' la sezione del README che si adatta al messaggio del compilatore.
inline std::string sbaglio_di_compilazione(const std::string &errore, const std::string &messaggi,
                                           const std::string &sorgente, long riga, std::string *parola)
{
    const std::string &e = errore;
    parola->clear();
    if (e.find("il compilatore ") == 0)
        return "senza-compilatore";
    if (e.find("undefined reference") != std::string::npos)
        return "prototipo-diverso";
    if (e.find("operator%") != std::string::npos ||
        (e.find("invalid operands") != std::string::npos && e.find("float") != std::string::npos))
        return "resto-fra-float";
    if (e.find("return-statement with a value") != std::string::npos ||
        e.find("should not return a value") != std::string::npos)
        return "return-nella-procedura";
    if (e.find("not declared") != std::string::npos || e.find("undeclared") != std::string::npos)
        return "senza-prototipo";
    bool puntatore = e.find("*'") != std::string::npos || e.find("* '") != std::string::npos ||
                     e.find("*\xe2\x80\x99") != std::string::npos || e.find("pointer") != std::string::npos ||
                     e.find("no matching function") != std::string::npos;
    if (!puntatore)
        return "altro-errore";
    std::string f = funzione_della_riga(sorgente, riga);
    if (messaggi.find("**") != std::string::npos && f.find("main") == std::string::npos)
        return "e-commerciale-sul-puntatore";
    if (f.find("main") != std::string::npos)
        return "senza-e-commerciale";
    // Un valore (*a) passato dove un altro sottoprogramma vuole l'indirizzo.
    if (messaggi.find("initializing argument") != std::string::npos ||
        messaggi.find("for 1st argument") != std::string::npos ||
        messaggi.find("for 2nd argument") != std::string::npos)
        return "valore-al-posto-dell-indirizzo";
    // "Senza `*` nella procedura" mostra i messaggi dei float: fra int il compilatore
    // dice "invalid conversion", e lo spiega "Gli operatori".
    *parola = e.find("invalid conversion") != std::string::npos
                  ? "Il compilatore dice invalid conversion, con [-fpermissive]: e' un errore. Vedi \"Gli "
                    "operatori `&` e `*`\" nella lezione"
                  : "Vedi \"Senza `*` nella procedura\" in Prova a sbagliare";
    return "senza-asterisco";
}

// Il segno delle righe della sonda: cambia da una verifica all'altra ed e' compilato
// nella sonda, cosi' cio' che lo studente stampa non lo imita, neanche leggendo
// l'ambiente o i file prima che la sonda parta.
inline const std::string &segno()
{
    static std::string s;
    if (s.empty()) {
        // Il tempo, e due indirizzi che cambiano da un avvio all'altro.
        static int qui;
        int pila = 0;
        unsigned long n = static_cast<unsigned long>(std::time(0)) * 2654435761UL ^
                          static_cast<unsigned long>(std::clock()) * 40503UL ^
                          static_cast<unsigned long>(reinterpret_cast<size_t>(&qui)) ^
                          static_cast<unsigned long>(reinterpret_cast<size_t>(&pila)) * 31UL;
        char b[40];
        std::sprintf(b, "v%08lx%d", n & 0xffffffffUL, pila);
        s = b;
    }
    return s;
}

// Il seme dei casi nuovi di questa verifica (verifica_nuovi_casi di casi.h): la
// verifica li estrae e la sonda, che lo riceve compilato, anche. Non viene dal segno,
// perche' i casi, che il sottoprogramma vede, non lo dicano.
inline unsigned long seme()
{
    static unsigned long s = 0;
    static bool fatto = false;
    if (!fatto) {
        static int qui;
        int pila = 0;
        s = (static_cast<unsigned long>(std::time(0)) * 2246822519UL ^
             static_cast<unsigned long>(std::clock()) * 3266489917UL ^
             static_cast<unsigned long>(reinterpret_cast<size_t>(&qui)) * 668265263UL ^
             static_cast<unsigned long>(reinterpret_cast<size_t>(&pila)) * 374761393UL) &
            0xffffffffUL;
        fatto = true;
    }
    return s;
}

// Una variabile dell'ambiente, che i programmi avviati ereditano.
inline void metti_ambiente(const char *nome, const std::string &valore)
{
#ifdef _WIN32
    static std::vector<std::string> tenute; // _putenv di alcune librerie tiene il puntatore
    tenute.push_back(std::string(nome) + "=" + valore);
    _putenv(&tenute.back()[0]);
#else
    setenv(nome, valore.c_str(), 1);
#endif
}

// Il file della sonda dell'esercizio, accanto alla verifica e al file dello studente.
const char *const FILE_SONDA = "sonda.cpp";

// La sonda compilata una volta, con il segnaposto, e la sua chiave, accanto: si usa
// finche' la chiave e' la stessa.
const char *const SONDA_PRONTA = "sonda.o";
const char *const CHIAVE_SONDA = "sonda.chiave";
// Le opzioni della sonda da sola (con il segnaposto, o con il segno e il seme).
const char *const OPZIONI_SONDA = "-c";

// I linker piu' veloci di ld per il file con la sonda, il migliore prima: con le
// annotazioni ld collega libstdc++ e libgcc_s davvero, e gold lo fa in meno della meta'
// del tempo. Si usa il primo che il compilatore accetta, scelto con la sonda; il MinGW
// del laboratorio non ne ha, e su Windows si collega con ld.
#ifdef _WIN32
const char *const COLLEGATORI[] = {""};
#else
const char *const COLLEGATORI[] = {"-fuse-ld=gold", "-fuse-ld=lld -Wl,--threads=1", ""};
#endif

// FNV-1a a 32 bit, con la lunghezza davanti: distingue due testi, non chi ne fabbrica
// apposta uno uguale.
inline unsigned long impronta(unsigned long h, const std::string &testo)
{
    std::string t = numero(static_cast<long>(testo.size())) + ":" + testo;
    for (size_t i = 0; i < t.size(); i++)
        h = ((h ^ static_cast<unsigned char>(t[i])) * 16777619UL) & 0xffffffffUL;
    return h;
}

// Il file del compilatore: il percorso dato, o il primo nel PATH; vuoto se non c'e'.
inline std::string file_del_compilatore(std::string *nome_e_data)
{
    std::string gxx = VERIFICA_GXX;
    std::vector<std::string> provati;
#ifdef _WIN32
    const char fra_cartelle = ';';
#else
    const char fra_cartelle = ':';
#endif
    if (gxx.find_first_of("/\\") != std::string::npos) {
        provati.push_back(gxx);
    } else {
        const char *path = std::getenv("PATH");
        std::string p = path != 0 ? path : "";
        for (size_t inizio = 0; inizio <= p.size();) {
            size_t fine = p.find(fra_cartelle, inizio);
            if (fine == std::string::npos)
                fine = p.size();
            std::string d = fine > inizio ? p.substr(inizio, fine - inizio) : ".";
            d += "/";
            d += gxx;
            provati.push_back(d);
            inizio = fine + 1;
        }
    }
#ifdef _WIN32
    // Anche con .exe, che CreateProcess aggiunge a un nome senza.
    for (size_t i = 0, n = provati.size(); i < n; i++)
        provati.push_back(provati[i] + ".exe");
#endif
    for (size_t i = 0; i < provati.size(); i++) {
        struct stat st;
        if (stat(provati[i].c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG) {
            *nome_e_data = provati[i] + " " + numero(static_cast<long>(st.st_size)) + " " +
                           numero(static_cast<long>(st.st_mtime));
            return provati[i];
        }
    }
    return "";
}

// La chiave della sonda compilata: il compilatore (percorso, grandezza e data: leggerlo
// tutto costerebbe a ogni consegna quanto una parte della compilazione), le opzioni, e il
// testo di sonda.cpp e di ogni file che include con "", a cominciare dalla sua cartella.
// Vuota se il compilatore non si trova: allora la sonda si compila ogni volta.
inline std::string chiave_della_sonda()
{
    std::string compilatore;
    if (file_del_compilatore(&compilatore).empty())
        return "";
    unsigned long h = impronta(impronta(impronta(2166136261UL, "1"), compilatore), OPZIONI_SONDA);
    std::vector<std::string> da_leggere(1, FILE_SONDA);
    for (size_t n = 0; n < da_leggere.size() && n < 50; n++) {
        std::string testo;
        if (!leggi_file(da_leggere[n], &testo))
            return "";
        h = impronta(impronta(h, da_leggere[n]), testo);
        size_t barra = da_leggere[n].rfind('/');
        std::string cartella = barra == std::string::npos ? "" : da_leggere[n].substr(0, barra + 1);
        std::vector<std::string> r = righe(testo);
        for (size_t i = 0; i < r.size(); i++) {
            size_t p = r[i].find_first_not_of(" \t");
            if (p == std::string::npos || r[i][p] != '#')
                continue;
            p = r[i].find_first_not_of(" \t", p + 1);
            if (p == std::string::npos || r[i].compare(p, 7, "include") != 0)
                continue;
            size_t aperta = r[i].find('"', p), chiusa = r[i].find('"', aperta + 1);
            if (aperta == std::string::npos || chiusa == std::string::npos)
                continue;
            std::string incluso = cartella + r[i].substr(aperta + 1, chiusa - aperta - 1);
            bool visto = false;
            for (size_t j = 0; j < da_leggere.size() && !visto; j++)
                visto = da_leggere[j] == incluso;
            if (!visto)
                da_leggere.push_back(incluso);
        }
    }
    char b[16];
    std::sprintf(b, "%08lx", h);
    return b;
}

// Il segno e il seme di questa corsa nel programma collegato, al posto del segnaposto
// della sonda: false se il segnaposto non c'e' una volta sola (il file dello studente
// che lo contiene), e allora il programma resta com'era.
inline bool scrivi_segno(const std::string &programma, const std::string &segno, unsigned long seme)
{
    std::string testo, posto = VERIFICA_SEGNAPOSTO;
    if (!leggi_file(programma, &testo))
        return false;
    size_t p = testo.find(posto);
    if (p == std::string::npos || testo.find(posto, p + 1) != std::string::npos)
        return false;
    char b[24];
    std::sprintf(b, " %lu", seme);
    std::string corsa = segno + b;
    if (corsa.size() >= posto.size())
        return false;
    corsa.resize(posto.size(), '\0');
    testo.replace(p, posto.size(), corsa);
    return scrivi_file(programma, testo);
}

// Il programma della sonda dopo il file, quando il linker non trova nel file un
// sottoprogramma con l'intestazione giusta: la sonda, con VERIFICA_CON_IL_FILE, vede le
// intestazioni del file e dice quale hanno (verifica_firma). Sta in verifica-lavoro/ e
// include il file e la sonda dalla cartella dell'esercizio con -iquote .: davanti al
// file non c'e' niente (un BOM all'inizio resta all'inizio, e le righe restano le sue),
// e i messaggi sulla sonda cominciano con ./ (della_sonda).
inline std::string sonda(const std::string &file_studente)
{
    return "#include \"" + file_studente + "\"\n#include \"" + FILE_SONDA + "\"\n";
}

// Se una riga dei messaggi del compilatore e' su un file della sonda, non su quello
// dello studente.
inline bool della_sonda(const std::string &riga, const std::string &file_studente)
{
    const std::string incluso = "In file included from ";
    if (riga.compare(0, incluso.size(), incluso) == 0)
        return riga.compare(incluso.size(), file_studente.size() + 1, file_studente + ":") != 0;
    return riga.compare(0, 2, "./") == 0 || riga.compare(0, 2, ".\\") == 0 ||
           riga.compare(0, std::strlen(LAVORO) + 1, std::string(LAVORO) + "/") == 0;
}

// Com'e' finita una corsa del programma dello studente. NON_PROVATA: non e' partita,
// perche' lo stesso programma si era gia' fermato a un limite.
struct Corsa {
    enum Fine { FINITA, TEMPO, OUTPUT, DISCO, ARRESTO, NON_PROVATA };
    Fine fine;
    int stato;          // lo stato di uscita, se FINITA
    std::string uscita; // cio' che ha scritto su stdout
    std::string caso;   // che cosa si provava; per NON_PROVATA, il caso che si era fermato
    bool sonda;         // se era la sonda, che chiama i sottoprogrammi da sola
    bool memoria;       // ARRESTO: fermato al limite della memoria
};

// Le parole di un prefisso: gli spazi le separano, le virgolette semplici o doppie ne
// tengono insieme una con spazi; fuori dalle virgolette, su POSIX, \ toglie il senso al
// carattere che segue (come in 'l'\''esercizio'). false se una virgoletta resta aperta.
inline bool parole(const std::string &testo, std::vector<std::string> *p)
{
    std::string parola;
    bool dentro = false;
    char aperta = 0;
    for (size_t i = 0; i < testo.size(); i++) {
        char c = testo[i];
        if (aperta != 0) {
            if (c == aperta)
                aperta = 0;
            else
                parola += c;
        } else if (c == '\'' || c == '"') {
            aperta = c;
            dentro = true;
#ifndef _WIN32
        } else if (c == '\\' && i + 1 < testo.size()) {
            parola += testo[++i];
            dentro = true;
#endif
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (dentro)
                p->push_back(parola);
            parola.clear();
            dentro = false;
        } else {
            parola += c;
            dentro = true;
        }
    }
    if (dentro)
        p->push_back(parola);
    return aperta == 0;
}

// Una chiamata del sottoprogramma nella sonda: la sonda scrive "@@SEGNO prima" prima di
// chiamarlo e "@@SEGNO dopo v1 v2..." dopo; cio' che sta fra le due l'ha stampato il
// sottoprogramma.
struct Chiamata {
    std::string stampato;
    std::vector<std::string> valori;
};

inline std::vector<Chiamata> chiamate(const std::string &uscita)
{
    std::vector<Chiamata> c;
    size_t p = 0;
    const std::string prima = VERIFICA_INIZIO + segno() + " " VERIFICA_PRIMA "\n",
                      dopo = "\n" VERIFICA_INIZIO + segno() + " " VERIFICA_DOPO;
    while ((p = uscita.find(prima, p)) != std::string::npos) {
        size_t d = uscita.find(dopo, p);
        if (d == std::string::npos)
            break;
        Chiamata k;
        k.stampato = uscita.substr(p + prima.size(), d - p - prima.size());
        size_t fine = uscita.find('\n', d + 1);
        std::string resto = uscita.substr(
            d + dopo.size(), fine == std::string::npos ? std::string::npos : fine - d - dopo.size());
        std::string v;
        for (size_t i = 0; i <= resto.size(); i++) {
            if (i == resto.size() || resto[i] == ' ') {
                if (!v.empty())
                    k.valori.push_back(v);
                v.clear();
            } else {
                v += resto[i];
            }
        }
        c.push_back(k);
        p = d + 1;
    }
    return c;
}

// Un valore float come lo scrive la sonda: le nove cifre che lo distinguono da ogni
// altro float.
inline std::string nove_cifre(float x)
{
    char b[64];
    std::sprintf(b, "%.9g", static_cast<double>(x));
    return b;
}

// Un float che nessuno ha assegnato: cio' che restava in memoria e' quasi sempre
// minuscolo (denormale) o enorme.
inline bool mai_assegnato(float x)
{
    return x != x || (x != 0 && std::fabs(x) < 1e-30f) || std::fabs(x) > 1e30f;
}

// Il valore della riga "@@SEGNO firma N" della sonda (o "firma-NOME N", per uno di
// piu' sottoprogrammi), o -1.
inline int firma(const std::string &uscita, const std::string &nome = "");

// Quante chiamate la sonda ha cominciato: in una corsa fermata, l'ultima e' quella che
// non e' finita.
inline int cominciate(const std::string &uscita)
{
    const std::string prima = VERIFICA_INIZIO + segno() + " " VERIFICA_PRIMA "\n";
    int n = 0;
    for (size_t p = uscita.find(prima); p != std::string::npos; p = uscita.find(prima, p + 1))
        n++;
    return n;
}

inline int firma(const std::string &uscita, const std::string &nome)
{
    std::string riga =
        VERIFICA_INIZIO + segno() + " " VERIFICA_FIRMA + (nome.empty() ? "" : "-" + nome) + " ";
    size_t p = uscita.find(riga);
    return p == std::string::npos ? -1 : std::atoi(uscita.c_str() + p + riga.size());
}

// Le intestazioni di un sottoprogramma che la sonda distingue (verifica_firma): 0 la
// giusta, 1 e 2 due sbagliate con il loro sbaglio, ogni altro numero le altre. Per 1, 2 e
// le altre, come si dice cio' che e' venuto e quale sbaglio e': uno 0 e' quello delle
// altre ("un'altra intestazione", "intestazione-diversa").
struct Intestazione {
    const char *attesa; // "void Scambia(float *a, float *b)"
    const char *ottenuta[3];
    const char *sbaglio[3];
};

// Il perche' di un controllo non provato perche' l'intestazione non e' quella giusta.
const char *const PRIMA_L_INTESTAZIONE = "prima l'intestazione (vedi sopra)";

inline std::vector<std::string> separa(std::string *uscita);

// Un controllo: il nome di --macchina e il titolo del rapporto.
struct Controllo {
    std::string nome;
    std::string titolo;
};

class Controlli {
  public:
    // I file dello studente, relativi alla cartella dell'esercizio: li stampa --file. Gli
    // sbagli che i suggerimenti dell'esercizio nominano, e se l'esercizio compila un
    // programma (allora nomina anche quelli di SBAGLI_DEL_PROGRAMMA): li stampa --sbagli.
    template <size_t N>
    Controlli(int argc, const char *const argv[], const std::vector<std::string> &file_studente,
              const Sbaglio (&sbagli)[N], bool compila_un_programma)
        : macchina_(false), elenca_(false), sonda_(false), confinata_(false), falliti_(0), fatti_(0)
    {
        sbagli_.assign(sbagli, sbagli + N);
        const size_t comuni = sizeof SBAGLI_DEL_PROGRAMMA / sizeof SBAGLI_DEL_PROGRAMMA[0];
        for (size_t i = 0; compila_un_programma && i < comuni; i++)
            if (trova_sbaglio(SBAGLI_DEL_PROGRAMMA[i].id) == 0)
                sbagli_.push_back(SBAGLI_DEL_PROGRAMMA[i]);
        esegui::ascolta_interruzione();
        for (int i = 1; i < argc; i++) {
            std::string a = argv[i];
            if (a == "--file") {
                for (size_t j = 0; j < file_studente.size(); j++)
                    std::printf("%s\n", file_studente[j].c_str());
                std::exit(0);
            } else if (a == "--macchina") {
                macchina_ = true;
            } else if (a == "--controlli") {
                elenca_ = true;
            } else if (a == "--sbagli") {
                for (size_t j = 0; j < sbagli_.size(); j++)
                    std::printf("%s\t%s\n", sbagli_[j].id, sbagli_[j].descrizione);
                std::exit(0);
            } else if (a == "--sonda") {
                sonda_ = true;
            } else if (a == "--confina") {
                confinata_ = true;
            } else if (a == "--landlock" && i + 1 < argc) {
                char *resto = 0;
                long v = std::strtol(argv[++i], &resto, 10);
                if (*argv[i] == '\0' || *resto != '\0' || v < 0 || v > 1000) {
                    std::fprintf(stderr, "verifica: --landlock vuole un numero da 0, non \"%s\"\n", argv[i]);
                    std::exit(1);
                }
                esegui::landlock_massimo() = static_cast<int>(v);
            } else {
                std::fprintf(stderr,
                             "verifica: opzione sconosciuta: %s (uso: verifica [--file] [--controlli] "
                             "[--sbagli] [--macchina] [--confina [--landlock N]] [--sonda])\n",
                             a.c_str());
                std::exit(1);
            }
        }
        for (size_t j = 0; j < file_studente.size(); j++) {
            std::FILE *f = std::fopen(file_studente[j].c_str(), "rb");
            if (f == 0) {
                std::fprintf(
                    stderr, "verifica: qui non c'e' %s: la verifica si avvia dalla cartella dell'esercizio\n",
                    file_studente[j].c_str());
                std::exit(1);
            }
            std::fclose(f);
        }
        if (!esegui::crea_cartella(LAVORO) || !scrivi_file(nel_lavoro("prova.txt"), "")) {
            std::fprintf(stderr, "verifica: non riesco a creare la cartella %s accanto all'esercizio\n",
                         LAVORO);
            std::exit(1);
        }
        std::remove(nel_lavoro("prova.txt").c_str());
        // Con --sonda compila soltanto la sonda, in verifica-lavoro/: chi corregge una
        // classe la compila cosi' una volta, e la mette nella cartella di ogni consegna.
        if (sonda_) {
            std::FILE *f = compila_un_programma ? std::fopen(FILE_SONDA, "rb") : 0;
            if (f != 0) {
                std::fclose(f);
                sonda_pronta();
            }
            std::exit(0);
        }
        if (!macchina_ && !elenca_)
            std::printf("Verifica di %s\n\n", file_studente.empty() ? "" : file_studente[0].c_str());
    }

    bool macchina() const
    {
        return macchina_;
    }

    // Lo sbaglio con quel nome, dell'esercizio o comune; 0 se non c'e'.
    const Sbaglio *trova_sbaglio(const std::string &id) const
    {
        for (size_t i = 0; i < sbagli_.size(); i++)
            if (id == sbagli_[i].id)
                return &sbagli_[i];
        return 0;
    }

    // Il suggerimento di uno sbaglio, con la parola al posto di %s.
    std::string suggerimento(const std::string &id, const std::string &parola = "") const
    {
        const Sbaglio *k = trova_sbaglio(id);
        if (k == 0) {
            std::fprintf(stderr, "verifica: lo sbaglio \"%s\" non e' nelle tabelle degli sbagli\n",
                         id.c_str());
            std::exit(1);
        }
        std::string t = k->suggerimento;
        size_t p = t.find("%s");
        if (p != std::string::npos)
            t.replace(p, 2, parola);
        return t;
    }

    // Compila i sorgenti (nomi senza spazi, nel lavoro o dell'esercizio, divisi da
    // spazi) nel file fatto: un eseguibile con la sua ESTENSIONE, o con -c un oggetto. Se
    // non si compila restituisce false, con la prima riga d'errore e la riga del sorgente.
    bool compila(const std::string &sorgenti, const std::string &fatto_qui, const std::string &opzioni,
                 std::string *errore, long *riga_errore)
    {
        std::remove(fatto_qui.c_str());
        esegui::Comando c(SECONDI_COMPILAZIONE, BYTE_CASO);
        c.argomenti.push_back(VERIFICA_GXX);
        parole(opzioni, &c.argomenti);
        c.argomenti.push_back("-o");
        c.argomenti.push_back(fatto_qui);
        parole(sorgenti, &c.argomenti);
        // I messaggi in inglese, come li cita il README e come li riconosce
        // sbaglio_di_compilazione, anche con una lingua del sistema italiana.
        c.ambiente.push_back("LC_ALL=C");
        c.memoria = MEMORIA_COMPILAZIONE;
        in_compilazione() = fatto_qui;
        esegui::Esito e = avvia(c);
        in_compilazione().clear();
        std::string &testo = messaggi_;
        testo = e.uscita + e.errori;
        std::FILE *f = std::fopen(fatto_qui.c_str(), "rb");
        bool fatto = f != 0;
        if (f != 0)
            std::fclose(f);
        if (e.fine == esegui::Esito::FINITO && e.stato == 0 && fatto)
            return true;
        std::vector<std::string> r = righe(testo);
        *errore = "";
        *riga_errore = 0;
        for (size_t i = 0; i < r.size() && errore->empty(); i++) {
            if (r[i].find("error") != std::string::npos ||
                r[i].find("undefined reference") != std::string::npos) {
                *errore = r[i];
                // "file.cpp:12:5: error: ...": il numero dopo il primo ':' che segue il nome
                size_t p = r[i].find(".cpp:");
                if (p != std::string::npos)
                    *riga_errore = std::atol(r[i].c_str() + p + 5);
            }
        }
        if (e.fine == esegui::Esito::NON_PARTITO)
            *errore = std::string("il compilatore ") + VERIFICA_GXX + " non si avvia (" + e.perche + ")";
        else if (e.fine == esegui::Esito::TEMPO)
            *errore = "il compilatore non ha finito in " + numero(SECONDI_COMPILAZIONE) +
                      " s: il file include qualcosa che non finisce?";
        for (size_t i = 0; i < r.size() && errore->empty(); i++)
            *errore = una_riga(r[i]); // la prima riga che dice qualcosa ("cc1plus: out of memory ...")
        if (errore->empty())
            *errore = "il compilatore non ha fatto il programma, e non dice perche'";
        return false;
    }

    // Avvia il programma con quell'input. Senza prefisso dice prima quale caso prova:
    // un programma che non finisce si vede. Un programma che si e' gia' fermato a un
    // limite non si riavvia: i suoi casi restano non provati.
    Corsa esegui(const std::string &eseguibile, const std::string &ingresso, const std::string &caso)
    {
        Corsa c;
        c.stato = 0;
        c.caso = caso;
        c.sonda = false;
        c.memoria = false;
        for (size_t i = 0; i < fermati_.size(); i++) {
            if (fermati_[i].first == eseguibile) {
                c.fine = Corsa::NON_PROVATA;
                c.caso = fermati_[i].second;
                return c;
            }
        }
        if (!confinata_) {
            std::FILE *dove = macchina_ ? stderr : stdout;
            std::fprintf(dove, "  ... provo %s\n", caso.c_str());
            std::fflush(dove);
        }
        esegui::Comando k(SECONDI_CASO, BYTE_CASO);
        k.argomenti.push_back(eseguibile);
        k.ingresso = nel_lavoro("ingresso.txt");
        scrivi_file(k.ingresso, ingresso);
        k.memoria = MEMORIA_CASO;
        k.seguito = true;
        k.file = BYTE_CASO;
        if (confinata_) {
            k.confina = "."; // la cartella dell'esercizio, da cui parte la verifica
            k.processi = PROCESSI_CASO;
            k.disco = DISCO_CASO;
        }
        esegui::Esito e = avvia(k);
        // Su Windows il programma scrive \r\n in fondo a ogni riga: qui conta \n.
        for (size_t i = 0; i < e.uscita.size(); i++)
            if (e.uscita[i] != '\r' || i + 1 == e.uscita.size() || e.uscita[i + 1] != '\n')
                c.uscita += e.uscita[i];
        c.stato = e.stato;
        c.fine = Corsa::FINITA;
        c.memoria = e.fine == esegui::Esito::MEMORIA;
        if (e.fine == esegui::Esito::TEMPO)
            c.fine = Corsa::TEMPO;
        else if (e.fine == esegui::Esito::OUTPUT)
            c.fine = Corsa::OUTPUT;
        else if (e.fine == esegui::Esito::DISCO)
            c.fine = Corsa::DISCO;
        // Lo stato 1 e' il programma che ha rifiutato l'input, come la soluzione della guida.
        else if (c.memoria || (e.stato != 0 && e.stato != 1))
            c.fine = Corsa::ARRESTO;
        if (c.fine == Corsa::TEMPO || c.fine == Corsa::OUTPUT || c.fine == Corsa::DISCO)
            fermati_.push_back(std::make_pair(eseguibile, caso));
        return c;
    }

    void ok(const std::string &nome, const std::string &titolo)
    {
        fatti_++;
        if (macchina_)
            std::printf("ok\t%s\t\t\t\t\t\n", nome.c_str());
        else
            std::printf("[ok] %s\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Un controllo non superato: l'input, che cosa si aspettava, che cosa e' venuto, e lo
    // sbaglio, con il suo suggerimento (il dettaglio di --macchina), a cui si da' la parola.
    void no(const std::string &nome, const std::string &titolo, const std::string &input,
            const std::string &atteso, const std::string &ottenuto, const std::string &sbaglio,
            const std::string &parola = "")
    {
        std::string s = suggerimento(sbaglio, parola);
        riferisci("no", nome, titolo, input, atteso, ottenuto, s, s, sbaglio);
    }

    // Una corsa che non e' finita da se': tempo, output, disco o arresto (lo sbaglio
    // dell'arresto), o non provata. true se lo era. Il limite che e' scattato si dice con il
    // caso che si provava e le prime righe che il programma aveva stampato.
    bool interrotta(const Corsa &c, const std::string &nome, const std::string &titolo,
                    const std::string &input, const std::string &sbaglio_arresto)
    {
        if (c.fine == Corsa::FINITA)
            return false;
        std::string stampato = c.uscita;
        separa(&stampato);
        std::vector<std::string> r = righe(stampato);
        std::string prime;
        for (size_t i = 0; i < r.size() && i < 2; i++)
            prime += (i > 0 ? " / " : "") + (r[i].size() > 70 ? r[i].substr(0, 70) + "..." : r[i]);
        prime = r.empty() ? ", senza aver stampato nulla" : ", dopo aver stampato \"" + prime + "\"";
        if (c.fine == Corsa::NON_PROVATA) {
            non_provato(nome, titolo, "il programma si era gia' fermato, provando " + c.caso);
        } else if (c.fine == Corsa::TEMPO) {
            std::string fermato = "fermato dopo " + numero(SECONDI_CASO) + " s";
            std::string detto = "il programma non finisce: " + fermato + ", provando " + c.caso;
            std::string sbaglio = c.sonda ? "non-finisce-il-sottoprogramma" : "non-finisce";
            riferisci("tempo", nome, titolo, input, "che il programma finisca", fermato + prime,
                      suggerimento(sbaglio, detto), detto, sbaglio);
        } else if (c.fine == Corsa::OUTPUT) {
            std::string fermato = "fermato dopo " + numero(static_cast<long>(BYTE_CASO / 1000000)) + " MB";
            std::string detto = "il programma stampa senza fine: " + fermato + ", provando " + c.caso;
            riferisci("output", nome, titolo, input, "poche righe", fermato + prime,
                      suggerimento("stampa-senza-fine", detto), detto, "stampa-senza-fine");
        } else if (c.fine == Corsa::DISCO) {
            // Lo si misura solo confinata: e' il disco di chi corregge.
            std::string fermato =
                "fermato dopo " + numero(static_cast<long>(DISCO_CASO >> 20)) + " MB su disco";
            std::string detto = "il programma scrive troppo su disco: " + fermato + ", provando " + c.caso;
            riferisci("output", nome, titolo, input, "che non riempia il disco", fermato + prime,
                      suggerimento("scrive-su-disco", detto), detto, "scrive-su-disco");
        } else {
            std::string come = c.memoria ? "al limite della memoria" : "stato " + numero(c.stato);
#ifndef _WIN32
            if (c.stato > 128 && c.stato < 160)
                come =
                    "il segnale " + numero(c.stato - 128) + (c.stato == 136 ? " (divisione per zero)" : "");
#endif
            std::string s = suggerimento(sbaglio_arresto);
            riferisci("arresto", nome, titolo, input, "che il programma finisca con stato 0",
                      "il programma si e' fermato: " + come, s,
                      "il programma si e' fermato (" + come + "): " + s, sbaglio_arresto);
        }
        return true;
    }

    // Il file non si compila: ogni controllo che ne ha bisogno lo dice.
    void non_compilato(const std::string &nome, const std::string &titolo, const std::string &errore)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("compilazione\t%s\t%s\t\t\t\t\n", nome.c_str(), una_riga(errore).c_str());
        else
            std::printf("[--] %s: non provato, il programma non si compila\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Compila una volta il file dello studente, con la sonda dell'esercizio, in
    // verifica-lavoro/programma, e riferisce il controllo "compila", con i primi avvisi
    // del compilatore sul file. Se il file non si compila, ognuno dei controlli (nomi e
    // titoli, tanti quanti) lo dice, e restituisce false. Se non si compila solo la
    // sonda (un sottoprogramma con un altro nome), *errore_sonda e' il suo primo errore e il
    // programma e' il file da solo: il dialogo si prova lo stesso.
    template <size_t N>
    bool prepara(const std::string &file, const Controllo (&controlli)[N], std::string *errore_sonda)
    {
        return prepara(file, controlli, static_cast<int>(N), errore_sonda);
    }

    // La sonda, cioe' il programma con VERIFICA_SONDA=1: chiama i sottoprogrammi da se'.
    Corsa esegui_sonda(const std::string &caso)
    {
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "1");
        Corsa c = esegui(nel_lavoro("programma"), "", caso);
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "0");
        c.sonda = true;
        return c;
    }

    // Se il compilatore ha dato avvisi sul file dello studente.
    bool con_avvisi() const
    {
        return !avvisi_.empty();
    }

    // Se un avviso sul file dello studente dice quella parola ("uninitialized").
    bool avvisato(const std::string &parola) const
    {
        for (size_t i = 0; i < avvisi_.size(); i++)
            if (avvisi_[i].find(parola) != std::string::npos)
                return true;
        return false;
    }

  private:
    // La sonda compilata, con il segnaposto, in verifica-lavoro/: si ricompila se la sua
    // chiave (chiave_della_sonda) o il suo oggetto non sono quelli scritti accanto.
    // Accanto alla chiave c'e' il linker scelto (collegatore_), che vale quanto lei: un
    // altro compilatore si riprova.
    void sonda_pronta()
    {
        const std::string oggetto = nel_lavoro(SONDA_PRONTA), scritta = nel_lavoro(CHIAVE_SONDA);
        std::string chiave = chiave_della_sonda(), letta, compilata;
        if (!chiave.empty() && leggi_file(scritta, &letta) && leggi_file(oggetto, &compilata)) {
            std::string attesa = chiave + " " + impronta_di(compilata) + "\n";
            for (size_t i = 0; i < sizeof COLLEGATORI / sizeof *COLLEGATORI; i++) {
                if (letta == attesa + COLLEGATORI[i]) {
                    collegatore_ = COLLEGATORI[i];
                    return;
                }
            }
        }
        std::remove(scritta.c_str());
        std::string errore;
        long riga = 0;
        if (!compila(FILE_SONDA, oggetto, OPZIONI_SONDA, &errore, &riga)) {
            std::fprintf(stderr, "verifica: la sonda %s non si compila: %s\n", FILE_SONDA, errore.c_str());
            std::exit(1);
        }
        // Senza chiave la sonda si ricompila a ogni corsa, e provare i linker costerebbe
        // piu' di quanto fanno risparmiare.
        collegatore_.clear();
        if (!chiave.empty())
            collegatore_ = collegatore_accettato();
        if (!chiave.empty() && leggi_file(oggetto, &compilata))
            scrivi_file(scritta, chiave + " " + impronta_di(compilata) + "\n" + collegatore_);
    }

    // Il primo dei COLLEGATORI con cui il compilatore collega un programma con le
    // annotazioni e un'eccezione, che vogliono libstdc++ e libgcc come il file con la sonda.
    std::string collegatore_accettato()
    {
        const std::string prova = nel_lavoro("collega.cpp"), fatto = nel_lavoro("collega") + ESTENSIONE;
        std::string errore, scelto;
        long riga = 0;
        scrivi_file(prova, "int main()\n{\n    try {\n        throw 1;\n    } catch (int) {\n    }\n}\n");
        for (size_t i = 0; i < sizeof COLLEGATORI / sizeof *COLLEGATORI && scelto.empty(); i++) {
            if (*COLLEGATORI[i] == '\0')
                break;
            if (compila(prova, fatto, std::string("-finstrument-functions ") + COLLEGATORI[i], &errore,
                        &riga))
                scelto = COLLEGATORI[i];
        }
        std::remove(prova.c_str());
        std::remove(fatto.c_str());
        return scelto;
    }

    static std::string impronta_di(const std::string &testo)
    {
        char b[16];
        std::sprintf(b, "%08lx", impronta(2166136261UL, testo));
        return b;
    }

    // I messaggi del compilatore sul file dello studente, senza quelli sulla sonda.
    static std::string del_file(const std::string &messaggi, const std::string &file)
    {
        std::vector<std::string> r = righe(messaggi);
        std::string t;
        bool suo = true;
        for (size_t i = 0; i < r.size(); i++) {
            if (r[i].find(file + ":") == 0)
                suo = true;
            else if (della_sonda(r[i], file))
                suo = false;
            if (suo)
                t += r[i] + "\n";
        }
        return t;
    }

    bool prepara(const std::string &file, const Controllo *controlli, int n, std::string *errore_sonda)
    {
        Controllo si_compila = {"compila", file + " si compila"};
        std::vector<Controllo> tutti(1, si_compila);
        tutti.insert(tutti.end(), controlli, controlli + n);
        elenca(tutti);
        std::string errore;
        long riga = 0;
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "0");
        errore_sonda->clear();
        mancanti_.clear();
        std::FILE *f = std::fopen(FILE_SONDA, "rb");
        if (f == 0) {
            std::fprintf(stderr,
                         "verifica: qui non c'e' %s: la sonda dell'esercizio sta accanto alla verifica\n",
                         FILE_SONDA);
            std::exit(1);
        }
        std::fclose(f);
        const std::string opzioni = AVVISI;
        const std::string programma = nel_lavoro("programma") + ESTENSIONE;
        // Il programma parte dalla sonda (__wrap_main di sonda.h). Le annotazioni vogliono
        // la gestione delle eccezioni di libgcc e libstdc++: su Windows vanno dentro il
        // programma, che non trova le loro DLL.
#ifdef _WIN32
        const std::string collega = " -Wl,--wrap=main -static";
#else
        const std::string collega = " -Wl,--wrap=main";
#endif
        // Il segno e il seme di questa verifica, fra le opzioni, per la sonda che non si
        // compila una volta sola.
        char definizioni[96];
        std::sprintf(definizioni, " -DVERIFICA_SEGNO_CORSA=%s -DVERIFICA_SEME=%luUL", segno().c_str(),
                     seme());
        // Il file, come lo compila lo studente, con le annotazioni, e la sonda gia'
        // compilata, in una chiamata: i messaggi sul file sono quelli che si dicono. Poi il
        // segno e il seme nel programma.
        sonda_pronta();
        const std::string con_il_file = opzioni + " -finstrument-functions" + collega;
        bool fatto =
            compila(file + " " + nel_lavoro(SONDA_PRONTA), programma,
                    collegatore_.empty() ? con_il_file : con_il_file + " " + collegatore_, &errore, &riga);
        // Se il linker scelto non ha collegato, da capo con ld: i messaggi che si leggono e
        // si dicono sono i suoi. Un errore del file non arriva al linker (collect2).
        if (!fatto && !collegatore_.empty() && messaggi_.find("collect2") != std::string::npos)
            fatto = compila(file + " " + nel_lavoro(SONDA_PRONTA), programma, con_il_file, &errore, &riga);
        std::string messaggi_del_file = messaggi_;
        if (fatto && !scrivi_segno(programma, segno(), seme())) {
            // Il segnaposto non c'e' una volta sola: la sonda con il segno fra le opzioni.
            if (!compila(FILE_SONDA, nel_lavoro("sonda-corsa.o"), std::string(OPZIONI_SONDA) + definizioni,
                         &errore, &riga)) {
                std::fprintf(stderr, "verifica: la sonda %s non si compila: %s\n", FILE_SONDA,
                             errore.c_str());
                std::exit(1);
            }
            fatto = compila(file + " " + nel_lavoro("sonda-corsa.o"), programma, con_il_file, &errore, &riga);
        }
        // Non si e' fatto: se l'errore non e' nel file (uno del linker, o di
        // un'intestazione del sistema), il file da solo dice se si compila.
        bool collegamento = !fatto && errore.find("il compilatore ") != 0 && errore.find(file + ":") != 0;
        if (collegamento) {
            std::string messaggi_collegamento = messaggi_;
            collegamento = compila(file, nel_lavoro("studente.o"), opzioni + " -c -finstrument-functions",
                                   &errore, &riga);
            messaggi_del_file = messaggi_;
            messaggi_ = messaggi_collegamento;
        }
        if (collegamento) {
            // Il linker non trova un sottoprogramma con l'intestazione giusta (o main): la sonda
            // dopo il file dice quale intestazione ha. Se non si compila nemmeno cosi', la
            // sottoprogramma non c'e' con quel nome: il file da solo si compila? Se no, il suo
            // errore e' quello da dire; se si', il dialogo si prova lo stesso.
            trova_mancanti(messaggi_);
            scrivi_file(nel_lavoro("programma.cpp"), sonda(file));
            fatto = compila(nel_lavoro("programma.cpp"), programma,
                            opzioni + " -iquote . -finstrument-functions -DVERIFICA_CON_IL_FILE" +
                                definizioni + collega,
                            &errore, &riga);
            if (!fatto && errore.find("il compilatore ") != 0 &&
                errore.find("undefined reference") == std::string::npos) {
                *errore_sonda = errore;
                fatto = compila(file, programma, opzioni, &errore, &riga);
            }
        }
        if (!fatto) {
            fatti_++;
            falliti_++;
            std::string parola,
                sbaglio = sbaglio_di_compilazione(errore, del_file(messaggi_, file), file, riga, &parola);
            std::string guarda = suggerimento(sbaglio, parola);
            if (macchina_)
                std::printf("compilazione\tcompila\t%s\t\t\t\t%s\n", una_riga(errore).c_str(),
                            sbaglio.c_str());
            else
                stampa_primo(std::string("[NO] ") + file + " si compila\n     errore:       " + errore +
                             "\n     guarda:       " + guarda + "\n");
            for (int i = 0; i < n; i++)
                non_compilato(controlli[i].nome, controlli[i].titolo, errore);
            return false;
        }
        ok("compila", file + " si compila");
        // Gli avvisi sul file, come li scrive il compilatore (file:riga:colonna).
        std::vector<std::string> r = righe(messaggi_del_file);
        avvisi_.clear();
        // Prima gli avvisi che di solito nominano lo sbaglio (un valore mai dato, un return
        // che manca), poi quelli di cio' che non si usa: nel file da completare ce ne sono
        // tanti, e dicono poco.
        std::vector<std::string> non_usati;
        for (size_t i = 0; i < r.size(); i++) {
            if (r[i].find(file + ":") != 0 || r[i].find(": warning: ") == std::string::npos)
                continue;
            if (r[i].find("[-Wunused") != std::string::npos)
                non_usati.push_back(r[i]);
            else
                avvisi_.push_back(r[i]);
        }
        avvisi_.insert(avvisi_.end(), non_usati.begin(), non_usati.end());
        if (!macchina_ && !avvisi_.empty()) {
            std::printf("     avvisi:       %s\n", avvisi_[0].c_str());
            if (avvisi_.size() > 1)
                std::printf("                   %s\n", avvisi_[1].c_str());
            if (avvisi_.size() == 3)
                std::printf("                   e un altro, compilando il file con %s\n", AVVISI);
            else if (avvisi_.size() > 3)
                std::printf("                   e altri %d, compilando il file con %s\n",
                            static_cast<int>(avvisi_.size() - 2), AVVISI);
            std::printf("     suggerimento: un avviso spesso nomina lo sbaglio: leggi la riga indicata\n");
        }
        return true;
    }
    std::vector<std::string> avvisi_;

    // I sottoprogrammi che il linker non ha trovato: "undefined reference to `Nome(...)'".
    void trova_mancanti(const std::string &messaggi)
    {
        const std::string detto = "undefined reference to ";
        std::vector<std::string> r = righe(messaggi);
        for (size_t i = 0; i < r.size(); i++) {
            size_t p = r[i].find(detto);
            if (p == std::string::npos)
                continue;
            p += detto.size() + 1;
            size_t aperta = r[i].find('(', p);
            if (aperta != std::string::npos)
                mancanti_.push_back(r[i].substr(p, aperta - p));
        }
    }
    std::vector<std::string> mancanti_;

  public:
    // Il controllo dell'intestazione (firma), dal numero della sonda (firma()): true se
    // e' la giusta. Se no, il controllo che chiama il sottoprogramma (dopo) non si prova.
    bool intestazione(int n, const Intestazione &i, const Controllo &firma, const Controllo &dopo)
    {
        // Se il linker non l'ha trovata, l'intestazione non e' la giusta, qualunque cosa
        // dica la sonda compilata dopo il file (a cui un #define del file arriva).
        std::string attesa = i.attesa;
        size_t aperta = attesa.find('(');
        size_t spazio = attesa.rfind(' ', aperta);
        std::string sottoprogramma = attesa.substr(spazio + 1, aperta - spazio - 1);
        for (size_t j = 0; j < mancanti_.size() && n == 0; j++)
            if (mancanti_[j] == sottoprogramma)
                n = 9;
        if (n < 0) {
            no(firma.nome, firma.titolo, "", i.attesa, "nessuna riga della sonda", "finito-prima-di-main");
            non_provato(dopo.nome, dopo.titolo, PRIMA_L_INTESTAZIONE);
            return false;
        }
        if (n == 0) {
            ok(firma.nome, firma.titolo);
            return true;
        }
        int k = n == 1 || n == 2 ? n - 1 : 2;
        if (i.sbaglio[k] == 0)
            k = 2;
        no(firma.nome, firma.titolo, "", i.attesa,
           i.ottenuta[k] != 0 ? i.ottenuta[k] : "un'altra intestazione",
           i.sbaglio[k] != 0 ? i.sbaglio[k] : "intestazione-diversa");
        non_provato(dopo.nome, dopo.titolo, PRIMA_L_INTESTAZIONE);
        return false;
    }

    // La sonda della procedura di un esercizio, chiamata da sola: la corsa (in *c), poi il
    // controllo dell'intestazione (firma). true se la sonda e' finita e l'intestazione e'
    // la giusta; se no il controllo dopo, che guarda i casi, non si prova. Se la sonda non
    // si e' compilata (errore_sonda) lo dice l'intestazione. Una procedura che non finisce,
    // o si ferma, in un caso (l'input di quel caso da input_del_caso) e' lo sbaglio del
    // controllo dopo, che la chiamava: l'intestazione l'aveva gia' detta la sonda.
    bool sonda_della_procedura(const std::string &errore_sonda, const std::string &procedura,
                               const std::string &sbaglio_arresto, const Intestazione &i,
                               const Controllo &firma, const Controllo &dopo,
                               std::string (*input_del_caso)(int), Corsa *c)
    {
        if (!errore_sonda.empty()) {
            senza_sonda(errore_sonda, i, firma, dopo);
            return false;
        }
        *c = esegui_sonda("la procedura " + procedura + ", chiamata da sola");
        int n = verifica::firma(c->uscita), k = cominciate(c->uscita);
        if (c->fine != Corsa::FINITA && c->fine != Corsa::NON_PROVATA && n >= 0 && k > 0) {
            if (intestazione(n, i, firma, dopo))
                interrotta(*c, dopo.nome, dopo.titolo, input_del_caso(k - 1), sbaglio_arresto);
            return false;
        }
        if (interrotta(*c, firma.nome, firma.titolo, procedura + " chiamata da sola", sbaglio_arresto)) {
            non_provato(dopo.nome, dopo.titolo, "la procedura si e' fermata (vedi sopra)");
            return false;
        }
        return intestazione(n, i, firma, dopo);
    }

    // La sonda non si compila (errore, il suo primo errore): il sottoprogramma non c'e' con
    // quel nome. Il controllo dell'intestazione lo dice, e quello che lo chiama non si prova.
    void senza_sonda(const std::string &errore, const Intestazione &i, const Controllo &firma,
                     const Controllo &dopo)
    {
        no(firma.nome, firma.titolo, "", i.attesa, errore, "nome-diverso");
        non_provato(dopo.nome, dopo.titolo, PRIMA_L_INTESTAZIONE);
    }

    // Con --controlli stampa i controlli, NOME<TAB>TITOLO, uno per riga, ed esce senza
    // provare nulla: chi corregge una classe ne fa la legenda della tabella.
    void elenca(const std::vector<Controllo> &controlli) const
    {
        if (!elenca_)
            return;
        for (size_t i = 0; i < controlli.size(); i++)
            std::printf("%s\t%s\n", controlli[i].nome.c_str(), una_riga(controlli[i].titolo).c_str());
        std::exit(0);
    }

    // Un controllo che non si e' potuto fare, per esempio perche' il programma si e' gia'
    // fermato a un limite: conta come fatto e non superato.
    void non_provato(const std::string &nome, const std::string &titolo, const std::string &perche)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("nonprovato\t%s\t%s\t\t\t\t\n", nome.c_str(), una_riga(perche).c_str());
        else
            std::printf("[--] %s: non provato, %s\n", titolo.c_str(), perche.c_str());
        std::fflush(stdout);
    }

    // Il riepilogo, e lo stato di uscita: 0 se tutto e' superato. Il rapporto finisce
    // con il primo controllo non superato, di nuovo: spesso il suo suggerimento e' quello
    // che conta, e una console di 80x24 mostra solo le ultime righe.
    int fine() const
    {
        if (esegui::interrotto()) // un Ctrl+C dopo l'ultima corsa
            interrotta_dall_utente();
        if (!macchina_) {
            int superati = fatti_ - falliti_;
            std::string quanti = numero(superati) + (superati == 1 ? " controllo su " : " controlli su ") +
                                 numero(fatti_) + (superati == 1 ? " superato" : " superati");
            if (falliti_ == 0)
                std::printf("\nTutto giusto: %s.\n", quanti.c_str());
            else if (primo_.empty())
                std::printf("\n%s: leggi i suggerimenti qui sopra, correggi e riprova.\n", quanti.c_str());
            else
                std::printf("\n%s. Il primo da correggere, di nuovo:\n%s", quanti.c_str(), primo_.c_str());
        }
        return falliti_ == 0 ? 0 : 1;
    }

  private:
    // Il rapporto di un controllo non superato: stampato, e ricordato se e' il primo.
    void stampa_primo(const std::string &rapporto)
    {
        std::printf("%s", rapporto.c_str());
        if (primo_.empty())
            primo_ = rapporto;
    }

    void riferisci(const char *esito, const std::string &nome, const std::string &titolo,
                   const std::string &input, const std::string &atteso, const std::string &ottenuto,
                   const std::string &suggerimento, const std::string &dettaglio, const std::string &sbaglio)
    {
        fatti_++;
        falliti_++;
        if (macchina_) {
            std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", esito, nome.c_str(), una_riga(dettaglio).c_str(),
                        una_riga(input).c_str(), una_riga(atteso).c_str(), una_riga(ottenuto).c_str(),
                        sbaglio.c_str());
        } else {
            std::string r = "[NO] " + titolo + "\n";
            if (!input.empty())
                r += "     input:        " + input + "\n";
            if (!atteso.empty())
                r += "     atteso:       " + atteso + "\n";
            if (!ottenuto.empty())
                r += "     ottenuto:     " + ottenuto + "\n";
            stampa_primo(r + "     suggerimento: " + suggerimento + "\n");
        }
        std::fflush(stdout);
    }

    // Ogni avvio passa di qui. Un Ctrl+C ferma la verifica intera: il programma in corsa
    // e' gia' fermo, con tutto cio' che ha avviato. Un comando che non parte puo' essere
    // un sistema senza processi liberi per un momento, come una classe corretta tutta
    // insieme, o wine, che a volte non avvia un processo: si riprova due volte, perche'
    // non sembri uno sbaglio dello studente. Non partito lo dice chi avvia, non lo stato:
    // 127 puo' essere l'uscita del programma.
    static esegui::Esito avvia(const esegui::Comando &c)
    {
        std::fflush(stdout);
        esegui::Esito e;
        for (int volta = 0; volta < 3; volta++) {
            e = esegui::avvia(c);
            if (e.fine != esegui::Esito::NON_PARTITO)
                break;
        }
        if (e.fine == esegui::Esito::INTERROTTO)
            interrotta_dall_utente();
        return e;
    }

    // Il programma che si compila, finche' il compilatore lavora.
    static std::string &in_compilazione()
    {
        static std::string s;
        return s;
    }

    // Un Ctrl+C durante la compilazione non lascia un programma scritto a meta'.
    static void interrotta_dall_utente()
    {
        std::fflush(stdout);
        if (!in_compilazione().empty()) {
            std::remove(in_compilazione().c_str());
            std::fprintf(stderr, "verifica: interrotta (Ctrl+C) mentre compilava il tuo file: non ha provato "
                                 "nulla\n");
        } else {
            std::fprintf(stderr, "verifica: interrotta (Ctrl+C); il programma che provava e' fermo\n");
        }
        std::exit(130);
    }

    bool macchina_;
    bool elenca_;
    bool sonda_;                  // --sonda
    std::vector<Sbaglio> sbagli_; // quelli che --sbagli stampa
    std::string messaggi_;        // del compilatore, l'ultima volta
    std::string collegatore_;     // l'opzione del linker per il file con la sonda, o niente
    bool confinata_;
    typedef std::pair<std::string, std::string> Fermato; // il programma, il caso in cui si e' fermato
    std::vector<Fermato> fermati_;
    std::string primo_; // il rapporto del primo controllo non superato
    int falliti_;
    int fatti_;
};

// Toglie dall'uscita le righe della sonda, e restituisce le chiamate annotate, "main
// Ordina" per main che chiama Ordina: resta cio' che ha stampato il programma.
inline std::vector<std::string> separa(std::string *uscita)
{
    std::vector<std::string> c;
    const std::string inizio = "\n" VERIFICA_INIZIO + segno() + " ";
    size_t p;
    while ((p = uscita->find(inizio)) != std::string::npos) {
        size_t fine = uscita->find('\n', p + 1);
        std::string riga = uscita->substr(
            p + inizio.size(), fine == std::string::npos ? std::string::npos : fine - p - inizio.size());
        const std::string annotazione = VERIFICA_CHIAMATA " ";
        if (riga.compare(0, annotazione.size(), annotazione) == 0)
            c.push_back(riga.substr(annotazione.size()));
        uscita->erase(p, fine == std::string::npos ? std::string::npos : fine + 1 - p);
    }
    return c;
}

// Se fra le chiamate annotate c'e' "chiamante chiamata".
inline bool chiama(const std::vector<std::string> &annotate, const std::string &chiamante,
                   const std::string &chiamata)
{
    std::string cercata = chiamante;
    cercata += ' ';
    cercata += chiamata;
    for (size_t i = 0; i < annotate.size(); i++)
        if (annotate[i] == cercata)
            return true;
    return false;
}

// La riga del risultato, dove che sia nell'uscita: l'ultima che finisce con atteso
// (dopo uno spazio, o tutta), o se non c'e' l'ultima che contiene indizio, o l'ultima.
// true se e' quella attesa.
inline bool riga_del_risultato(const std::string &uscita, const std::string &atteso,
                               const std::string &indizio, std::string *riga)
{
    std::vector<std::string> r = righe(uscita);
    for (size_t i = r.size(); i-- > 0;) {
        const std::string &s = r[i];
        if (s.size() >= atteso.size() && s.compare(s.size() - atteso.size(), atteso.size(), atteso) == 0 &&
            (s.size() == atteso.size() || s[s.size() - atteso.size() - 1] == ' ')) {
            *riga = s;
            return true;
        }
    }
    *riga = r.empty() ? "" : r[r.size() - 1];
    for (size_t i = r.size(); i-- > 0;)
        if (!indizio.empty() && r[i].find(indizio) != std::string::npos) {
            *riga = r[i];
            break;
        }
    return false;
}

} // namespace verifica

#endif
