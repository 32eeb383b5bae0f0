// Test del dialogo: il programma compilato viene eseguito come lo usa uno
// studente, con lo stdin da un tubo (o da un terminale), e se ne controllano
// stdout, stderr e stato di uscita.
//
// Uso: test_quoziente [opzioni gtest] [lanciatore...] programma

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> comando; // lanciatore (es. valgrind) e programma

// Ogni esecuzione ha un limite: un programma bloccato fa fallire il test, non la CI.
constexpr auto limite = std::chrono::seconds(60);
constexpr std::size_t troppo_output = 8 << 20;

const std::string D = "Inserisci il DIVIDENDO: ";
const std::string V = "Inserisci il DIVISORE (non nullo): ";

std::string divisori(int volte)
{
    std::string s;
    for (int i = 0; i < volte; ++i)
        s += V;
    return s;
}

std::string risultati(const std::string &quoziente)
{
    return "Il quoziente calcolato con la PROCEDURA QuozienteP() e': " + quoziente + "\n" +
           "Il quoziente calcolato con la FUNZIONE QuozienteF() e': " + quoziente + "\n";
}

std::string non_numero(const std::string &nome)
{
    return "quoziente: il " + nome + " non e' un numero (per i decimali usa il punto, ad esempio 3.5)\n";
}

enum class Stdin { Tubo, Cartella, Chiuso };
enum class Stdout { Tubo, DiscoPieno, Chiuso };

struct Esito {
    std::string out, err;
    int stato = -1; // codice di uscita; -1 se ucciso allo scadere del limite
};

std::vector<char *> argv_di(std::vector<std::string> &parole)
{
    std::vector<char *> argv;
    for (auto &p : parole)
        argv.push_back(p.data());
    argv.push_back(nullptr);
    return argv;
}

int attendi_fine(pid_t pid, bool uccidi)
{
    if (uccidi)
        kill(pid, SIGKILL);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (uccidi)
        return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Aggiunge a dove quanto e' gia' pronto su fd (non bloccante).
void raccogli(int fd, std::string &dove)
{
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        dove.append(buf, static_cast<std::size_t>(n));
}

Esito esegui(const std::string &input, std::vector<std::string> argomenti = {}, Stdin in = Stdin::Tubo,
             Stdout out = Stdout::Tubo)
{
    std::vector<std::string> parole = comando;
    parole.insert(parole.end(), argomenti.begin(), argomenti.end());
    std::vector<char *> argv = argv_di(parole);

    int tin[2], tout[2], terr[2];
    if (pipe2(tin, O_CLOEXEC) != 0 || pipe2(tout, O_CLOEXEC) != 0 || pipe2(terr, O_CLOEXEC) != 0)
        std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        if (in == Stdin::Tubo)
            dup2(tin[0], 0);
        else if (in == Stdin::Cartella)
            dup2(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0);
        else
            close(0);
        if (out == Stdout::Tubo)
            dup2(tout[1], 1);
        else if (out == Stdout::DiscoPieno)
            dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), 1);
        else
            close(1);
        dup2(terr[1], 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(tin[0]);
    close(tout[1]);
    close(terr[1]);
    for (int fd : {tin[1], tout[0], terr[0]})
        fcntl(fd, F_SETFL, O_NONBLOCK);

    Esito e;
    std::size_t scritti = 0;
    int fd_in = tin[1];
    if (input.empty() || in != Stdin::Tubo) {
        close(fd_in);
        fd_in = -1;
    }
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    for (;;) {
        pollfd p[3] = {{fd_in, POLLOUT, 0}, {tout[0], POLLIN, 0}, {terr[0], POLLIN, 0}};
        poll(p, 3, 20);
        if (fd_in >= 0 && p[0].revents != 0) {
            ssize_t n = write(fd_in, input.data() + scritti, input.size() - scritti);
            if (n > 0)
                scritti += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN) || scritti == input.size()) {
                close(fd_in); // fine dell'input, o il programma non legge piu'
                fd_in = -1;
            }
        }
        raccogli(tout[0], e.out);
        raccogli(terr[0], e.err);
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) {
            // Uscito: il resto e' gia' nei tubi, anche se un nipote li tiene aperti.
            raccogli(tout[0], e.out);
            raccogli(terr[0], e.err);
            e.stato = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        if (std::chrono::steady_clock::now() > scadenza || e.out.size() + e.err.size() > troppo_output) {
            e.stato = attendi_fine(pid, true);
            break;
        }
    }
    if (fd_in >= 0)
        close(fd_in);
    close(tout[0]);
    close(terr[0]);
    return e;
}

// Una sessione al terminale: per ogni passo attende che lo schermo finisca con
// il testo atteso, poi digita la risposta.
struct Passo {
    std::string atteso, risposta;
};

struct Schermo {
    std::string testo;
    int stato = -1;
    std::string mancante; // il testo atteso e mai comparso
};

Schermo sessione_al_terminale(const std::vector<Passo> &passi)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        std::abort();
    std::string slave = ptsname(master);
    std::vector<std::string> parole = comando;
    std::vector<char *> argv = argv_di(parole);

    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int fd = open(slave.c_str(), O_RDWR); // diventa il terminale di controllo
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    Schermo s;
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    std::size_t inviato = 0; // lunghezza dello schermo all'ultima risposta
    auto leggi_fino_a = [&](const std::string &atteso) {
        bool aperto = true;
        while (aperto && std::chrono::steady_clock::now() < scadenza) {
            if (!atteso.empty() && s.testo.size() >= inviato + atteso.size() &&
                s.testo.compare(s.testo.size() - atteso.size(), atteso.size(), atteso) == 0)
                return true;
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[4096];
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0)
                    s.testo.append(buf, static_cast<std::size_t>(n));
                else
                    aperto = false; // EIO: il programma ha chiuso il terminale
            }
        }
        return false;
    };
    for (const Passo &p : passi) {
        if (!leggi_fino_a(p.atteso)) {
            s.mancante = p.atteso;
            break;
        }
        inviato = s.testo.size();
        if (write(master, p.risposta.data(), p.risposta.size()) < 0)
            std::abort();
    }
    if (s.mancante.empty())
        leggi_fino_a("");
    s.stato = attendi_fine(pid, !s.mancante.empty());
    close(master);
    return s;
}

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
    const char *nome, *input;
    int divisori_chiesti;
    const char *quoziente;
};

class DialogoRiuscito : public testing::TestWithParam<Riuscito> {};

TEST_P(DialogoRiuscito, StampaIlQuozienteDiProceduraEFunzione)
{
    const Riuscito &c = GetParam();
    Esito e = esegui(c.input);
    EXPECT_EQ(e.out, D + divisori(c.divisori_chiesti) + risultati(c.quoziente));
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(e.stato, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Esempi, DialogoRiuscito,
    testing::Values(
        Riuscito{"DieciTerzi", "10\n3\n", 1, "3.33"},
        // In singola precisione 3/40 e' 0.0750000030 e 9/40 e' 0.224999994:
        // in doppia si leggerebbe 0.07 e 0.23.
        Riuscito{"TreQuarantesimiInSingolaPrecisione", "3\n40\n", 1, "0.08"},
        Riuscito{"NoveQuarantesimiInSingolaPrecisione", "9\n40\n", 1, "0.22"},
        Riuscito{"LetturaInSingolaPrecisione", "16777217\n1\n", 1, "16777216.00"},
        Riuscito{"Negativo", "-7\n2\n", 1, "-3.50"},
        Riuscito{"DividendoZero", "0\n4\n", 1, "0.00"},
        Riuscito{"ZeroNegativo", "0\n-5\n", 1, "-0.00"},
        Riuscito{"OgniZeroRifiutato", "5\n0\n0.0\n-0\n2\n", 4, "2.50"},
        // 1e-50 diventa zero in singola precisione, 1e-40 resta un subnormale.
        Riuscito{"DivisoreCheDiventaZero", "1e-40\n1e-50\n1e-40\n", 2, "1.00"},
        Riuscito{"TraboccaInInfinito", "1e30\n1e-30\n", 1, "inf"},
        Riuscito{"LettoTroppoGrandeEInfinito", "1e39\n1\n", 1, "inf"},
        Riuscito{"MaiInFormaEsponenziale", "123456789\n0.001\n", 1, "123456782336.00"},
        Riuscito{"DivisoreNonUnNumeroAccettato", "1\nnan\n", 1, "nan"},
        Riuscito{"Esadecimale", "0x10\n0x4\n", 1, "4.00"},
        Riuscito{"SegniEdEsponenti", "+1.5e1 -3E0", 1, "-5.00"},
        Riuscito{"DueNumeriSuUnaRiga", "8 2\n", 1, "4.00"},
        Riuscito{"RigheVuoteIgnorate", "\n\n  10\t\n\n 3\n", 1, "3.33"},
        Riuscito{"IlRestoDellInputNonELetto", "10 3 e poi parole, 4,5\n", 1, "3.33"}),
    nome_del_caso<Riuscito>);

TEST(Argomenti, SonoIgnorati)
{
    const std::string atteso = D + V + risultati("3.33");
    for (std::vector<std::string> argomenti :
         {std::vector<std::string>{}, {"--help"}, {"-h", "5", "0"}, {"", "due parole", "1e30"}}) {
        Esito e = esegui("10 3\n", argomenti);
        EXPECT_EQ(e.out, atteso) << "argomenti: " << argomenti.size();
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(e.stato, 0);
    }
}

// --- Input che non da' un numero: un messaggio, stato 1, nessun risultato.

struct Fallito {
    const char *nome, *input;
    std::string out, err;
};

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
    testing::Values(
        Fallito{"NienteInput", "", D + "\n", "quoziente: input terminato prima del DIVIDENDO\n"},
        Fallito{"SoloSpazi", " \n\t\n", D + "\n", "quoziente: input terminato prima del DIVIDENDO\n"},
        Fallito{"MancaIlDivisore", "10\n", D + V + "\n", "quoziente: input terminato prima del DIVISORE\n"},
        Fallito{"SoloDivisoriNulli", "10 0 -0\n", D + divisori(3) + "\n",
                "quoziente: input terminato prima del DIVISORE\n"},
        Fallito{"DividendoParola", "dieci\n", D, non_numero("DIVIDENDO")},
        Fallito{"DividendoSoloSegno", "-\n3\n", D, non_numero("DIVIDENDO")},
        // "3,5" da' 3 al DIVIDENDO; la virgola resta per il DIVISORE.
        Fallito{"DecimaleConLaVirgola", "3,5\n2\n", D + V, non_numero("DIVISORE")},
        Fallito{"DivisoreParola", "10\ntre\n", D + V, non_numero("DIVISORE")},
        Fallito{"ParolaDopoUnoZero", "10\n0\nx\n", D + divisori(2), non_numero("DIVISORE")}),
    nome_del_caso<Fallito>);

// --- Errori del sistema su stdin e stdout.

TEST(ErroreDiLettura, RiportaLaDescrizioneDelSistema)
{
    struct {
        Stdin in;
        int errore;
    } casi[] = {{Stdin::Cartella, EISDIR}, {Stdin::Chiuso, EBADF}};
    for (const auto &c : casi) {
        Esito e = esegui("", {}, c.in);
        EXPECT_EQ(e.out, D);
        EXPECT_EQ(e.err, std::string("quoziente: errore di lettura: ") + std::strerror(c.errore) + "\n");
        EXPECT_EQ(e.stato, 1);
    }
}

TEST(ErroreDiScrittura, SiRiportaAllaFineConStato1)
{
    std::string molti_zeri = "10\n";
    for (int i = 0; i < 20000; ++i)
        molti_zeri += "0\n";
    molti_zeri += "3\n";
    struct {
        Stdout out;
        int errore;
    } casi[] = {{Stdout::DiscoPieno, ENOSPC}, {Stdout::Chiuso, EBADF}};
    for (const auto &c : casi)
        for (const std::string &input : {std::string("10\n0\n3\n"), molti_zeri}) {
            Esito e = esegui(input, {}, Stdin::Tubo, c.out);
            EXPECT_EQ(e.err, std::string("quoziente: errore di scrittura: ") + std::strerror(c.errore) + "\n");
            EXPECT_EQ(e.stato, 1);
        }
}

// --- Al terminale: ogni prompt e' sullo schermo prima che si risponda.

TEST(Terminale, OgniPromptApparePrimaDellaRisposta)
{
    Schermo s = sessione_al_terminale({{D, "10\n"}, {V, "0\n"}, {V, "3\n"}});
    ASSERT_EQ(s.mancante, "") << "sullo schermo c'era solo: " << s.testo;
    EXPECT_EQ(s.testo, a_terminale(D + "10\n" + V + "0\n" + V + "3\n" + risultati("3.33")));
    EXPECT_EQ(s.stato, 0);
}

TEST(Terminale, UnaRigaRispondeADuePrompt)
{
    Schermo s = sessione_al_terminale({{D, "8 2\n"}});
    ASSERT_EQ(s.mancante, "") << "sullo schermo c'era solo: " << s.testo;
    EXPECT_EQ(s.testo, a_terminale(D + "8 2\n" + V + risultati("4.00")));
    EXPECT_EQ(s.stato, 0);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2 && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "uso: %s [opzioni gtest] [lanciatore...] programma\n", argv[0]);
        return 2;
    }
    comando.assign(argv + 1, argv + argc);
    std::signal(SIGPIPE, SIG_IGN); // il programma puo' uscire senza leggere tutto l'input
    // Senza stdin (come in CI) pipe() potrebbe avere il descrittore 0.
    int fd;
    while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
    }
    close(fd);
    return RUN_ALL_TESTS();
}
