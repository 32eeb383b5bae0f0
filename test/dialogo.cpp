// Test del dialogo: esempi riusciti, input che non da' un numero, errori di
// lettura e di scrittura, sessioni al terminale.

#include "attesi.h"
#include "esecuzione.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) // GCC
constexpr bool con_address_sanitizer = true;
#elif defined(__has_feature) // Clang
constexpr bool con_address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool con_address_sanitizer = false;
#endif

// Sul terminale ogni a capo diventa "\r\n".
std::string a_terminale(const std::string &s)
{
    std::string t;
    for (char c : s)
        t += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return t;
}

template <class T> std::string nome_del_caso(const testing::TestParamInfo<T> &info)
{
    return info.param.nome;
}

// --- Il dialogo riuscito: i prompt, poi due righe con lo stesso quoziente.

struct Riuscito {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome, *input;
    int divisori_chiesti;
    const char *quoziente;
    const char *su_windows = nullptr; // se la stdio di MinGW lo scrive diversamente
    const char *su_arm = nullptr;     // se su ARM a 64 bit viene diverso
};

// Una riga che fallisce si presenta con il suo nome e il suo input.
void PrintTo(const Riuscito &c, std::ostream *os)
{
    *os << c.nome << ", input " << testing::PrintToString(std::string(c.input));
}

class DialogoRiuscito : public testing::TestWithParam<Riuscito> {};

TEST_P(DialogoRiuscito, StampaIlQuozienteDiProceduraEFunzione)
{
    const Riuscito &c = GetParam();
    const char *quoziente = c.quoziente;
    if (programma_windows() && c.su_windows != nullptr)
        quoziente = c.su_windows;
    else if (programma_arm() && c.su_arm != nullptr)
        quoziente = c.su_arm;
    Esito e = esegui(c.input);
    EXPECT_EQ(e.out, D + divisori(c.divisori_chiesti) + risultati(quoziente));
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(e.stato, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Esempi, DialogoRiuscito,
    testing::Values(Riuscito{"DieciTerzi", "10\n3\n", 1, "3.33"},
                    // In singola precisione 3/40 e' 0.0750000030 e 9/40 e' 0.224999994:
                    // in doppia si leggerebbe 0.07 e 0.23.
                    Riuscito{"TreQuarantesimiInSingolaPrecisione", "3\n40\n", 1, "0.08"},
                    Riuscito{"NoveQuarantesimiInSingolaPrecisione", "9\n40\n", 1, "0.22"},
                    Riuscito{"LetturaInSingolaPrecisione", "16777217\n1\n", 1, "16777216.00"},
                    Riuscito{"Negativo", "-7\n2\n", 1, "-3.50"},
                    Riuscito{"DividendoZero", "0\n4\n", 1, "0.00"},
                    // 0.125 e' esatto in binario: a pari distanza fra 0.12 e 0.13 vince la cifra pari.
                    Riuscito{"UnOttavoPareggioAlPari", "1\n8\n", 1, "0.12"},
                    Riuscito{"MenoUnMillesimoTieneIlSegno", "-1\n1000\n", 1, "-0.00"},
                    Riuscito{"ZeroNegativo", "0\n-5\n", 1, "-0.00"},
                    Riuscito{"OgniZeroRifiutato", "5\n0\n0.0\n-0\n2\n", 4, "2.50"},
                    // 1e-50 diventa zero in singola precisione, 1e-40 resta un subnormale.
                    Riuscito{"DivisoreCheDiventaZero", "1e-40\n1e-50\n1e-40\n", 2, "1.00"},
                    Riuscito{"TraboccaInInfinito", "1e30\n1e-30\n", 1, "inf"},
                    Riuscito{"LettoTroppoGrandeEInfinito", "1e39\n1\n", 1, "inf"},
                    Riuscito{"MaiInFormaEsponenziale", "123456789\n0.001\n", 1, "123456782336.00"},
                    Riuscito{"DivisoreNonUnNumeroAccettato", "1\nnan\n", 1, "nan"},
                    // glibc scrive il segno di un NaN, la stdio di MinGW no.
                    Riuscito{"NonUnNumeroNegativo", "1\n-nan\n", 1, "-nan", "nan"},
                    // Il NaN che nasce da inf / inf e' negativo su x86-64, positivo su ARM.
                    Riuscito{"InfinitoDivisoInfinito", "inf\n-inf\n", 1, "-nan", "nan", "nan"},
                    Riuscito{"Esadecimale", "0x10\n0x4\n", 1, "4.00"},
                    Riuscito{"SegniEdEsponenti", "+1.5e1 -3E0", 1, "-5.00"},
                    Riuscito{"DueNumeriSuUnaRiga", "8 2\n", 1, "4.00"},
                    // Il carattere che ferma un numero e' l'inizio del seguente: non va perso.
                    Riuscito{"UnSegnoSubitoDopoIlNumero", "10-3\n", 1, "-3.33"},
                    Riuscito{"UnPuntoSubitoDopoIlNumero", "8.5.2\n", 1, "42.50"},
                    Riuscito{"RigheVuoteIgnorate", "\n\n  10\t\n\n 3\n", 1, "3.33"},
                    Riuscito{"IlRestoDellInputNonELetto", "10 3 e poi parole, 4,5\n", 1, "3.33"},
                    // Da divisore 1.000.000 e' 1.000, cioe' 1; .000 resta non letto.
                    Riuscito{"MigliaiaColPuntoNelDivisore", "10\n1.000.000\n", 1, "10.00"},
                    // Dopo l'ultimo numero si guarda un carattere solo, per la virgola.
                    Riuscito{"LaLetteraDopoLUltimoNumeroNonSiLegge", "10 3x", 1, "3.33"}),
    nome_del_caso<Riuscito>);

// --- La lettura: un solo arrotondamento dal decimale al float, numeri di ogni lunghezza.

// Mantisse pari e dispari, dove un'unita' dell'ultima cifra vale 2, 2^20 e 2^39:
// i due float vicini a un punto medio si stampano sempre diversi.
constexpr struct {
    std::uint32_t m;
    int e;
    bool negativo;
} binadi[] = {{0x800000, 1, false}, {0x800001, 1, false},  {0xABCDEE, 20, true},
              {0xABCDEF, 20, true}, {0xFFFFFE, 39, false}, {0xFFFFFF, 39, false}};

TEST(LetturaInSingolaPrecisione, UnSoloArrotondamentoVicinoAlPuntoMedio)
{
    for (const auto &b : binadi)
        for (Verso verso : {Verso::Esatto, Verso::Sopra, Verso::Sotto}) {
            const PuntoMedio p = punto_medio(b.m, b.e, verso, b.negativo);
            SCOPED_TRACE(p.parola);
            Esito e = esegui(p.parola + "\n1\n");
            EXPECT_EQ(e.out, D + V + risultati(quoziente_atteso(p.letto, 1.0f)));
            // Da divisore, sotto un dividendo esatto che separa i quozienti dei due float vicini.
            char dividendo[32];
            std::snprintf(dividendo, sizeof dividendo, "0x%Xp%d", b.m, b.e + 30);
            e = esegui(dividendo + ("\n" + p.parola) + "\n");
            EXPECT_EQ(
                e.out,
                D + V + risultati(quoziente_atteso(std::ldexp(static_cast<float>(b.m), b.e + 30), p.letto)));
        }
}

TEST(LetturaInSingolaPrecisione, NumeriDiCentomilaCifreSiLegganoInteri)
{
    // 2^30 + 65 e' oltre il punto medio fra i float 2^30 e 2^30 + 128, e cosi' il
    // punto medio seguito da un 1 dopo centomila cifre: chi tagliasse il numero
    // leggerebbe 0, o il punto medio esatto, che va al pari 2^30.
    const float letto = 0x1p30f + 128;
    const std::string intero = std::string(99990, '0') + "1073741889";
    const std::string frazione = "1073741888." + std::string(99999, '0') + "1";
    for (const std::string &numero : {intero, frazione}) {
        Esito e = esegui(numero + "\n1\n");
        EXPECT_EQ(e.out, D + V + risultati(quoziente_atteso(letto, 1.0f)));
        e = esegui("0x1p60\n" + numero + "\n");
        EXPECT_EQ(e.out, D + V + risultati(quoziente_atteso(0x1p60f, letto)));
    }
}

TEST(Argomenti, SonoIgnorati)
{
    const std::string atteso = D + V + risultati("3.33");
    for (const std::vector<std::string> &argomenti :
         {std::vector<std::string>{}, {"--help"}, {"-h", "5", "0"}, {"", "due parole", "1e30"}}) {
        SCOPED_TRACE("argomenti: " + testing::PrintToString(argomenti));
        Esito e = esegui("10 3\n", argomenti);
        EXPECT_EQ(e.out, atteso);
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(e.stato, 0);
    }
}

// --- Input che non da' un numero: un messaggio, stato 1, nessun risultato.

struct Fallito {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome, *input;
    std::string out, err;
};

void PrintTo(const Fallito &c, std::ostream *os)
{
    *os << c.nome << ", input " << testing::PrintToString(std::string(c.input));
}

class InputSenzaNumero : public testing::TestWithParam<Fallito> {};

TEST_P(InputSenzaNumero, TerminaConUnMessaggio)
{
    const Fallito &c = GetParam();
    Esito e = esegui(c.input);
    EXPECT_EQ(e.out, c.out);
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(e.stato, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, InputSenzaNumero,
    testing::Values(Fallito{"NienteInput", "", D + "\n", terminato("DIVIDENDO")},
                    Fallito{"SoloSpazi", " \n\t\n", D + "\n", terminato("DIVIDENDO")},
                    Fallito{"MancaIlDivisore", "10\n", D + V + "\n", terminato("DIVISORE")},
                    Fallito{"DividendoSenzaACapo", "5", D + V + "\n", terminato("DIVISORE")},
                    // Le migliaia non si separano: 1.000 e' 1, poi .000 e' un divisore nullo.
                    Fallito{"MigliaiaColPunto", "1.000.000\n", D + divisori(2) + "\n", terminato("DIVISORE")},
                    Fallito{"SoloDivisoriNulli", "10 0 -0\n", D + divisori(3) + "\n", terminato("DIVISORE")},
                    Fallito{"DividendoParola", "dieci\n", D, non_numero("DIVIDENDO")},
                    Fallito{"DividendoSoloSegno", "-\n3\n", D, non_numero("DIVIDENDO")},
                    // Il segno e' stato letto: non e' un input finito prima del dividendo.
                    Fallito{"SoloSegnoEPoiLaFine", "-", D, non_numero("DIVIDENDO")},
                    // Una virgola subito dopo un numero e' un decimale all'italiana: si rifiuta
                    // la risposta in cui e' scritta, senza prenderne solo la parte intera.
                    Fallito{"DividendoConLaVirgola", "3,5\n2\n", D, non_numero("DIVIDENDO")},
                    Fallito{"DivisoreConLaVirgola", "10\n3,5\n", D + V, non_numero("DIVISORE")},
                    Fallito{"DivisoreNulloConLaVirgola", "10\n0,5\n", D + V, non_numero("DIVISORE")},
                    Fallito{"VirgolaDopoIlDividendo", "10, 3\n", D, non_numero("DIVIDENDO")},
                    // Dopo uno spazio la virgola non e' piu' attaccata al numero: e' la risposta seguente.
                    Fallito{"VirgolaDopoUnoSpazio", "3 ,5\n", D + V, non_numero("DIVISORE")},
                    Fallito{"DivisoreParola", "10\ntre\n", D + V, non_numero("DIVISORE")},
                    Fallito{"UnaLetteraSubitoDopoIlNumero", "10x\n", D + V, non_numero("DIVISORE")},
                    Fallito{"ParolaDopoUnoZero", "10\n0\nx\n", D + divisori(2), non_numero("DIVISORE")}),
    nome_del_caso<Fallito>);

// --- Errori del sistema su stdin e stdout.

struct Illeggibile {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome;
    Stdin in;
    const char *input;
    std::string out;
    int errore;            // 0: la libreria C non ne conserva la causa
    bool anche_su_windows; // su Windows stdin non puo' essere chiuso, una cartella, non bloccante
};

void PrintTo(const Illeggibile &c, std::ostream *os)
{
    *os << c.nome;
}

class ErroreDiLettura : public testing::TestWithParam<Illeggibile> {};

TEST_P(ErroreDiLettura, NeRiportaLaCausa)
{
    const Illeggibile &c = GetParam();
    if (programma_windows() && !c.anche_su_windows)
        GTEST_SKIP() << "questo stdin non esiste su Windows";
    // Lo scanf di MinGW non imposta errno: il messaggio dice che la causa manca, non "Success".
    const std::string causa =
        programma_windows() || c.errore == 0 ? "causa non indicata dal sistema" : std::strerror(c.errore);
    Esito e = esegui(c.input, {}, c.in);
    EXPECT_EQ(e.out, c.out);
    EXPECT_EQ(e.err, "quoziente: errore di lettura: " + causa + "\n");
    EXPECT_EQ(e.stato, 1);
}

INSTANTIATE_TEST_SUITE_P(Stdin, ErroreDiLettura,
                         testing::Values(Illeggibile{"Cartella", Stdin::Cartella, "", D, EISDIR, false},
                                         Illeggibile{"Chiuso", Stdin::Chiuso, "", D, EBADF, false},
                                         Illeggibile{"SoloScrittura", Stdin::SoloScrittura, "", D, EBADF,
                                                     true},
                                         // La lettura fallisce dopo la cifra 1: il divisore poteva essere 12.
                                         Illeggibile{"NonBloccanteDentroUnNumero", Stdin::NonBloccante,
                                                     "10 1", D + V, EAGAIN, false},
                                         // La conversione di 1e-50 (ERANGE) copre l'EAGAIN della
                                         // lettura: la causa non e' quella della conversione.
                                         Illeggibile{"NonBloccanteDentroUnNumeroFuoriScala",
                                                     Stdin::NonBloccante, "10 1e-50", D + V, 0, false}),
                         nome_del_caso<Illeggibile>);

TEST(ErroreDiLettura, MemoriaEsauritaNonEFineDellInput)
{
    // glibc non trova memoria per un numero lunghissimo: scanf da' EOF, senza feof ne' ferror.
    if (lanciatore() != Lanciatore::Nessuno)
        GTEST_SKIP() << "il limite di memoria varrebbe per " << comando.front() << ", non per il programma";
    if (con_address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer riserva molto piu' spazio di indirizzi del limite";
    const std::size_t limite = 32 << 20;
    Esito e = esegui_con_poca_memoria(std::string(limite, '1'), limite);
    EXPECT_EQ(e.out, D);
    EXPECT_EQ(e.err, std::string("quoziente: errore di lettura: ") + std::strerror(ENOMEM) + "\n");
    EXPECT_EQ(e.stato, 1);
}

// Uno stdout morto: il primo prompt non si scrive, e il programma termina con la
// causa di quella write, anche se i divisori nulli non finiscono mai.

struct NonScrivibile {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome;
    Stdout out;
    int errore;
    bool anche_su_windows; // su Windows non c'e' /dev/full
    int su_windows;        // l'errore che da' Windows, se e' un altro
};

void PrintTo(const NonScrivibile &c, std::ostream *os)
{
    *os << c.nome;
}

class ErroreDiScrittura : public testing::TestWithParam<NonScrivibile> {};

TEST_P(ErroreDiScrittura, TerminaConLaCausaDellaWriteFallita)
{
    const NonScrivibile &c = GetParam();
    if (programma_windows() && !c.anche_su_windows)
        GTEST_SKIP() << "questo stdout non esiste su Windows";
    const int errore = programma_windows() && c.su_windows != 0 ? c.su_windows : c.errore;
    const std::string atteso = std::string("quoziente: errore di scrittura: ") + std::strerror(errore) + "\n";
    for (const std::string &input : {std::string("10\n0\n3\n"), "10\n" + divisori_nulli(20000) + "3\n"}) {
        Esito e = esegui(input, {}, Stdin::Pipe, c.out);
        EXPECT_EQ(e.err, atteso) << input.size() << " byte di input";
        EXPECT_EQ(e.stato, 1);
    }
    Esito e = esegui("10\n", {}, Stdin::ZeriSenzaFine, c.out);
    EXPECT_EQ(e.err, atteso) << "divisori nulli senza fine";
    EXPECT_EQ(e.stato, 1);
}

INSTANTIATE_TEST_SUITE_P(Stdout, ErroreDiScrittura,
                         testing::Values(NonScrivibile{"DiscoPieno", Stdout::DiscoPieno, ENOSPC, false, 0},
                                         NonScrivibile{"Chiuso", Stdout::Chiuso, EBADF, true, 0},
                                         NonScrivibile{"PipeSenzaLettoreSigpipeIgnorato",
                                                       Stdout::PipeChiusaSigpipeIgnorato, EPIPE, true,
                                                       EINVAL}),
                         nome_del_caso<NonScrivibile>);

// In una shell SIGPIPE termina il programma in silenzio, come ogni programma Unix.
TEST(SenzaLettore, SigpipeTerminaInSilenzio)
{
    if (programma_windows())
        GTEST_SKIP() << "su Windows non c'e' SIGPIPE: la write da' EINVAL";
    Esito e = esegui("10\n", {}, Stdin::ZeriSenzaFine, Stdout::PipeChiusa);
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(e.stato, 128 + SIGPIPE);
}

// I prompt sono scritti; le due righe dei risultati no, e il programma lo dice.
TEST(ErroreDiScrittura, DeiRisultatiSuUnFileAlLimite)
{
    if (programma_windows())
        GTEST_SKIP() << "su Windows non c'e' RLIMIT_FSIZE";
    Esito e = esegui_su_file_limitato("10\n3\n", (D + V).size());
    EXPECT_EQ(e.out, D + V);
    EXPECT_EQ(e.err, std::string("quoziente: errore di scrittura: ") + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(e.stato, 1);
}

TEST(PipeNonBloccante, LaCausaNonCambiaSePoiLaScritturaRiesce)
{
    if (programma_windows())
        GTEST_SKIP() << "la pipe non bloccante e' di Linux";
    // 4000 divisori nulli scrivono piu' di quanto stia nella pipe, che nessuno legge:
    // una write fallisce con EAGAIN. Poi la pipe si svuota, e leggere 1e-50 mette
    // ERANGE in errno.
    Esito e = esegui_svuotando_tardi("10\n" + divisori_nulli(4000), "1e-50\n3\n");
    EXPECT_EQ(e.err, std::string("quoziente: errore di scrittura: ") + std::strerror(EAGAIN) + "\n");
    EXPECT_EQ(e.stato, 1);
}

// --- Con stdout e stderr su una pipe sola, come con 2>&1: prima i prompt, poi il messaggio.

struct SuUnaPipe {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome;
    Stdin in;
    const char *input;
    std::string atteso;
    bool anche_su_windows; // su Windows stdin non puo' essere una cartella
};

void PrintTo(const SuUnaPipe &c, std::ostream *os)
{
    *os << c.nome << ", input " << testing::PrintToString(std::string(c.input));
}

class UnaPipeSola : public testing::TestWithParam<SuUnaPipe> {};

TEST_P(UnaPipeSola, IPromptVengonoPrimaDelMessaggio)
{
    const SuUnaPipe &c = GetParam();
    if (programma_windows() && !c.anche_su_windows)
        GTEST_SKIP() << "questo stdin non esiste su Windows";
    Esito e = esegui(c.input, {}, c.in, Stdout::SuStderr);
    EXPECT_EQ(e.err, c.atteso);
    EXPECT_EQ(e.stato, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, UnaPipeSola,
    testing::Values(SuUnaPipe{"NienteInput", Stdin::Pipe, "", D + "\n" + terminato("DIVIDENDO"), true},
                    SuUnaPipe{"MancaIlDivisore", Stdin::Pipe, "10 0",
                              D + divisori(2) + "\n" + terminato("DIVISORE"), true},
                    SuUnaPipe{"DivisoreParola", Stdin::Pipe, "10 0 tre",
                              D + divisori(2) + non_numero("DIVISORE"), true},
                    SuUnaPipe{"DivisoreConLaVirgola", Stdin::Pipe, "10 0 0,5",
                              D + divisori(2) + non_numero("DIVISORE"), true},
                    SuUnaPipe{"StdinCartella", Stdin::Cartella, "",
                              D + "quoziente: errore di lettura: " + std::strerror(EISDIR) + "\n", false}),
    nome_del_caso<SuUnaPipe>);

// --- Su una pipe ogni prompt parte con la sua write, prima della lettura; le due
// righe dei risultati partono insieme, alla fine.

TEST(Scritture, UnaWritePerPromptEUnaPerIRisultati)
{
    // Sotto qemu-aarch64 ogni write del programma e' una write di qemu; valgrind e wine ne fanno di proprie.
    if (lanciatore() != Lanciatore::Nessuno && lanciatore() != Lanciatore::Qemu)
        GTEST_SKIP() << "il programma gira sotto " << comando.front()
                     << ": strace conterebbe anche le sue write";
    if (esegui_parole({"strace", "-V"}, "").stato != 0)
        GTEST_SKIP() << "manca strace (pacchetto strace)";
    const int zeri = 10000;
    const std::string input = "10\n" + divisori_nulli(zeri) + "3\n";
    // LeakSanitizer non funziona sotto ptrace: nel build con i sanitizer va spento.
    std::vector<std::string> strace = {
        "strace", "-f", "-c", "-e", "trace=write", "-E", "ASAN_OPTIONS=detect_leaks=0"};
    strace.insert(strace.end(), comando.begin(), comando.end());
    Esito e = esegui_parole(strace, input);
    ASSERT_EQ(e.stato, 0) << e.err;
    ASSERT_EQ(e.out, D + divisori(zeri + 1) + risultati("3.33"));

    // Nel riepilogo di strace -c la riga di write ha le chiamate nella quarta colonna.
    long write = -1;
    std::istringstream riepilogo(e.err);
    std::string riga;
    while (std::getline(riepilogo, riga)) {
        std::istringstream campi(riga);
        std::vector<std::string> colonne;
        for (std::string c; campi >> c;)
            colonne.push_back(c);
        if (colonne.size() >= 5 && colonne.back() == "write")
            write = std::stol(colonne[3]);
    }
    ASSERT_GT(write, 0) << "riepilogo di strace senza write:\n" << e.err;
    const long prompt = 1 + zeri + 1;
    EXPECT_EQ(write, prompt + 1);
}

// --- Il programma provato parte pulito e non lascia nulla: solo stdin, stdout e
// stderr aperti, anche se chi avvia i test ne lascia altri senza O_CLOEXEC (come
// ctest), e alla fine nessun processo che abbia avviato resta vivo.

TEST(Armatura, IlProgrammaVedeSoloStdinStdoutEStderr)
{
    const int ereditato = open("/dev/null", O_RDONLY); // senza O_CLOEXEC, come il log di ctest
    ASSERT_GE(ereditato, 3);
    // ls, figlio della shell, elenca i descrittori della shell, cioe' del programma avviato.
    Esito e = esegui_parole({"/bin/sh", "-c", "ls /proc/$$/fd"}, "");
    close(ereditato);
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.out, "0\n1\n2\n");
}

// La shell esce subito e lascia un processo che dormirebbe a lungo, come un programma
// fermo sotto un lanciatore ucciso allo scadere del limite; e scrive il suo PID.
struct Rimasto {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome, *shell;
};

void PrintTo(const Rimasto &c, std::ostream *os)
{
    *os << c.nome << ": " << c.shell;
}

class NessunFiglioDelProgramma : public testing::TestWithParam<Rimasto> {};

TEST_P(NessunFiglioDelProgramma, GliSopravvive)
{
    Esito e = esegui_parole({"/bin/sh", "-c", GetParam().shell}, "");
    ASSERT_EQ(e.stato, 0) << e.err;
    const pid_t figlio = static_cast<pid_t>(std::stol(e.out));
    // SIGKILL arriva subito, ma morire richiede un attimo: si attende che sleep non ci
    // sia piu', o sia uno zombie che aspetta chi lo raccolga; vivo, finisce il tempo.
    auto vivo = [figlio] {
        std::ifstream stat("/proc/" + std::to_string(figlio) + "/stat");
        std::string pid;
        std::string nome;
        std::string stato;
        return static_cast<bool>(stat >> pid >> nome >> stato) && stato != "Z";
    };
    for (int i = 0; i < 10000 && vivo(); ++i)
        usleep(1000);
    const bool sopravvissuto = vivo();
    if (sopravvissuto)
        kill(figlio, SIGKILL); // per non lasciarlo dietro nemmeno quando il test fallisce
    EXPECT_FALSE(sopravvissuto) << "sleep, PID " << figlio << ", e' ancora vivo";
}

INSTANTIATE_TEST_SUITE_P(
    Armatura, NessunFiglioDelProgramma,
    testing::Values(
        Rimasto{"NelGruppo", "sleep 1000 & echo $!"},
        // Un nipote che lascia il gruppo con setsid: kill del gruppo non lo colpisce.
        // Il PID si scrive dalla sessione nuova: quando la shell esce, setsid e' gia' fatto.
        Rimasto{"InUnaSessioneNuova", "echo $(setsid sh -c 'echo $$; exec > /dev/null; exec sleep 1000' &)"},
        // Nella sessione nuova un processo con un figlio: il figlio resta orfano
        // solo quando il genitore e' fermato.
        Rimasto{
            "FiglioDiUnaSessioneNuova",
            "echo $(setsid sh -c 'sleep 1000 > /dev/null & echo $!; exec > /dev/null; exec sleep 1000' &)"}),
    nome_del_caso<Rimasto>);

// --- Chi risponde vede ogni prompt prima di rispondere, dovunque vada stdout; se
// il prompt non si puo' scrivere, o la lettura fallisce, il programma non aspetta.

struct Sessione {
    // cppcheck-suppress unusedStructMember ; lo usa nome_del_caso
    const char *nome;
    Console console;
    std::vector<Passo> passi;
    std::string schermo;
    int stato;
};

void PrintTo(const Sessione &c, std::ostream *os)
{
    *os << c.nome;
}

class SessioneInterattiva : public testing::TestWithParam<Sessione> {};

TEST_P(SessioneInterattiva, OgniPromptSiVedePrimaCheIlProgrammaAspetti)
{
    const Sessione &c = GetParam();
    if (programma_windows() && c.console != Console::Pipe)
        GTEST_SKIP() << "lo pseudo-terminale e' POSIX; la console di Windows e' un'altra cosa";
    Schermo s = sessione(c.console, c.passi);
    ASSERT_EQ(s.mancante, "") << "sullo schermo c'era solo: " << s.testo;
    EXPECT_EQ(s.testo, c.schermo);
    EXPECT_EQ(s.stato, c.stato);
}

const std::string non_scrive = "quoziente: errore di scrittura: ";

INSTANTIATE_TEST_SUITE_P(
    Console, SessioneInterattiva,
    testing::Values(
        Sessione{"Terminale",
                 Console::Terminale,
                 {{D, "10\n"}, {V, "0\n"}, {V, "3\n"}},
                 a_terminale(D + "10\n" + V + "0\n" + V + "3\n" + risultati("3.33")),
                 0},
        Sessione{"AlTerminaleLaVirgolaTerminaSubito",
                 Console::Terminale,
                 {{D, "3,5\n"}},
                 a_terminale(D + "3,5\n" + non_numero("DIVIDENDO")),
                 1},
        Sessione{"AlTerminaleUnaRigaRispondeADuePrompt",
                 Console::Terminale,
                 {{D, "8 2\n"}},
                 a_terminale(D + "8 2\n" + V + risultati("4.00")),
                 0},
        // Un IDE o uno script che aspetta ogni prompt prima di rispondere.
        Sessione{
            "Pipe", Console::Pipe, {{D, "10\n"}, {V, "0\n"}, {V, "3\n"}}, D + V + V + risultati("3.33"), 0},
        // Nessuno ha scritto nulla: il programma finisce senza aspettare una risposta.
        Sessione{"StdoutTerminaleInSolaLettura",
                 Console::TerminaleInSolaLettura,
                 {},
                 non_scrive + std::strerror(EBADF) + "\n",
                 1},
        Sessione{"StdoutDiscoPieno",
                 Console::TerminaleEDiscoPieno,
                 {},
                 non_scrive + std::strerror(ENOSPC) + "\n",
                 1},
        // Ctrl+D manda "10 3" senza a capo; poi il terminale riaggancia mentre si legge
        // il 3: EIO, e nessun quoziente calcolato da un numero forse tronco.
        Sessione{"TerminaleCheRiagganciaDopoUnNumero",
                 Console::TerminaleCheRiaggancia,
                 {{D, "10 3\x04"}, {V, ""}},
                 D + V + "quoziente: errore di lettura: " + std::strerror(EIO) + "\n",
                 1},
        // Qui la conversione di 1e39 (ERANGE) copre l'EIO: la causa resta non indicata.
        Sessione{"TerminaleCheRiagganciaDopoUnNumeroFuoriScala",
                 Console::TerminaleCheRiaggancia,
                 {{D, "10 1e39\x04"}, {V, ""}},
                 D + V + "quoziente: errore di lettura: causa non indicata dal sistema\n",
                 1},
        // Lo stdout e' un terminale che se ne va dopo i prompt: la write dei risultati da' EIO.
        Sessione{"StdoutTerminaleCheRiagganciaPrimaDeiRisultati",
                 Console::StdoutTerminaleCheRiaggancia,
                 {{D, "10\n"}, {V, "3\n"}},
                 D + V + non_scrive + std::strerror(EIO) + "\n",
                 1}),
    nome_del_caso<Sessione>);

} // namespace
