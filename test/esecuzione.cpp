// Avvio del programma nei test, con un limite di tempo, e il main dei test.

#include "esecuzione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::vector<std::string> comando;

bool programma_windows()
{
    const std::string &p = comando.back();
    return p.size() >= 4 && p.compare(p.size() - 4, 4, ".exe") == 0;
}

bool programma_arm()
{
#if defined(__aarch64__)
    if (!programma_windows())
        return true; // i test stessi girano su ARM
#endif
    return std::any_of(comando.begin(), comando.end(), [](const std::string &parola) {
        return parola.find("qemu-aarch64") != std::string::npos;
    });
}

namespace {

// Ogni esecuzione ha un limite: un programma bloccato fa fallire il test, non la CI.
constexpr auto limite = std::chrono::seconds(60);
constexpr std::size_t troppo_output = 8 << 20;

std::vector<char *> argv_di(std::vector<std::string> &parole)
{
    std::vector<char *> argv(parole.size() + 1, nullptr); // execvp vuole un nullptr in fondo
    std::transform(parole.begin(), parole.end(), argv.begin(), [](std::string &p) { return p.data(); });
    return argv;
}

int stato_di(int st)
{
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

int attendi_fine(pid_t pid, bool uccidi)
{
    if (uccidi)
        kill(pid, SIGKILL);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return uccidi ? -1 : stato_di(st);
}

// Aggiunge a dove quanto e' gia' pronto su fd (non bloccante).
void raccogli(int fd, std::string &dove)
{
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        dove.append(buf, static_cast<std::size_t>(n));
}

std::string senza_cr(const std::string &s)
{
    std::string t;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s.compare(i, 2, "\r\n") != 0)
            t += s[i];
    return t;
}

Esito esegui_una_volta(std::vector<std::string> parole, const std::string &input, Stdin in, Stdout out)
{
    std::vector<char *> argv = argv_di(parole);

    int tin[2];
    int tout[2];
    int terr[2];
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
        else if (out == Stdout::SuStderr)
            dup2(terr[1], 1);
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
            e.stato = stato_di(st);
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
    if (programma_windows()) { // la C runtime di Windows scrive "\r\n"
        e.out = senza_cr(e.out);
        e.err = senza_cr(e.err);
    }
    return e;
}

} // namespace

Esito esegui(const std::string &input, const std::vector<std::string> &argomenti, Stdin in, Stdout out)
{
    std::vector<std::string> parole = comando;
    parole.insert(parole.end(), argomenti.begin(), argomenti.end());
    Esito e = esegui_una_volta(parole, input, in, out);
    // Sotto wine, di rado e solo con molti avvii in parallelo, il processo esce con 1 senza
    // scrivere nulla, nemmeno il primo prompt: e' l'avvio di wine che fallisce, non il
    // programma (in serie non succede). Si riprova una volta sola.
    if (programma_windows() && e.stato == 1 && e.out.empty() && e.err.empty())
        e = esegui_una_volta(parole, input, in, out);
    return e;
}

Esito esegui_parole(const std::vector<std::string> &parole, const std::string &input)
{
    return esegui_una_volta(parole, input, Stdin::Tubo, Stdout::Tubo);
}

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
    bool aperto = true;      // falso quando il programma ha chiuso il terminale
    auto leggi_fino_a = [&](const std::string &atteso) {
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
    // Un programma che aspetta ancora una risposta si ferma allo scadere del limite.
    s.stato = attendi_fine(pid, !s.mancante.empty() || aperto);
    close(master);
    return s;
}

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
