// verifica.h: cio' che i controlli degli esercizi hanno in comune. Ogni verifica.cpp
// lo include, e si compila con una riga sola: g++ -o verifica verifica.cpp
//
// Una verifica compila il file dello studente con il compilatore VERIFICA_GXX, lo
// avvia su una tabella di input, e stampa una riga per controllo: superato o no, e
// per un controllo non superato l'input, l'atteso, cio' che e' venuto e un
// suggerimento. Con --macchina stampa invece ESITO<TAB>NOME<TAB>DETTAGLIO, per la
// correzione della classe; con --esegui-con PREFISSO avvia ogni programma dello
// studente come "PREFISSO programma", e il prefisso mette i limiti (124 per il
// tempo, 125 per l'output). I suoi file stanno tutti in verifica-lavoro/.
//
// Solo la libreria standard, C++98: si compila con il compilatore del laboratorio.

#ifndef VERIFICA_H
#define VERIFICA_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// Su Windows std::system passa il comando a cmd.exe, che vuole \ nel percorso del
// programma da avviare; i file, anche per il compilatore, vanno bene con /.
#ifdef _WIN32
const char *const ESTENSIONE = ".exe";
#else
const char *const ESTENSIONE = "";
#endif

const char *const LAVORO = "verifica-lavoro";

inline std::string nel_lavoro(const std::string &nome)
{
    return std::string(LAVORO) + "/" + nome;
}

// Il percorso di un programma come lo vuole la shell del sistema.
inline std::string da_avviare(const std::string &programma)
{
#ifdef _WIN32
    std::string p = programma;
    for (size_t i = 0; i < p.size(); i++)
        if (p[i] == '/')
            p[i] = '\\';
    return p;
#else
    return programma;
#endif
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

// Che cosa guardare, per il primo errore del compilatore: gli errori della lezione
// hanno la loro sezione del README.
inline std::string che_cosa_guardare(const std::string &errore, const std::string &messaggi,
                                     const std::string &sorgente, long riga)
{
    const std::string &e = errore;
    if (e.find("il compilatore ") == 0)
        return "la verifica compila il tuo file con g++: deve esserci, nel PATH (su Windows la cartella bin di "
               "MinGW, quella che Code::Blocks usa)";
    if (e.find("undefined reference") != std::string::npos)
        return "il prototipo in cima e la definizione della routine devono avere la stessa intestazione "
               "(stessi tipi dei parametri, con gli stessi *): il linker cerca quella del prototipo";
    if (e.find("operator%") != std::string::npos ||
        (e.find("invalid operands") != std::string::npos && e.find("float") != std::string::npos))
        return "il resto % c'e' solo fra interi: i parametri e le variabili dell'esercizio sono int, non float";
    if (e.find("not declared") != std::string::npos || e.find("undeclared") != std::string::npos)
        return "un nome usato prima di essere dichiarato: c'e' il prototipo in cima al file, scritto "
               "proprio come la definizione? Vedi \"Senza il prototipo della procedura\" in Prova a sbagliare";
    bool puntatore = e.find("*'") != std::string::npos || e.find("* '") != std::string::npos ||
                     e.find("*\xe2\x80\x99") != std::string::npos || e.find("pointer") != std::string::npos ||
                     e.find("no matching function") != std::string::npos;
    if (puntatore) {
        std::string f = funzione_della_riga(sorgente, riga);
        if (messaggi.find("**") != std::string::npos && f.find("main") == std::string::npos)
            return "nella routine il parametro e' gia' un indirizzo: a un'altra routine che vuole l'indirizzo si "
                   "passa cosi' com'e' (a, non &a)";
        if (f.find("main") != std::string::npos)
            return "nella chiamata, dove la routine vuole un indirizzo, si passa &variabile: vedi \"Senza `&` "
                   "nella chiamata\" in Prova a sbagliare";
        return "nella routine il parametro e' un puntatore: la variabile a cui punta e' *nome. Vedi \"Senza `*` "
               "nella procedura\" in Prova a sbagliare";
    }
    return "leggi la riga indicata (file:riga:colonna) e quella prima: spesso manca un ; o una }";
}

// La sonda: un programma che include il file dello studente, con il suo main
// rinominato, e chiama la routine da se'. Il corpo ha il main della sonda.
inline std::string sonda(const std::string &file_studente, const std::string &corpo)
{
    return "#define main verifica_main_dello_studente\n#include \"../" + file_studente +
           "\"\n#undef main\n#include <cstdio>\n" + corpo;
}

// Com'e' finita una corsa del programma dello studente.
struct Corsa {
    enum Fine { FINITA, TEMPO, OUTPUT, ARRESTO };
    Fine fine;
    int stato;          // lo stato di uscita, se FINITA
    std::string uscita; // cio' che ha scritto su stdout
};

class Controlli {
  public:
    // I file dello studente, relativi alla cartella dell'esercizio: li stampa --file.
    Controlli(int argc, const char *const argv[], const std::vector<std::string> &file_studente)
        : macchina_(false), con_prefisso_(false), falliti_(0), fatti_(0)
    {
        for (int i = 1; i < argc; i++) {
            std::string a = argv[i];
            if (a == "--file") {
                for (size_t j = 0; j < file_studente.size(); j++)
                    std::printf("%s\n", file_studente[j].c_str());
                std::exit(0);
            } else if (a == "--macchina") {
                macchina_ = true;
            } else if (a == "--esegui-con" && i + 1 < argc) {
                prefisso_ = argv[++i];
                con_prefisso_ = true;
            } else {
                std::fprintf(stderr,
                             "verifica: opzione sconosciuta: %s (uso: verifica [--file] [--macchina] "
                             "[--esegui-con PREFISSO])\n",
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
        // La cartella di lavoro: se c'e' gia', mkdir fallisce in silenzio.
        if (!scrivi_file(nel_lavoro("prova.txt"), "")) {
#ifdef _WIN32
            std::system((std::string("mkdir ") + LAVORO + " 2>nul").c_str());
#else
            std::system((std::string("mkdir ") + LAVORO + " 2>/dev/null").c_str());
#endif
            if (!scrivi_file(nel_lavoro("prova.txt"), "")) {
                std::fprintf(stderr, "verifica: non riesco a creare la cartella %s accanto all'esercizio\n",
                             LAVORO);
                std::exit(1);
            }
        }
        std::remove(nel_lavoro("prova.txt").c_str());
        if (!macchina_)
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
        std::string messaggi = nel_lavoro("compilazione.txt");
        std::remove((eseguibile + ESTENSIONE).c_str());
        // I messaggi in inglese, come li cita il README e come li riconosce
        // che_cosa_guardare, anche con una lingua del sistema italiana.
#ifdef _WIN32
        std::string lingua;
#else
        std::string lingua = "LC_ALL=C ";
#endif
        std::string comando = lingua + "\"" + VERIFICA_GXX + "\" " + opzioni + " -o " + eseguibile + " " +
                              sorgente + " > " + messaggi + " 2>&1";
        int s = sistema(comando);
        std::string &testo = messaggi_;
        leggi_file(messaggi, &testo);
        std::FILE *f = std::fopen((eseguibile + ESTENSIONE).c_str(), "rb");
        bool fatto = f != 0;
        if (f != 0)
            std::fclose(f);
        if (s == 0 && fatto)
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
        // 127 da sh, 9009 da cmd.exe: il compilatore non c'e'.
        if (s == 127 || s == 9009)
            *errore = std::string("il compilatore ") + VERIFICA_GXX + " non si avvia" +
                      (r.empty() ? std::string() : " (" + una_riga(r[0]) + ")");
        else if (errore->empty())
            *errore =
                r.empty() ? "il compilatore non ha fatto il programma, e non dice perche'" : una_riga(r[0]);
        return false;
    }

    // Avvia il programma con quell'input. Senza prefisso dice prima quale caso prova:
    // un programma che non finisce si vede.
    Corsa esegui(const std::string &eseguibile, const std::string &ingresso, const std::string &caso)
    {
        if (!con_prefisso_) {
            std::FILE *dove = macchina_ ? stderr : stdout;
            std::fprintf(dove, "  ... provo %s\n", caso.c_str());
            std::fflush(dove);
        }
        std::string in = nel_lavoro("ingresso.txt"), out = nel_lavoro("uscita.txt");
        scrivi_file(in, ingresso);
        std::remove(out.c_str());
        std::string comando = (con_prefisso_ ? prefisso_ + " " : std::string()) + da_avviare(eseguibile) +
                              " < " + in + " > " + out + " 2> " + nel_lavoro("errori.txt");
        int s = sistema(comando);
        Corsa c;
        std::string letto;
        leggi_file(out, &letto);
        // Su Windows il programma scrive \r\n in fondo a ogni riga: qui conta \n.
        for (size_t i = 0; i < letto.size(); i++)
            if (letto[i] != '\r' || i + 1 == letto.size() || letto[i + 1] != '\n')
                c.uscita += letto[i];
        c.stato = s;
        c.fine = Corsa::FINITA;
        if (con_prefisso_ && s == 124)
            c.fine = Corsa::TEMPO;
        else if (con_prefisso_ && s == 125)
            c.fine = Corsa::OUTPUT;
        else if (s != 0 && s != 1) // 1: il programma ha rifiutato l'input, come la soluzione della guida
            c.fine = Corsa::ARRESTO;
        return c;
    }

    void ok(const char *nome, const std::string &titolo)
    {
        fatti_++;
        if (macchina_)
            std::printf("ok\t%s\t\n", nome);
        else
            std::printf("[ok] %s\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Un controllo non superato: l'input, che cosa si aspettava, che cosa e' venuto, e
    // il suggerimento (il dettaglio di --macchina).
    void no(const char *nome, const std::string &titolo, const std::string &input, const std::string &atteso,
            const std::string &ottenuto, const std::string &suggerimento)
    {
        riferisci("no", nome, titolo, input, atteso, ottenuto, suggerimento, suggerimento);
    }

    // Un controllo che non si e' potuto fare, per esempio perche' il programma si e' gia'
    // fermato a un limite: conta come fatto e non superato.
    void non_provato(const char *nome, const std::string &titolo, const std::string &perche)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("nonprovato\t%s\t%s\t\t\t\n", nome, una_riga(perche).c_str());
        else
            std::printf("[--] %s: non provato, %s\n", titolo.c_str(), perche.c_str());
        std::fflush(stdout);
    }

    // Una corsa che non e' finita da se': tempo, output o arresto. true se lo era.
    bool interrotta(const Corsa &c, const char *nome, const std::string &titolo, const std::string &input,
                    const std::string &suggerimento_arresto)
    {
        if (c.fine == Corsa::FINITA)
            return false;
        if (c.fine == Corsa::TEMPO) {
            riferisci("tempo", nome, titolo, input, "che il programma finisca", "non e' finito in tempo",
                      "il programma non finisce: un ciclo senza fine, o aspetta un input che non arriva",
                      "il programma non finisce in tempo");
        } else if (c.fine == Corsa::OUTPUT) {
            riferisci("output", nome, titolo, input, "poche righe", "troppo output",
                      "il programma scrive senza fine: un ciclo che non si ferma?",
                      "il programma scrive troppo");
        } else {
            std::string come = "stato " + numero(c.stato);
#ifndef _WIN32
            if (c.stato > 128 && c.stato < 160)
                come =
                    "il segnale " + numero(c.stato - 128) + (c.stato == 136 ? " (divisione per zero)" : "");
#endif
            riferisci("arresto", nome, titolo, input, "che il programma finisca con stato 0",
                      "il programma si e' fermato: " + come, suggerimento_arresto,
                      "il programma si e' fermato (" + come + "): " + suggerimento_arresto);
        }
        return true;
    }

    // Il file non si compila: ogni controllo che ne ha bisogno lo dice.
    void non_compilato(const char *nome, const std::string &titolo, const std::string &errore)
    {
        fatti_++;
        falliti_++;
        if (macchina_)
            std::printf("compilazione\t%s\t%s\n", nome, una_riga(errore).c_str());
        else
            std::printf("[--] %s: non provato, il programma non si compila\n", titolo.c_str());
        std::fflush(stdout);
    }

    // Compila il file dello studente in verifica-lavoro/programma e la sonda (il suo
    // corpo) in verifica-lavoro/sonda, e riferisce il controllo "compila". Se il file non
    // si compila, ognuno dei controlli (nomi e titoli, tanti quanti) lo dice, e restituisce
    // false. Se non si compila la sonda, *errore_sonda e' il suo primo errore.
    template <size_t N>
    bool prepara(const std::string &file, const std::string &corpo_sonda, const char *const (&nomi)[N],
                 const char *const (&titoli)[N], std::string *errore_sonda)
    {
        return prepara(file, corpo_sonda, nomi, titoli, static_cast<int>(N), errore_sonda);
    }

  private:
    bool prepara(const std::string &file, const std::string &corpo_sonda, const char *const *nomi,
                 const char *const *titoli, int n, std::string *errore_sonda)
    {
        std::string errore;
        long riga = 0;
        if (!compila(file, nel_lavoro("programma"), "-Wall -Wextra", &errore, &riga)) {
            fatti_++;
            falliti_++;
            if (macchina_)
                std::printf("compilazione\tcompila\t%s\n", una_riga(errore).c_str());
            else
                std::printf("[NO] %s si compila\n     errore:       %s\n     guarda:       %s\n",
                            file.c_str(), errore.c_str(),
                            che_cosa_guardare(errore, messaggi_, file, riga).c_str());
            for (int i = 0; i < n; i++)
                non_compilato(nomi[i], titoli[i], errore);
            return false;
        }
        ok("compila", file + " si compila");
        errore_sonda->clear();
        scrivi_file(nel_lavoro("sonda.cpp"), sonda(file, corpo_sonda));
        if (!compila(nel_lavoro("sonda.cpp"), nel_lavoro("sonda"), "", &errore, &riga))
            *errore_sonda = errore;
        return true;
    }

  public:
    // Il riepilogo, e lo stato di uscita: 0 se tutto e' superato.
    int fine() const
    {
        if (!macchina_) {
            if (falliti_ == 0)
                std::printf("\nTutto giusto: %d controlli su %d superati.\n", fatti_, fatti_);
            else
                std::printf(
                    "\n%d controlli su %d superati: leggi i suggerimenti qui sopra, correggi e riprova.\n",
                    fatti_ - falliti_, fatti_);
        }
        return falliti_ == 0 ? 0 : 1;
    }

  private:
    void riferisci(const char *esito, const char *nome, const std::string &titolo, const std::string &input,
                   const std::string &atteso, const std::string &ottenuto, const std::string &suggerimento,
                   const std::string &dettaglio)
    {
        fatti_++;
        falliti_++;
        if (macchina_) {
            std::printf("%s\t%s\t%s\n", esito, nome, una_riga(dettaglio).c_str());
        } else {
            std::printf("[NO] %s\n", titolo.c_str());
            if (!input.empty())
                std::printf("     input:        %s\n", input.c_str());
            if (!atteso.empty())
                std::printf("     atteso:       %s\n", atteso.c_str());
            if (!ottenuto.empty())
                std::printf("     ottenuto:     %s\n", ottenuto.c_str());
            std::printf("     suggerimento: %s\n", suggerimento.c_str());
        }
        std::fflush(stdout);
    }

    // Lo stato di uscita del comando. cmd.exe toglie la prima e l'ultima virgoletta di
    // una riga che ne ha piu' di due: un paio in piu' intorno le lascia al comando.
    // Un comando che non parte (-1 da std::system, 127 da sh, 9009 da cmd.exe) puo' essere
    // un sistema senza processi liberi per un momento, come una classe corretta tutta
    // insieme, o wine, che a volte non avvia un processo: si riprova due volte, perche'
    // non sembri uno sbaglio dello studente.
    static int sistema(const std::string &comando)
    {
        int s = 0;
        for (int volta = 0; volta < 3; volta++) {
            s = avvia(comando);
            if (s != -1 && s != 127 && s != 9009)
                break;
        }
        return s;
    }

    static int avvia(const std::string &comando)
    {
        std::fflush(stdout);
#ifdef _WIN32
        return std::system(("\"" + comando + "\"").c_str());
#else
        int s = std::system(comando.c_str());
        if (s == -1)
            return 127;
        if ((s & 0x7f) != 0) // morto per un segnale, senza la shell di mezzo
            return 128 + (s & 0x7f);
        return (s >> 8) & 0xff;
#endif
    }

    bool macchina_;
    std::string messaggi_; // del compilatore, l'ultima volta
    bool con_prefisso_;
    std::string prefisso_;
    int falliti_;
    int fatti_;
};

// Una chiamata della routine nella sonda: la sonda scrive "@@prima" prima di
// chiamarla e "@@dopo v1 v2..." dopo; cio' che sta fra le due l'ha stampato la routine.
struct Chiamata {
    std::string stampato;
    std::vector<std::string> valori;
};

inline std::vector<Chiamata> chiamate(const std::string &uscita)
{
    std::vector<Chiamata> c;
    size_t p = 0;
    const std::string prima = "@@prima\n", dopo = "@@dopo";
    while ((p = uscita.find(prima, p)) != std::string::npos) {
        size_t d = uscita.find(dopo, p);
        if (d == std::string::npos)
            break;
        Chiamata k;
        k.stampato = uscita.substr(p + prima.size(), d - p - prima.size());
        if (!k.stampato.empty() && k.stampato[k.stampato.size() - 1] == '\n')
            k.stampato.erase(k.stampato.size() - 1);
        size_t fine = uscita.find('\n', d);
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
        p = d;
    }
    return c;
}

// Il valore della riga "@@firma N" della sonda (o "@@firma-NOME N", per una di piu'
// routine), o -1.
inline int firma(const std::string &uscita, const std::string &nome = "")
{
    std::string riga = "@@firma" + (nome.empty() ? "" : "-" + nome) + " ";
    size_t p = uscita.find(riga);
    return p == std::string::npos ? -1 : std::atoi(uscita.c_str() + p + riga.size());
}

} // namespace verifica

#endif
