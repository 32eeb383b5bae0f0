// verifica.h: cio' che i controlli degli esercizi hanno in comune. Ogni verifica.cpp
// lo include, e si compila con una riga sola: g++ -o verifica verifica.cpp
//
// Una verifica compila il file dello studente con il compilatore VERIFICA_GXX, lo
// avvia su una tabella di input, e stampa una riga per controllo: superato o no, e
// per un controllo non superato l'input, l'atteso, cio' che e' venuto e un
// suggerimento. Con --macchina stampa invece
// ESITO<TAB>NOME<TAB>DETTAGLIO<TAB>INPUT<TAB>ATTESO<TAB>OTTENUTO<TAB>SBAGLIO, per la
// correzione della classe (SBAGLIO: quale sbaglio nomina il suggerimento, da --sbagli); con --esegui-con
// PREFISSO avvia ogni programma dello studente con le parole del prefisso davanti, e il prefisso mette i
// limiti (STATO_TEMPO per il tempo, STATO_OUTPUT per l'output, STATO_DISCO per i file che scrive). Ogni
// corsa ha comunque i suoi limiti (esegui.h), e l'output resta in memoria; i file della verifica stanno in
// verifica-lavoro/.
//
// C++98, la libreria standard e le chiamate del sistema: si compila con il compilatore
// del laboratorio, senza opzioni.

#ifndef VERIFICA_H
#define VERIFICA_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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
// Con --esegui-con i limiti li mette il prefisso: questi restano solo se non lo fa.
const int SECONDI_PREFISSO = 60;
const unsigned long BYTE_PREFISSO = 4 * BYTE_CASO;
// La compilazione: un #include "/dev/zero" finisce come un errore, non con la memoria
// della macchina, e uno che aspetta senza fine ("/proc/self/fd/1") presto, come un
// errore: il file di uno studente si compila in pochi secondi.
const int SECONDI_COMPILAZIONE = 20;
const unsigned long MEMORIA_COMPILAZIONE = 1024UL << 20;
// Gli stati con cui il prefisso di --esegui-con dice che un suo limite e' scattato,
// come timeout(1) per il tempo (tools/controlla/verifiche.sh li legge qui).
const int STATO_TEMPO = 124;
const int STATO_OUTPUT = 125;
// Il programma fermato al limite della memoria: un arresto che lo dice.
const int STATO_MEMORIA = 123;
// Il programma fermato al limite del disco: come per l'output, con le sue parole.
const int STATO_DISCO = 122;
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
// errore e' in main o nella routine.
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
// di --macchina), e che cosa ha fatto lo studente, detto per l'insegnante (--sbagli).
struct Sbaglio {
    const char *id;
    const char *descrizione;
};

// Gli sbagli che ogni esercizio con un programma da compilare puo' nominare.
const Sbaglio SBAGLI_DEL_PROGRAMMA[] = {
    {"senza-compilatore", "la verifica non trova il compilatore g++"},
    {"prototipo-diverso", "il prototipo e la definizione hanno intestazioni diverse (undefined reference)"},
    {"resto-fra-float", "il resto % fra float: i tipi int dell'esercizio cambiati"},
    {"return-nella-procedura", "un return con un valore in una procedura void"},
    {"senza-prototipo", "un nome usato prima di essere dichiarato, senza il prototipo"},
    {"e-commerciale-sul-puntatore", "&a dato a un altro sottoprogramma, dove a e' gia' un indirizzo"},
    {"senza-e-commerciale", "nella chiamata di main una variabile senza & dove serve il suo indirizzo"},
    {"valore-al-posto-dell-indirizzo", "*a dato a un altro sottoprogramma che vuole l'indirizzo"},
    {"senza-asterisco", "nel sottoprogramma il puntatore usato senza * al posto della variabile"},
    {"altro-errore", "un altro errore di compilazione (spesso un ; o una } che manca)"},
    {"non-finisce", "il programma non finisce (un ciclo senza fine, o aspetta un input)"},
    {"stampa-senza-fine", "il programma stampa senza fine"},
    {"scrive-su-disco", "il programma scrive troppi file nella sua cartella"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)"},
    {"nome-diverso", "il sottoprogramma non c'e' con il nome dell'esercizio"},
    {"intestazione-diversa", "il sottoprogramma ha un'intestazione diversa da quella del prototipo"},
    {"termina-il-programma", "il sottoprogramma termina il programma invece di tornare al chiamante"},
};

// Che cosa guardare, per il primo errore del compilatore: gli errori della lezione
// hanno la loro sezione del README. *sbaglio e' quale sbaglio nomina.
inline std::string che_cosa_guardare(const std::string &errore, const std::string &messaggi,
                                     const std::string &sorgente, long riga, std::string *sbaglio)
{
    const std::string &e = errore;
    *sbaglio = "altro-errore";
    if (e.find("il compilatore ") == 0)
        return *sbaglio = "senza-compilatore",
               "la verifica compila il tuo file con g++: deve esserci, nel PATH (su Windows la cartella bin di "
               "MinGW, quella che Code::Blocks usa)";
    if (e.find("undefined reference") != std::string::npos)
        return *sbaglio = "prototipo-diverso",
               "il prototipo in cima e la definizione della routine devono avere la stessa intestazione "
               "(stessi tipi dei parametri, con gli stessi *): il linker cerca quella del prototipo";
    if (e.find("operator%") != std::string::npos ||
        (e.find("invalid operands") != std::string::npos && e.find("float") != std::string::npos))
        return *sbaglio = "resto-fra-float",
               "il resto % c'e' solo fra interi: i parametri e le variabili dell'esercizio sono int, non float";
    if (e.find("return-statement with a value") != std::string::npos ||
        e.find("should not return a value") != std::string::npos)
        return *sbaglio = "return-nella-procedura",
               "una procedura (void) non restituisce niente: consegna il risultato scrivendo nel parametro, "
               "*perimetro = ...; il return con un valore e' delle funzioni";
    if (e.find("not declared") != std::string::npos || e.find("undeclared") != std::string::npos)
        return *sbaglio = "senza-prototipo",
               "un nome usato prima di essere dichiarato: c'e' il prototipo in cima al file, scritto "
               "proprio come la definizione? Vedi \"Senza il prototipo della procedura\" in Prova a sbagliare";
    bool puntatore = e.find("*'") != std::string::npos || e.find("* '") != std::string::npos ||
                     e.find("*\xe2\x80\x99") != std::string::npos || e.find("pointer") != std::string::npos ||
                     e.find("no matching function") != std::string::npos;
    if (puntatore) {
        std::string f = funzione_della_riga(sorgente, riga);
        if (messaggi.find("**") != std::string::npos && f.find("main") == std::string::npos)
            return *sbaglio = "e-commerciale-sul-puntatore",
                   "nella routine il parametro e' gia' un indirizzo: a un'altra routine che vuole l'indirizzo si "
                   "passa cosi' com'e' (a, non &a)";
        if (f.find("main") != std::string::npos)
            return *sbaglio = "senza-e-commerciale",
                   "nella chiamata, dove la routine vuole un indirizzo, si passa &variabile: vedi \"Senza `&` "
                   "nella chiamata\" in Prova a sbagliare";
        // Un valore (*a) passato dove un'altra routine vuole l'indirizzo.
        if (messaggi.find("initializing argument") != std::string::npos ||
            messaggi.find("for 1st argument") != std::string::npos ||
            messaggi.find("for 2nd argument") != std::string::npos)
            return *sbaglio = "valore-al-posto-dell-indirizzo",
                   "la routine chiamata qui vuole un indirizzo, e *a e' il valore: nella routine il parametro a e' "
                   "gia' l'indirizzo, e si passa cosi' com'e', senza * (Scambia(a, b))";
        return *sbaglio = "senza-asterisco",
               "nella routine il parametro e' un puntatore: la variabile a cui punta e' *nome. Vedi \"Senza `*` "
               "nella procedura\" in Prova a sbagliare";
    }
    return "leggi la riga indicata (file:riga:colonna) e quella prima: spesso manca un ; o una }";
}

// Il segno delle righe della sonda: cambia da una verifica all'altra e il programma lo
// riceve nell'ambiente (VERIFICA_SEGNO), cosi' cio' che lo studente stampa non lo imita.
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

// Il programma della verifica: il file dello studente (con le sue righe, per i messaggi
// del compilatore) con il suo main rinominato, poi la sonda dell'esercizio, che
// include i suoi casi e la parte comune (sonda.h, che dice che cosa fa). Il programma
// sta in verifica-lavoro/ e la sonda si trova con -iquote ., nella cartella
// dell'esercizio: i messaggi sui file della sonda cominciano con ./ (della_sonda).
inline std::string sonda(const std::string &file_studente, const std::string &testo_studente)
{
    return "#define main verifica_main_dello_studente\n#line 1 \"" + file_studente + "\"\n" + testo_studente +
           "\n#line 1 \"" + LAVORO + "/programma.cpp\"\n#undef main\n#include \"" + FILE_SONDA + "\"\n";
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

// Una chiamata della routine nella sonda: la sonda scrive "@@SEGNO prima" prima di
// chiamarla e "@@SEGNO dopo v1 v2..." dopo; cio' che sta fra le due l'ha stampato la
// routine.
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

// Il valore della riga "@@SEGNO firma N" della sonda (o "firma-NOME N", per una di
// piu' routine), o -1.
inline int firma(const std::string &uscita, const std::string &nome = "")
{
    std::string riga =
        VERIFICA_INIZIO + segno() + " " VERIFICA_FIRMA + (nome.empty() ? "" : "-" + nome) + " ";
    size_t p = uscita.find(riga);
    return p == std::string::npos ? -1 : std::atoi(uscita.c_str() + p + riga.size());
}

// Le intestazioni di una routine che la sonda distingue (verifica_firma): 0 la giusta,
// 1 e 2 due sbagliate con il loro suggerimento, ogni altro numero le altre. Per 1, 2 e le
// altre, come si dice cio' che e' venuto e il perche': uno 0 e' quello delle altre.
struct Intestazione {
    const char *attesa;      // "void Scambia(float *a, float *b)"
    const char *nome;        // "la procedura deve chiamarsi proprio Scambia": se la sonda non si compila
    const char *ottenuta[3]; // l'ultima e' "un'altra intestazione", se 0
    const char *perche[3];
    const char *sbaglio[3]; // quale sbaglio nomina ogni perche'; l'ultimo e' "intestazione-diversa", se 0
};

// Il perche' di un caso della sonda senza i valori di dopo la chiamata.
const char *const SENZA_RISULTATI = "la sonda non ha letto i risultati: la procedura termina il programma?";

// Il perche' di un controllo non provato perche' l'intestazione non e' quella giusta.
const char *const PRIMA_L_INTESTAZIONE = "prima l'intestazione (vedi sopra)";

class Controlli {
  public:
    // I file dello studente, relativi alla cartella dell'esercizio: li stampa --file. Gli
    // sbagli che i suggerimenti dell'esercizio nominano, e se l'esercizio compila un
    // programma (allora nomina anche quelli di SBAGLI_DEL_PROGRAMMA): li stampa --sbagli.
    template <size_t N>
    Controlli(int argc, const char *const argv[], const std::vector<std::string> &file_studente,
              const Sbaglio (&sbagli)[N], bool compila_un_programma)
        : macchina_(false), elenca_(false), con_prefisso_(false), falliti_(0), fatti_(0)
    {
        sbagli_.assign(sbagli, sbagli + N);
        if (compila_un_programma)
            sbagli_.insert(sbagli_.end(), SBAGLI_DEL_PROGRAMMA,
                           SBAGLI_DEL_PROGRAMMA +
                               sizeof SBAGLI_DEL_PROGRAMMA / sizeof SBAGLI_DEL_PROGRAMMA[0]);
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
            } else if (a == "--esegui-con" && i + 1 < argc) {
                con_prefisso_ = true;
                if (!parole(argv[++i], &prefisso_)) {
                    std::fprintf(stderr, "verifica: --esegui-con: una virgoletta non e' chiusa in %s\n",
                                 argv[i]);
                    std::exit(1);
                }
            } else {
                std::fprintf(stderr,
                             "verifica: opzione sconosciuta: %s (uso: verifica [--file] [--controlli] "
                             "[--sbagli] [--macchina] [--esegui-con PREFISSO])\n",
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
        if (!macchina_ && !elenca_)
            std::printf("Verifica di %s\n\n", file_studente.empty() ? "" : file_studente[0].c_str());
    }

    bool macchina() const
    {
        return macchina_;
    }

    // Compila i sorgenti nell'eseguibile (nomi nel lavoro o dell'esercizio). Se non si
    // compila restituisce false, con la prima riga d'errore e la riga del sorgente.
    bool compila(const std::string &sorgente, const std::string &eseguibile, const std::string &opzioni,
                 std::string *errore, long *riga_errore)
    {
        std::remove((eseguibile + ESTENSIONE).c_str());
        esegui::Comando c(SECONDI_COMPILAZIONE, BYTE_CASO);
        c.argomenti.push_back(VERIFICA_GXX);
        parole(opzioni, &c.argomenti);
        c.argomenti.push_back("-o");
        c.argomenti.push_back(eseguibile);
        c.argomenti.push_back(sorgente);
        // I messaggi in inglese, come li cita il README e come li riconosce
        // che_cosa_guardare, anche con una lingua del sistema italiana.
        c.ambiente.push_back("LC_ALL=C");
        c.memoria = MEMORIA_COMPILAZIONE;
        esegui::Esito e = avvia(c);
        std::string &testo = messaggi_;
        testo = e.uscita + e.errori;
        std::FILE *f = std::fopen((eseguibile + ESTENSIONE).c_str(), "rb");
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
        for (size_t i = 0; i < fermati_.size(); i++) {
            if (fermati_[i].first == eseguibile) {
                c.fine = Corsa::NON_PROVATA;
                c.caso = fermati_[i].second;
                return c;
            }
        }
        if (!con_prefisso_) {
            std::FILE *dove = macchina_ ? stderr : stdout;
            std::fprintf(dove, "  ... provo %s\n", caso.c_str());
            std::fflush(dove);
        }
        esegui::Comando k(con_prefisso_ ? SECONDI_PREFISSO : SECONDI_CASO,
                          con_prefisso_ ? BYTE_PREFISSO : BYTE_CASO);
        k.argomenti = prefisso_;
        k.argomenti.push_back(eseguibile);
        k.ingresso = nel_lavoro("ingresso.txt");
        scrivi_file(k.ingresso, ingresso);
        k.memoria = con_prefisso_ ? 0 : MEMORIA_CASO;
        k.seguito = !con_prefisso_; // il prefisso lo segue da se'
        k.file = BYTE_CASO;
        esegui::Esito e = avvia(k);
        // Su Windows il programma scrive \r\n in fondo a ogni riga: qui conta \n.
        for (size_t i = 0; i < e.uscita.size(); i++)
            if (e.uscita[i] != '\r' || i + 1 == e.uscita.size() || e.uscita[i + 1] != '\n')
                c.uscita += e.uscita[i];
        c.stato = e.stato;
        c.fine = Corsa::FINITA;
        if (e.fine == esegui::Esito::TEMPO || (con_prefisso_ && e.stato == STATO_TEMPO))
            c.fine = Corsa::TEMPO;
        else if (e.fine == esegui::Esito::OUTPUT || (con_prefisso_ && e.stato == STATO_OUTPUT))
            c.fine = Corsa::OUTPUT;
        else if (con_prefisso_ && e.stato == STATO_DISCO)
            c.fine = Corsa::DISCO;
        else if (e.stato != 0 &&
                 e.stato != 1) // 1: il programma ha rifiutato l'input, come la soluzione della guida
            c.fine = Corsa::ARRESTO;
        if (c.fine == Corsa::TEMPO || c.fine == Corsa::OUTPUT || c.fine == Corsa::DISCO)
            fermati_.push_back(std::make_pair(eseguibile, caso));
        return c;
    }

    void ok(const char *nome, const std::string &titolo)
    {
        fatti_++;
        if (macchina_)
            std::printf("ok\t%s\t\t\t\t\t\n", nome);
        else
            std::printf("[ok] %s\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Un controllo non superato: l'input, che cosa si aspettava, che cosa e' venuto, il
    // suggerimento (il dettaglio di --macchina) e lo sbaglio che nomina.
    void no(const char *nome, const std::string &titolo, const std::string &input, const std::string &atteso,
            const std::string &ottenuto, const std::string &suggerimento, const std::string &sbaglio)
    {
        riferisci("no", nome, titolo, input, atteso, ottenuto, suggerimento, suggerimento, sbaglio);
    }

    // Una corsa che non e' finita da se': tempo, output, disco o arresto, o non provata. true
    // se lo era. Il limite che e' scattato si dice con il caso che si provava.
    bool interrotta(const Corsa &c, const char *nome, const std::string &titolo, const std::string &input,
                    const std::string &suggerimento_arresto, const std::string &sbaglio_arresto = "si-ferma")
    {
        if (c.fine == Corsa::FINITA)
            return false;
        if (c.fine == Corsa::NON_PROVATA) {
            non_provato(nome, titolo, "il programma si era gia' fermato, provando " + c.caso);
        } else if (c.fine == Corsa::TEMPO) {
            std::string fermato = con_prefisso_ ? std::string("fermato al limite di tempo")
                                                : "fermato dopo " + numero(SECONDI_CASO) + " s";
            std::string detto = "il programma non finisce: " + fermato + ", provando " + c.caso;
            riferisci("tempo", nome, titolo, input, "che il programma finisca", fermato,
                      detto + ". Un ciclo senza fine, o aspetta un input che non arriva?", detto,
                      "non-finisce");
        } else if (c.fine == Corsa::OUTPUT) {
            std::string fermato =
                con_prefisso_ ? std::string("fermato al limite dell'output")
                              : "fermato dopo " + numero(static_cast<long>(BYTE_CASO / 1000000)) + " MB";
            std::string detto = "il programma stampa senza fine: " + fermato + ", provando " + c.caso;
            riferisci("output", nome, titolo, input, "poche righe", fermato,
                      detto + ". Un ciclo che non si ferma?", detto, "stampa-senza-fine");
        } else if (c.fine == Corsa::DISCO) {
            // Lo misura solo il prefisso: e' il disco di chi corregge.
            std::string fermato = "fermato al limite del disco";
            std::string detto = "il programma scrive troppo su disco: " + fermato + ", provando " + c.caso;
            riferisci("output", nome, titolo, input, "che non riempia il disco", fermato,
                      detto + ". Crea o scrive file che non servono?", detto, "scrive-su-disco");
        } else {
            std::string come = con_prefisso_ && c.stato == STATO_MEMORIA ? "al limite della memoria"
                                                                         : "stato " + numero(c.stato);
#ifndef _WIN32
            if (c.stato > 128 && c.stato < 160)
                come =
                    "il segnale " + numero(c.stato - 128) + (c.stato == 136 ? " (divisione per zero)" : "");
#endif
            riferisci("arresto", nome, titolo, input, "che il programma finisca con stato 0",
                      "il programma si e' fermato: " + come, suggerimento_arresto,
                      "il programma si e' fermato (" + come + "): " + suggerimento_arresto, sbaglio_arresto);
        }
        return true;
    }

    // Il file non si compila: ogni controllo che ne ha bisogno lo dice.
    void non_compilato(const char *nome, const std::string &titolo, const std::string &errore)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("compilazione\t%s\t%s\t\t\t\t\n", nome, una_riga(errore).c_str());
        else
            std::printf("[--] %s: non provato, il programma non si compila\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Compila una volta il file dello studente, con la sonda dell'esercizio, in
    // verifica-lavoro/programma, e riferisce il controllo "compila", con i primi avvisi
    // del compilatore sul file. Se il file non si compila, ognuno dei controlli (nomi e
    // titoli, tanti quanti) lo dice, e restituisce false. Se non si compila solo la
    // sonda (una routine con un altro nome), *errore_sonda e' il suo primo errore e il
    // programma e' il file da solo: il dialogo si prova lo stesso.
    template <size_t N>
    bool prepara(const std::string &file, const char *const (&nomi)[N], const char *const (&titoli)[N],
                 std::string *errore_sonda)
    {
        return prepara(file, nomi, titoli, static_cast<int>(N), errore_sonda);
    }

    // La sonda, cioe' il programma con VERIFICA_SONDA=1: chiama le routine da se'.
    Corsa esegui_sonda(const std::string &caso)
    {
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "1");
        Corsa c = esegui(nel_lavoro("programma"), "", caso);
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "0");
        return c;
    }

    // Se il compilatore ha dato avvisi sul file dello studente.
    bool con_avvisi() const
    {
        return !avvisi_.empty();
    }

  private:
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

    bool prepara(const std::string &file, const char *const *nomi, const char *const *titoli, int n,
                 std::string *errore_sonda)
    {
        std::vector<std::string> tutti(1, "compila"), detti(1, file + " si compila");
        tutti.insert(tutti.end(), nomi, nomi + n);
        detti.insert(detti.end(), titoli, titoli + n);
        elenca(tutti, detti);
        std::string errore, testo;
        long riga = 0;
        metti_ambiente(VERIFICA_AMBIENTE_SEGNO, segno());
        metti_ambiente(VERIFICA_AMBIENTE_SONDA, "0");
        errore_sonda->clear();
        leggi_file(file, &testo);
        std::FILE *f = std::fopen(FILE_SONDA, "rb");
        if (f == 0) {
            std::fprintf(stderr,
                         "verifica: qui non c'e' %s: la sonda dell'esercizio sta accanto alla verifica\n",
                         FILE_SONDA);
            std::exit(1);
        }
        std::fclose(f);
        scrivi_file(nel_lavoro("programma.cpp"), sonda(file, testo));
        const std::string opzioni = AVVISI;
        // Le annotazioni vogliono la gestione delle eccezioni di libgcc e libstdc++: su
        // Windows vanno dentro il programma, che non trova le loro DLL. -iquote: un
        // #include "..." del file si cerca accanto al file, non nel lavoro.
#ifdef _WIN32
        const std::string annota = " -iquote . -finstrument-functions -static";
#else
        const std::string annota = " -iquote . -finstrument-functions";
#endif
        bool fatto =
            compila(nel_lavoro("programma.cpp"), nel_lavoro("programma"), opzioni + annota, &errore, &riga);
        // Un primo errore fuori dal file (nella sonda, o in un'intestazione che la sonda
        // include dopo un file con una } in meno): il file da solo si compila? Se no, il
        // suo errore e' quello da dire; se si', la sonda non trova la routine.
        if (!fatto && errore.compare(0, file.size() + 1, file + ":") != 0 &&
            errore.find("il compilatore ") != 0 && errore.find("undefined reference") == std::string::npos) {
            *errore_sonda = errore;
            fatto = compila(file, nel_lavoro("programma"), opzioni, &errore, &riga);
        }
        if (!fatto) {
            fatti_++;
            falliti_++;
            std::string sbaglio,
                guarda = che_cosa_guardare(errore, del_file(messaggi_, file), file, riga, &sbaglio);
            if (macchina_)
                std::printf("compilazione\tcompila\t%s\t\t\t\t%s\n", una_riga(errore).c_str(),
                            sbaglio.c_str());
            else
                stampa_primo(std::string("[NO] ") + file + " si compila\n     errore:       " + errore +
                             "\n     guarda:       " + guarda + "\n");
            for (int i = 0; i < n; i++)
                non_compilato(nomi[i], titoli[i], errore);
            return false;
        }
        ok("compila", file + " si compila");
        // Gli avvisi sul file, come li scrive il compilatore (file:riga:colonna).
        std::vector<std::string> r = righe(messaggi_);
        avvisi_.clear();
        for (size_t i = 0; i < r.size(); i++)
            if (r[i].find(file + ":") == 0 && r[i].find(": warning: ") != std::string::npos)
                avvisi_.push_back(r[i]);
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

  public:
    // Il controllo dell'intestazione (nome, titolo), dal numero della sonda (firma()):
    // true se e' la giusta. Se no, il controllo che la chiama (dopo) non si prova.
    bool intestazione(int n, const Intestazione &i, const char *nome, const std::string &titolo,
                      const char *nome_dopo, const std::string &titolo_dopo)
    {
        if (n == 0) {
            ok(nome, titolo);
            return true;
        }
        int k = n == 1 || n == 2 ? n - 1 : 2;
        if (i.perche[k] == 0)
            k = 2;
        const char *ottenuta = i.ottenuta[k] != 0 ? i.ottenuta[k] : i.ottenuta[2];
        no(nome, titolo, "", i.attesa, ottenuta != 0 ? ottenuta : "un'altra intestazione", i.perche[k],
           i.sbaglio[k] != 0 ? i.sbaglio[k] : "intestazione-diversa");
        non_provato(nome_dopo, titolo_dopo, PRIMA_L_INTESTAZIONE);
        return false;
    }

    // La sonda di una procedura chiamata da sola: la corsa (in *c), poi il controllo
    // dell'intestazione (nome, titolo). true se la sonda e' finita e l'intestazione e'
    // la giusta; se no il controllo dopo non si prova.
    bool sonda_della_procedura(const std::string &procedura, const std::string &suggerimento_arresto,
                               const Intestazione &i, const char *nome, const std::string &titolo,
                               const char *nome_dopo, const std::string &titolo_dopo, Corsa *c)
    {
        *c = esegui_sonda("la procedura " + procedura + ", chiamata da sola");
        if (interrotta(*c, nome, titolo, procedura + " chiamata da sola", suggerimento_arresto)) {
            non_provato(nome_dopo, titolo_dopo, "la procedura si e' fermata (vedi sopra)");
            return false;
        }
        return intestazione(firma(c->uscita), i, nome, titolo, nome_dopo, titolo_dopo);
    }

    // La sonda non si compila (errore, il suo primo errore): la routine non c'e' con quel
    // nome. Il controllo dell'intestazione lo dice, e quello che la chiama non si prova.
    void senza_sonda(const std::string &errore, const Intestazione &i, const char *nome,
                     const std::string &titolo, const char *nome_dopo, const std::string &titolo_dopo)
    {
        no(nome, titolo, "", i.attesa, errore, i.nome, "nome-diverso");
        non_provato(nome_dopo, titolo_dopo, PRIMA_L_INTESTAZIONE);
    }

    // Con --controlli stampa i controlli, NOME<TAB>TITOLO, uno per riga, ed esce senza
    // provare nulla: chi corregge una classe ne fa la legenda della tabella.
    void elenca(const std::vector<std::string> &nomi, const std::vector<std::string> &titoli) const
    {
        if (!elenca_)
            return;
        for (size_t i = 0; i < nomi.size() && i < titoli.size(); i++)
            std::printf("%s\t%s\n", nomi[i].c_str(), una_riga(titoli[i]).c_str());
        std::exit(0);
    }

    // Un controllo che non si e' potuto fare, per esempio perche' il programma si e' gia'
    // fermato a un limite: conta come fatto e non superato.
    void non_provato(const char *nome, const std::string &titolo, const std::string &perche)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("nonprovato\t%s\t%s\t\t\t\t\n", nome, una_riga(perche).c_str());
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

    void riferisci(const char *esito, const char *nome, const std::string &titolo, const std::string &input,
                   const std::string &atteso, const std::string &ottenuto, const std::string &suggerimento,
                   const std::string &dettaglio, const std::string &sbaglio)
    {
        fatti_++;
        falliti_++;
        if (macchina_) {
            std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", esito, nome, una_riga(dettaglio).c_str(),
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
    // 127 puo' essere l'uscita del programma, e il prefisso riprova da se' i suoi avvii.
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

    static void interrotta_dall_utente()
    {
        std::fflush(stdout);
        std::fprintf(stderr, "verifica: interrotta (Ctrl+C); il programma che provava e' fermo\n");
        std::exit(130);
    }

    bool macchina_;
    bool elenca_;
    std::vector<Sbaglio> sbagli_; // quelli che --sbagli stampa
    std::string messaggi_;        // del compilatore, l'ultima volta
    bool con_prefisso_;
    std::vector<std::string> prefisso_;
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
