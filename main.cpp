// quoziente: il quoziente di due numeri calcolato due volte, da una procedura
// che lo scrive nella variabile di cui riceve l'indirizzo e da una funzione che
// lo restituisce come proprio valore.
//
// I testi e i commenti scrivono e' per la e accentata: la console di Windows e
// molti editor mostrano male le lettere accentate, e questo file si copia ovunque.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void QuozienteP(float a, float b, float *q);
float QuozienteF(float a, float b);

static void leggi(float *valore, const char *nome);
static void svuota_stdout();
static void termina(const char *prima, const char *parola, const char *dopo);

int main(int argc, char *argv[])
{
    (void)argc; // main non usa gli argomenti della riga di comando: cosi' -Wextra non ne avvisa
    (void)argv;

    float x;    // il dividendo
    float y;    // il divisore, che dopo il ciclo non e' nullo
    float quoz; // il quoziente: prima della procedura, poi della funzione

    // leggi riceve l'indirizzo di x per scriverci il numero letto, come
    // QuozienteP riceve quello di quoz.
    std::printf("Inserisci il DIVIDENDO: ");
    leggi(&x, "DIVIDENDO");
    do {
        std::printf("Inserisci il DIVISORE (non nullo): ");
        leggi(&y, "DIVISORE");
    } while (y == 0.0f);

    // Si stampa prima che QuozienteF riscriva quoz; il cast mostra la conversione in double, senza perdite.
    QuozienteP(x, y, &quoz);
    std::printf("Il quoziente calcolato con la PROCEDURA QuozienteP() e': %.2f\n", static_cast<double>(quoz));

    quoz = QuozienteF(x, y);
    std::printf("Il quoziente calcolato con la FUNZIONE QuozienteF() e': %.2f\n", static_cast<double>(quoz));

    svuota_stdout(); // i risultati partono qui: se stdout non si puo' scrivere, lo si dice
    return 0;
}

// Procedura: non restituisce nulla; scrive il quoziente nella variabile
// del chiamante il cui indirizzo e' in q.
void QuozienteP(float a, float b, float *q)
{
    *q = a / b;
}

// Funzione: restituisce il quoziente come proprio valore.
float QuozienteF(float a, float b)
{
    float q = a / b;
    return q;
}

// Da qui in poi i controlli dell'input e dell'output, che non fanno parte della lezione.

// Legge un numero con "%f" in *valore, oppure termina con un messaggio: senza
// questo controllo si calcolerebbe con valori mai letti. Anche scanf riceve
// l'indirizzo in cui scrivere.
static void leggi(float *valore, const char *nome)
{
    svuota_stdout(); // il prompt si vede prima che il programma aspetti, anche su una pipe

    errno = 0; // dopo scanf, errno e' la causa di un errore di lettura, se la libreria C la indica
    int letti = std::scanf("%f", valore);
    // Una virgola subito dopo il numero e' un decimale all'italiana ("3,5"): "%f"
    // si e' fermato a 3, e la risposta si rifiuta invece di calcolare con 3.
    // Quel carattere la conversione l'ha gia' letto nel buffer: guardarlo non fa
    // aspettare. Se l'input e' finito, o in errore, non c'e', e non si guarda.
    if (letti == 1 && std::feof(stdin) == 0 && std::ferror(stdin) == 0) {
        int dopo = std::getchar();
        if (dopo == ',')
            letti = 0;
        else
            std::ungetc(dopo, stdin);
    }
    // Con stdin in errore anche un numero convertito e' sospetto: "1" di "12",
    // se la lettura del 2 e' fallita.
    if (std::ferror(stdin) == 0) {
        if (letti == 1)
            return;
        if (letti == 0)
            termina("il ", nome, " non e' un numero (per i decimali usa il punto, ad esempio 3.5)");
        // Solo feof dice che l'input e' finito: EOF senza feof e' un errore, anche
        // senza ferror (glibc che non trova memoria per un numero lunghissimo).
        if (std::feof(stdin) != 0) {
            std::putchar('\n'); // su un terminale il messaggio sta su una riga sua
            termina("input terminato prima del ", nome, "");
        }
    }
    // Lo scanf di MinGW non imposta errno. ERANGE non viene mai da una lettura: e'
    // la conversione del numero letto in parte (1e-50), che ha coperto la causa vera.
    const bool causa_nota = errno != 0 && errno != ERANGE;
    termina("errore di lettura: ", causa_nota ? std::strerror(errno) : "causa non indicata dal sistema", "");
}

// Manda a stdout quanto aspetta nel buffer. Se non si puo', nessuno vede le
// domande o i risultati: si termina con la causa della write fallita.
static void svuota_stdout()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        termina("errore di scrittura: ", std::strerror(errno), "");
}

// Scrive su stderr la riga di errore, "quoziente: " e i tre pezzi del messaggio,
// e termina con stato 1.
static void termina(const char *prima, const char *parola, const char *dopo)
{
    std::fflush(stdout); // i prompt prima del messaggio, anche con 2>&1
    std::fprintf(stderr, "quoziente: %s%s%s\n", prima, parola, dopo);
    std::exit(EXIT_FAILURE);
}
