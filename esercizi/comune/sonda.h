// sonda.h: la parte comune delle sonde. La sonda di un esercizio (sonda.cpp, accanto
// alla sua verifica) include prima i suoi casi, con VERIFICA_ROUTINE, poi questo file,
// e definisce verifica_sonda(). La verifica la compila da sola, una volta, e la collega
// al file dello studente, compilato con -finstrument-functions, con -Wl,--wrap=main: il
// programma parte da __wrap_main, qui, e __real_main e' il main dello studente. Il segno
// della corsa e il seme dei casi nuovi la verifica li scrive nel programma collegato, al
// posto del segnaposto (VERIFICA_SEGNAPOSTO di segni.h). Cosi' nessun #define dello
// studente arriva alla sonda, e il segno sta solo nel programma, non nell'ambiente ne'
// in un file. Se il linker non trova una routine con l'intestazione giusta, la verifica
// compila la sonda dopo il file (VERIFICA_CON_IL_FILE), solo per dire quale intestazione
// ha; allora, come quando il segnaposto non si trova una volta sola, il segno e il seme
// sono fra le opzioni (VERIFICA_SEGNO_CORSA, VERIFICA_SEME).
//
// Con VERIFICA_SONDA=1 nell'ambiente il programma esegue verifica_sonda(); se no
// riempie la pila di un valore che non e' zero, perche' una variabile mai assegnata non
// valga 0 per caso, e chiama il main dello studente. Le annotazioni dicono quale
// funzione chiama quale delle routine di VERIFICA_ROUTINE, per esempio X(Scambia)
// X(Ordina), e alla fine si stampano: "chiamata main Ordina". Ogni funzione della sonda
// e' VERIFICA_FUORI, fuori dalle annotazioni.

#ifndef VERIFICA_SONDA_H
#define VERIFICA_SONDA_H

#ifndef VERIFICA_ROUTINE
#error "prima di sonda.h, i casi dell'esercizio con VERIFICA_ROUTINE"
#endif
#if defined(VERIFICA_SEGNO_CORSA) != defined(VERIFICA_SEME)
#error "il segno e il seme fra le opzioni vanno insieme: -DVERIFICA_SEGNO_CORSA=... -DVERIFICA_SEME=..."
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "segni.h"

#define VERIFICA_FUORI __attribute__((no_instrument_function, unused))

#define VERIFICA_STRINGA_DI(x) #x
#define VERIFICA_STRINGA(x) VERIFICA_STRINGA_DI(x)

#ifdef VERIFICA_SEGNO_CORSA
VERIFICA_FUORI static const char *verifica_segno()
{
    return VERIFICA_STRINGA(VERIFICA_SEGNO_CORSA);
}

VERIFICA_FUORI static unsigned long verifica_seme()
{
    return VERIFICA_SEME;
}
#else
// Volatile, perche' il compilatore non ne usi il valore scritto qui; static, perche' il
// file dello studente non lo trovi per nome.
static volatile char verifica_segnaposto[] = VERIFICA_SEGNAPOSTO;
static char verifica_corsa[sizeof verifica_segnaposto];

// "SEGNO SEME", dal segnaposto: la prima volta lo copia e separa le due parole.
VERIFICA_FUORI static const char *verifica_segno()
{
    if (verifica_corsa[0] == '\0') {
        for (unsigned i = 0; i + 1 < sizeof verifica_corsa; i++)
            verifica_corsa[i] = verifica_segnaposto[i] == ' ' ? '\0' : verifica_segnaposto[i];
    }
    return verifica_corsa;
}

VERIFICA_FUORI static unsigned long verifica_seme()
{
    const char *segno = verifica_segno();
    size_t n = std::strlen(segno);
    return n + 1 < sizeof verifica_corsa ? std::strtoul(segno + n + 1, 0, 10) : 0;
}
#endif

// Una riga della sonda: dopo cio' che il programma ha gia' stampato, a capo, il segno
// e la parola.
VERIFICA_FUORI static void verifica_riga(const char *parola, const char *formato, std::va_list a)
{
    std::fflush(stdout);
    std::printf("\n" VERIFICA_INIZIO "%s %s", verifica_segno(), parola);
    std::vprintf(formato, a);
    std::printf("\n");
    std::fflush(stdout);
}

VERIFICA_FUORI static void verifica_scrivi(const char *parola, const char *formato, ...)
{
    std::va_list a;
    va_start(a, formato);
    verifica_riga(parola, formato, a);
    va_end(a);
}

// Quale intestazione ha la routine: 0 quella giusta, gli altri numeri quelli che la
// verifica sa dire. Con un nome, per un esercizio di piu' routine.
VERIFICA_FUORI static void verifica_firma(int n, const char *nome = 0)
{
    if (nome == 0)
        verifica_scrivi(VERIFICA_FIRMA, " %d", n);
    else
        verifica_scrivi(VERIFICA_FIRMA, "-%s %d", nome, n);
}

VERIFICA_FUORI static void verifica_prima()
{
    verifica_scrivi(VERIFICA_PRIMA, "");
}

// I valori dopo la chiamata, con il formato di printf: " %d %d".
VERIFICA_FUORI static void verifica_dopo(const char *formato, ...)
{
    std::va_list a;
    va_start(a, formato);
    verifica_riga(VERIFICA_DOPO, formato, a);
    va_end(a);
}

// La sonda dell'esercizio, in sonda.cpp dopo questo file.
VERIFICA_FUORI static void verifica_sonda();

// Il main dello studente, e quello da cui parte il programma (-Wl,--wrap=main).
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __real_main(int, char **);

#define VERIFICA_INDIRIZZO(f) reinterpret_cast<void *>(&(f)),
#define VERIFICA_NOME(f) #f,
static void *const verifica_indirizzi[] = {
    VERIFICA_ROUTINE(VERIFICA_INDIRIZZO) reinterpret_cast<void *>(&__real_main)};
static const char *const verifica_nomi[] = {VERIFICA_ROUTINE(VERIFICA_NOME) "main", "sonda", "altra"};
static const int VERIFICA_N = sizeof verifica_indirizzi / sizeof verifica_indirizzi[0];
static bool verifica_visti[VERIFICA_N][VERIFICA_N + 2];
static const int VERIFICA_PILA = 512;
static void *verifica_pila[VERIFICA_PILA];
static int verifica_alto;

VERIFICA_FUORI static int verifica_indice(const void *f)
{
    for (int i = 0; i < VERIFICA_N; i++)
        if (verifica_indirizzi[i] == f)
            return i;
    return VERIFICA_N + 1;
}

// I nomi degli agganci sono quelli che -finstrument-functions chiama.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" VERIFICA_FUORI void __cyg_profile_func_enter(void *f, void * /* chiamante */)
{
    int chiamata = verifica_indice(f);
    int chiamante = verifica_alto == 0               ? VERIFICA_N
                    : verifica_alto <= VERIFICA_PILA ? verifica_indice(verifica_pila[verifica_alto - 1])
                                                     : VERIFICA_N + 1;
    if (chiamata < VERIFICA_N)
        verifica_visti[chiamata][chiamante] = true;
    if (verifica_alto < VERIFICA_PILA)
        verifica_pila[verifica_alto] = f;
    verifica_alto++;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" VERIFICA_FUORI void __cyg_profile_func_exit(void * /* funzione */, void * /* chiamante */)
{
    if (verifica_alto > 0)
        verifica_alto--;
}

VERIFICA_FUORI static void verifica_annotate()
{
    for (int i = 0; i < VERIFICA_N; i++)
        for (int j = 0; j < VERIFICA_N + 2; j++)
            if (verifica_visti[i][j])
                verifica_scrivi(VERIFICA_CHIAMATA, " %s %s", verifica_nomi[j], verifica_nomi[i]);
}

VERIFICA_FUORI __attribute__((noinline)) static void verifica_riempi()
{
    volatile unsigned char pila[32768];
    for (unsigned i = 0; i < sizeof pila; i++)
        pila[i] = 0xa5;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" VERIFICA_FUORI int __wrap_main(int argc, char **argv)
{
    std::atexit(verifica_annotate);
    const char *s = std::getenv(VERIFICA_AMBIENTE_SONDA);
    if (s != 0 && std::strcmp(s, "1") == 0) {
        verifica_nuovi_casi(verifica_seme());
        verifica_sonda();
        return 0;
    }
    verifica_riempi();
    return __real_main(argc, argv);
}

#endif
