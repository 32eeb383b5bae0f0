// quoziente: il quoziente di due numeri calcolato due volte, da una procedura
// che lo restituisce in un parametro di uscita e da una funzione che lo
// restituisce come valore.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void QuozienteP(float a, float b, float *q);
float QuozienteF(float a, float b);

// Legge un numero con "%f" oppure termina il programma con un messaggio:
// senza questo controllo si calcolerebbe con valori mai letti.
static void leggi(float *valore, const char *nome)
{
    int letti = std::scanf("%f", valore); // NOLINT(cert-err34-c): 1e-50 deve diventare 0
    // Una virgola subito dopo il numero e' un decimale all'italiana ("3,5"): "%f"
    // si e' fermato a 3, e la risposta si rifiuta invece di calcolare con 3.
    // Quel carattere la conversione l'ha gia' letto nel buffer: guardarlo non fa
    // aspettare. Se l'input e' finito non c'e', e non si guarda.
    if (letti == 1 && std::feof(stdin) == 0) {
        int dopo = std::getchar();
        if (dopo == ',')
            letti = 0;
        else
            std::ungetc(dopo, stdin);
    }
    if (letti == 1)
        return;

    int errore = errno;
    bool terminato = letti == EOF && std::ferror(stdin) == 0;
    if (terminato)
        std::putchar('\n'); // su un terminale il messaggio sta su una riga sua
    std::fflush(stdout);    // i prompt prima del messaggio, anche con 2>&1

    if (letti == 0)
        std::fprintf(stderr,
                     "quoziente: il %s non e' un numero (per i decimali usa il punto, ad esempio 3.5)\n",
                     nome);
    else if (terminato)
        std::fprintf(stderr, "quoziente: input terminato prima del %s\n", nome);
    else
        std::fprintf(stderr, "quoziente: errore di lettura: %s\n", std::strerror(errore));
    std::exit(EXIT_FAILURE);
}

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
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

    // Un disco pieno si scopre spesso solo qui, quando si svuota il buffer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "quoziente: errore di scrittura: %s\n", std::strerror(errno));
        return EXIT_FAILURE;
    }
    return 0;
}

// Procedura: non restituisce nulla, scrive il risultato all'indirizzo q.
void QuozienteP(float a, float b, float *q)
{
    *q = a / b;
}

// Funzione: restituisce il risultato come proprio valore.
float QuozienteF(float a, float b)
{
    float q = a / b;
    return q;
}
