// quoziente: il quoziente di due numeri calcolato due volte, da una procedura
// che lo scrive nella variabile di cui riceve l'indirizzo e da una funzione che
// lo restituisce come proprio valore.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void QuozienteP(float a, float b, float *q);
float QuozienteF(float a, float b);

// Chi non vede i prompt non puo' rispondere: un errore di stdout chiude il
// programma, con la causa della write che e' fallita.
static void errore_di_scrittura(int errore)
{
    std::fprintf(stderr, "quoziente: errore di scrittura: %s\n", std::strerror(errore));
    std::exit(EXIT_FAILURE);
}

// Legge un numero con "%f" oppure termina il programma con un messaggio:
// senza questo controllo si calcolerebbe con valori mai letti.
static void leggi(float *valore, const char *nome)
{
    // Il prompt si deve vedere prima che il programma aspetti la risposta, anche
    // su una pipe; se non si puo' scrivere, nessuno lo vede e non si aspetta.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        errore_di_scrittura(errno);

    // Qui errno e' la causa di un errore di lettura, se la libreria C la da'.
    errno = 0;
    int letti = std::scanf("%f", valore); // NOLINT(cert-err34-c): 1e-50 deve diventare 0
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
    // Con stdin in errore anche un numero letto puo' essere tronco: "1" di "12",
    // se la lettura di "2" e' fallita.
    bool in_errore = std::ferror(stdin) != 0;
    if (letti == 1 && !in_errore)
        return;

    int errore = errno;
    // Solo feof dice che l'input e' finito: EOF senza feof e' un errore, anche
    // senza ferror (glibc che non trova memoria per un numero lunghissimo).
    bool terminato = !in_errore && letti == EOF && std::feof(stdin) != 0;
    if (terminato)
        std::putchar('\n'); // su un terminale il messaggio sta su una riga sua
    std::fflush(stdout);    // i prompt prima del messaggio, anche con 2>&1

    if (letti == 0 && !in_errore)
        std::fprintf(stderr,
                     "quoziente: il %s non e' un numero (per i decimali usa il punto, ad esempio 3.5)\n",
                     nome);
    else if (terminato)
        std::fprintf(stderr, "quoziente: input terminato prima del %s\n", nome);
    else if (errore != 0)
        std::fprintf(stderr, "quoziente: errore di lettura: %s\n", std::strerror(errore));
    else // lo scanf di MinGW non imposta errno
        std::fprintf(stderr, "quoziente: errore di lettura: causa non indicata dal sistema\n");
    std::exit(EXIT_FAILURE);
}

int main(int argc, char *argv[])
{
    (void)argc; // gli argomenti sulla riga di comando si accettano e si ignorano
    (void)argv;

    float x;    // il dividendo
    float y;    // il divisore, che dopo il ciclo non e' nullo
    float quoz; // il quoziente: prima della procedura, poi della funzione

    std::printf("Inserisci il DIVIDENDO: ");
    leggi(&x, "DIVIDENDO");
    do {
        std::printf("Inserisci il DIVISORE (non nullo): ");
        leggi(&y, "DIVISORE");
    } while (y == 0.0f);

    QuozienteP(x, y, &quoz);
    std::printf("Il quoziente calcolato con la PROCEDURA QuozienteP() e': %.2f\n", static_cast<double>(quoz));

    quoz = QuozienteF(x, y);
    std::printf("Il quoziente calcolato con la FUNZIONE QuozienteF() e': %.2f\n", static_cast<double>(quoz));

    // Le ultime righe spesso si scrivono solo qui, quando si svuota il buffer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        errore_di_scrittura(errno);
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
