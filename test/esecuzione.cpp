// Avvio del programma nei test, con un limite di tempo, e il main dei test.

#include "esecuzione.h"

#include "attesi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

std::vector<std::string> comando;

Lanciatore lanciatore()
{
    if (comando.size() < 2)
        return Lanciatore::Nessuno;
    const std::string &c = comando.front();
    const std::string nome = c.substr(c.rfind('/') + 1); // npos + 1 e' 0
    if (nome == "valgrind")
        return Lanciatore::Valgrind;
    if (nome == "wine" || nome == "wine64")
        return Lanciatore::Wine;
    if (nome.rfind("qemu-", 0) == 0)
        return Lanciatore::Qemu;
    return Lanciatore::Altro;
}

bool programma_windows()
{
    return lanciatore() == Lanciatore::Wine;
}

bool programma_arm()
{
#if defined(__aarch64__)
    if (lanciatore() != Lanciatore::Qemu && !programma_windows())
        return true; // i test stessi girano su ARM
#endif
    return lanciatore() == Lanciatore::Qemu && comando.front().find("aarch64") != std::string::npos;
}

namespace {

// Ogni esecuzione ha un limite: da solo il programma risponde in pochi millisecondi,
// e uno bloccato (un prompt rimasto nel buffer, un ciclo che non legge piu') ferma il
// test al primo caso, in pochi secondi. Un lanciatore del programma (valgrind, wine,
// qemu) lo rende molto piu' lento; un altro comando davanti (strace), meno.
std::chrono::milliseconds limite(const std::vector<std::string> &parole)
{
    const std::chrono::milliseconds da_solo(2000);
    return da_solo * (lanciatore() == Lanciatore::Nessuno ? 1 : 30) *
           (parole.front() == comando.front() ? 1 : 5);
}

// Lo scadere del limite, o troppo output: il test si ferma qui, con un fallimento
// che lo dice (scritto prima, perche' porti le tracce di SCOPED_TRACE del test).
struct NonFinito : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void non_finito(const std::string &perche)
{
    ADD_FAILURE() << "il programma non e' finito: " << perche;
    throw NonFinito("il test si ferma al primo programma che non finisce");
}
std::string dopo(std::chrono::milliseconds ms)
{
    char s[32];
    std::snprintf(s, sizeof s, "fermato dopo %.1f s", static_cast<double>(ms.count()) / 1000);
    return s;
}

// Nel figlio, prima di exec: ogni segnale al suo effetto predefinito e nessuno
// bloccato, qualunque cosa ignori o blocchi chi ha avviato i test; SIGPIPE
// ignorato solo se il caso lo chiede.
void segnali_predefiniti(bool sigpipe_ignorato = false)
{
    for (int s = 1; s < NSIG; ++s)
        std::signal(s, SIG_DFL); // SIGKILL, SIGSTOP e i numeri vuoti rifiutano: va bene
    if (sigpipe_ignorato)
        std::signal(SIGPIPE, SIG_IGN);
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
}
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

// I figli dei test ancora vivi. Sono i nipoti del programma che
// hanno lasciato il suo gruppo (setsid) e hanno perso il genitore: li adottano i
// test, che ne sono il subreaper (vedi main).
std::vector<pid_t> figli_rimasti()
{
    std::vector<pid_t> figli;
    DIR *d = opendir("/proc");
    if (d == nullptr)
        return figli;
    const std::string io = std::to_string(getpid());
    while (const dirent *voce = readdir(d)) {
        if (voce->d_name[0] < '1' || voce->d_name[0] > '9')
            continue;
        // "pid (nome) stato ppid ...": il nome puo' contenere spazi e parentesi.
        std::ifstream f(std::string("/proc/") + voce->d_name + "/stat");
        std::string stat;
        std::getline(f, stat);
        const std::size_t aperta = stat.find('(');
        const std::size_t chiusa = stat.rfind(')');
        std::istringstream resto(chiusa == std::string::npos ? std::string() : stat.substr(chiusa + 1));
        std::string stato;
        std::string ppid;
        if (!(resto >> stato >> ppid) || ppid != io)
            continue;
        // Il wineserver e' di wine, non del programma: serve al caso seguente, e si
        // ferma da se' quando wine non lo usa piu'.
        if (programma_windows() && stat.compare(aperta + 1, 10, "wineserver") == 0)
            continue;
        figli.push_back(static_cast<pid_t>(std::stol(voce->d_name)));
    }
    closedir(d);
    return figli;
}

// Dopo ogni caso non resta nulla del programma: i figli adottati si fermano e si
// attendono, finche' non ne arrivano altri (i loro figli, adottati a loro volta).
// Un figlio non ancora atteso tiene il suo numero: kill non colpisce nessun altro.
void ferma_i_rimasti()
{
    for (;;) {
        int st = 0;
        const pid_t raccolto = waitpid(-1, &st, WNOHANG);
        if (raccolto > 0 || (raccolto < 0 && errno == EINTR))
            continue;
        if (raccolto < 0) // ECHILD: nessun figlio, il caso comune
            return;
        const std::vector<pid_t> vivi = figli_rimasti();
        if (vivi.empty())
            return;
        for (pid_t p : vivi)
            kill(p, SIGKILL);
        for (pid_t p : vivi)
            while (waitpid(p, &st, 0) < 0 && errno == EINTR) {
            }
    }
}

// Ogni figlio e' a capo di un gruppo di processi suo: alla fine il gruppo intero si
// ferma, con cio' che un lanciatore (strace, valgrind, wine, qemu) ha avviato, e il
// figlio si attende. Il gruppo si ferma prima di attendere il figlio: finche' questo
// non e' atteso il suo numero non si riusa, e kill non colpisce nessun altro. Poi si
// ferma cio' che ha lasciato il gruppo.
int attendi_fine(pid_t pid, bool uccidi)
{
    if (uccidi)
        kill(-pid, SIGKILL);
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    ferma_i_rimasti();
    return uccidi ? -1 : stato_di(st);
}

// Vero se il figlio e' uscito; non lo si attende ancora (vedi attendi_fine).
bool uscito(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Nel figlio: se una preparazione fallisce, lo si dice e si esce con 125, uno stato
// che il programma non da' mai (esce con 0 o 1), invece di provare un'altra cosa.
void ok(bool riuscito, const char *che_cosa)
{
    if (riuscito)
        return;
    dprintf(2, "test: nel figlio, %s: %s\n", che_cosa, std::strerror(errno));
    _exit(125);
}
void sposta(int da, int a, const char *che_cosa)
{
    ok(da >= 0 && dup2(da, a) == a, che_cosa);
}

// Nel figlio, prima di exec: un gruppo di processi suo, e nessun descrittore oltre a
// 0, 1 e 2 (chi avvia i test, come ctest, ne lascia aperti altri senza O_CLOEXEC).
// close_range c'e' da glibc 2.34 (lo cerca CMake) e da Linux 5.9; altrimenti si
// chiudono uno per uno i descrittori aperti, elencati in /proc/self/fd.
void solo_stdin_stdout_stderr()
{
    ok(setpgid(0, 0) == 0 || getpgrp() == getpid(), "setpgid");
#ifdef QUOZIENTE_CLOSE_RANGE
    if (close_range(3, ~0U, 0) == 0)
        return;
    ok(errno == ENOSYS, "close_range");
#endif
    // I test non hanno altri thread: dopo fork si puo' allocare.
    std::vector<int> aperti;
    DIR *d = opendir("/proc/self/fd");
    ok(d != nullptr, "/proc/self/fd");
    while (const dirent *voce = readdir(d)) {
        const int fd = std::atoi(voce->d_name);
        if (fd > 2 && fd != dirfd(d))
            aperti.push_back(fd);
    }
    closedir(d);
    for (int fd : aperti)
        close(fd);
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

// Come avviare il programma: oltre a stdin e stdout, un limite di memoria e, per
// una pipe svuotata tardi, l'input che arriva dopo lo svuotamento.
struct Avvio {
    Stdin in = Stdin::Pipe;
    Stdout out = Stdout::Pipe;
    rlim_t memoria = 0;                // RLIMIT_AS, se non 0
    int file = -1;                     // con Stdout::FileLimitato, il file di stdout
    rlim_t byte_file = 0;              // e il suo RLIMIT_FSIZE
    const std::string *dopo = nullptr; // non nullo: stdout non bloccante, letto solo alla fine di input
};

// Con Stdin::ZeriSenzaFine, dopo l'input si scrive questo, ancora e ancora.
const std::string zeri = divisori_nulli(32768);

// Vero se un thread del processo e' fermo in read(0, ...): /proc/PID/task/*/syscall
// comincia con il numero di read e il descrittore 0.
bool legge_stdin(pid_t pid)
{
    const std::string attesa = std::to_string(SYS_read) + " 0x0 ";
    const std::string cartella = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(cartella.c_str());
    if (d == nullptr)
        return false;
    bool trovato = false;
    while (const dirent *voce = readdir(d)) {
        std::ifstream f(cartella + "/" + voce->d_name + "/syscall");
        std::string riga;
        if (voce->d_name[0] != '.' && std::getline(f, riga) && riga.rfind(attesa, 0) == 0)
            trovato = true;
    }
    closedir(d);
    return trovato;
}

// Byte ancora nella pipe, non letti dal programma (FIONREAD vale anche dal lato che scrive).
int non_letti(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// Il figlio di esegui_una_volta: stdin, stdout e stderr come li vuole il caso, poi exec.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): i descrittori delle pipe, nell'ordine 0, 1, 2
[[noreturn]] void avvia_figlio(std::vector<char *> &argv, const Avvio &a, int in, int out, int err,
                               int chiusa)
{
    // I segnali come li lascia una shell, a meno che il caso voglia il messaggio
    // di EPIPE, o la write oltre il limite del file (EFBIG, non SIGXFSZ).
    segnali_predefiniti(a.out == Stdout::PipeChiusaSigpipeIgnorato);
    if (a.out == Stdout::FileLimitato) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite_file = {a.byte_file, a.byte_file};
        ok(setrlimit(RLIMIT_FSIZE, &limite_file) == 0, "setrlimit(RLIMIT_FSIZE)");
    }
    if (a.in == Stdin::Pipe || a.in == Stdin::ZeriSenzaFine || a.in == Stdin::NonBloccante)
        sposta(in, 0, "stdin dalla pipe");
    else if (a.in == Stdin::Cartella)
        sposta(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0, "stdin dalla cartella /");
    else if (a.in == Stdin::SoloScrittura)
        sposta(open("/dev/null", O_WRONLY | O_CLOEXEC), 0, "stdin da /dev/null in sola scrittura");
    else
        close(0);
    if (a.out == Stdout::Pipe)
        sposta(out, 1, "stdout sulla pipe");
    else if (a.out == Stdout::FileLimitato)
        sposta(a.file, 1, "stdout sul file");
    else if (a.out == Stdout::DiscoPieno)
        sposta(open("/dev/full", O_WRONLY | O_CLOEXEC), 1, "stdout su /dev/full");
    else if (a.out == Stdout::SuStderr)
        sposta(err, 1, "stdout sulla pipe di stderr");
    else if (a.out == Stdout::PipeChiusa || a.out == Stdout::PipeChiusaSigpipeIgnorato)
        sposta(chiusa, 1, "stdout sulla pipe senza lettore");
    else
        close(1);
    if (a.in == Stdin::NonBloccante)
        ok(fcntl(0, F_SETFL, O_NONBLOCK) == 0, "stdin non bloccante");
    if (a.dopo != nullptr)
        ok(fcntl(1, F_SETFL, O_NONBLOCK) == 0, "stdout non bloccante");
    sposta(err, 2, "stderr sulla pipe");
    if (a.memoria != 0) {
        const rlimit limite_memoria = {a.memoria, a.memoria};
        ok(setrlimit(RLIMIT_AS, &limite_memoria) == 0, "setrlimit(RLIMIT_AS)");
    }
    solo_stdin_stdout_stderr();
    execvp(argv[0], argv.data());
    _exit(127);
}

Esito esegui_una_volta(std::vector<std::string> parole, std::string input, const Avvio &a)
{
    std::vector<char *> argv = argv_di(parole);

    int tin[2];
    int tout[2];
    int terr[2];
    int chiusa[2]; // una pipe che nessuno legge: il lato che legge si chiude subito
    if (pipe2(tin, O_CLOEXEC) != 0 || pipe2(tout, O_CLOEXEC) != 0 || pipe2(terr, O_CLOEXEC) != 0 ||
        pipe2(chiusa, O_CLOEXEC) != 0)
        std::abort();
    close(chiusa[0]);
    const bool da_pipe = a.in == Stdin::Pipe || a.in == Stdin::ZeriSenzaFine || a.in == Stdin::NonBloccante;
    // L'input non bloccante e' tutto nella pipe prima dell'avvio: il programma non
    // trova mai la pipe vuota prima di averlo letto tutto.
    if (a.in == Stdin::NonBloccante &&
        write(tin[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    pid_t pid = fork();
    if (pid == 0)
        avvia_figlio(argv, a, tin[0], tout[1], terr[1], chiusa[1]);
    setpgid(pid, pid); // anche qui: il gruppo c'e' prima di ogni kill
    close(tin[0]);
    close(tout[1]);
    close(terr[1]);
    close(chiusa[1]);
    for (int fd : {tin[1], tout[0], terr[0]})
        fcntl(fd, F_SETFL, O_NONBLOCK);

    Esito e;
    std::size_t scritti = 0;
    int fd_in = tin[1];
    int tenuto_aperto = -1; // la pipe non bloccante, che non arriva mai alla fine
    if (a.in == Stdin::NonBloccante) {
        tenuto_aperto = fd_in;
        fd_in = -1;
    } else if (input.empty() || !da_pipe) {
        close(fd_in);
        fd_in = -1;
    }
    // Con una pipe svuotata tardi: prima si attende che il programma abbia letto tutto
    // input e chieda ancora (uno spazio, che non risponde a nulla), poi si svuota stdout.
    enum { Prima, Spazio, Dopo } fase = a.dopo != nullptr ? Prima : Dopo;
    const auto inizio = std::chrono::steady_clock::now();
    const auto scadenza = inizio + limite(parole);
    std::string non_finisce; // perche' il programma si e' fermato senza che finisse
    for (;;) {
        pollfd p[3] = {
            {scritti < input.size() ? fd_in : -1, POLLOUT, 0}, {tout[0], POLLIN, 0}, {terr[0], POLLIN, 0}};
        poll(p, 3, fase == Dopo ? 20 : 1);
        if (fd_in >= 0 && scritti == input.size() && fase != Dopo && non_letti(fd_in) == 0) {
            if (fase == Prima) {
                input += " ";
                fase = Spazio;
            } else {
                raccogli(tout[0], e.out);
                input += *a.dopo;
                fase = Dopo;
            }
        }
        if (fd_in >= 0 && scritti < input.size() && p[0].revents != 0) {
            ssize_t n = write(fd_in, input.data() + scritti, input.size() - scritti);
            if (n > 0)
                scritti += static_cast<std::size_t>(n);
            if (scritti == input.size() && a.in == Stdin::ZeriSenzaFine) {
                input = zeri;
                scritti = 0;
            }
            if ((n < 0 && errno != EAGAIN) || (scritti == input.size() && fase == Dopo)) {
                close(fd_in); // fine dell'input, o il programma non legge piu'
                fd_in = -1;
            }
        }
        if (fase == Dopo)
            raccogli(tout[0], e.out);
        raccogli(terr[0], e.err);
        if (uscito(pid)) {
            // Uscito: il resto e' gia' nelle pipe, anche se un nipote le tiene aperte.
            raccogli(tout[0], e.out);
            raccogli(terr[0], e.err);
            e.stato = attendi_fine(pid, false);
            break;
        }
        const auto ora = std::chrono::steady_clock::now();
        if (ora > scadenza || e.out.size() + e.err.size() > troppo_output) {
            e.stato = attendi_fine(pid, true);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ora - inizio);
            non_finisce = ora > scadenza ? dopo(ms)
                                         : "ha scritto piu' di " + std::to_string(troppo_output >> 20) +
                                               " MiB, " + dopo(ms);
            break;
        }
    }
    for (int fd : {fd_in, tenuto_aperto})
        if (fd >= 0)
            close(fd);
    close(tout[0]);
    close(terr[0]);
    if (!non_finisce.empty())
        non_finito(non_finisce);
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
    Avvio a;
    a.in = in;
    a.out = out;
    Esito e = esegui_una_volta(parole, input, a);
    // Sotto wine, di rado e solo con molti avvii in parallelo, il processo esce con 1 senza
    // scrivere nulla, nemmeno il primo prompt: e' l'avvio di wine che fallisce, non il
    // programma (in serie non succede). Si riprova una volta sola.
    if (programma_windows() && e.stato == 1 && e.out.empty() && e.err.empty())
        e = esegui_una_volta(parole, input, a);
    return e;
}

Esito esegui_con_poca_memoria(const std::string &input, std::size_t byte)
{
    Avvio a;
    a.memoria = byte;
    return esegui_una_volta(comando, input, a);
}

Esito esegui_su_file_limitato(const std::string &input, std::size_t byte)
{
    const char *cartella = std::getenv("TMPDIR");
    std::string nome = std::string(cartella != nullptr && *cartella != '\0' ? cartella : "/tmp") +
                       "/quoziente-stdout-XXXXXX";
    Avvio a;
    a.out = Stdout::FileLimitato;
    a.file = mkostemp(nome.data(), O_CLOEXEC);
    if (a.file < 0)
        std::abort();
    unlink(nome.c_str());
    a.byte_file = byte;
    Esito e = esegui_una_volta(comando, input, a);
    // Lo stdout del programma e' il file: e.out e' cio' che vi e' rimasto.
    lseek(a.file, 0, SEEK_SET);
    raccogli(a.file, e.out);
    close(a.file);
    return e;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): i due pezzi nell'ordine in cui arrivano
Esito esegui_svuotando_tardi(const std::string &prima, const std::string &dopo)
{
    Avvio a;
    a.dopo = &dopo;
    return esegui_una_volta(comando, prima, a);
}

Esito esegui_parole(const std::vector<std::string> &parole, const std::string &input)
{
    return esegui_una_volta(parole, input, Avvio());
}

Schermo sessione(Console console, const std::vector<Passo> &passi)
{
    const bool da_terminale = console != Console::Pipe;
    // Il terminale che si chiude e' lo stdout soltanto: stdin resta una pipe.
    const bool stdin_da_terminale = da_terminale && console != Console::StdoutTerminaleCheRiaggancia;
    const bool stdout_al_terminale =
        console == Console::Terminale || console == Console::StdoutTerminaleCheRiaggancia;
    const bool riaggancia =
        console == Console::TerminaleCheRiaggancia || console == Console::StdoutTerminaleCheRiaggancia;
    int master = -1;
    std::string slave;
    if (da_terminale) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            std::abort();
        slave = ptsname(master);
    }
    int tin[2];
    int schermo[2];
    if (pipe2(tin, O_CLOEXEC) != 0 || pipe2(schermo, O_CLOEXEC) != 0)
        std::abort();
    std::vector<std::string> parole = comando;
    std::vector<char *> argv = argv_di(parole);

    pid_t pid = fork();
    if (pid == 0) {
        segnali_predefiniti();
        if (da_terminale) {
            ok(setsid() >= 0, "setsid"); // una sessione nuova e' anche un gruppo di processi nuovo
            // Diventa il terminale di controllo, tranne quelli che riagganciano: il SIGHUP
            // chiuderebbe il programma, e si vuole la lettura o la scrittura che fallisce
            // (come con nohup, o con un altro terminale, < /dev/pts/N).
            int fd = open(slave.c_str(), (riaggancia ? O_RDWR | O_NOCTTY : O_RDWR) | O_CLOEXEC);
            ok(fd >= 0, "il terminale");
            sposta(stdin_da_terminale ? fd : tin[0], 0, "stdin");
            sposta(console == Console::Terminale ? fd : schermo[1], 2, "stderr");
            if (stdout_al_terminale)
                sposta(fd, 1, "stdout sul terminale");
            else if (console == Console::TerminaleInSolaLettura)
                sposta(open(slave.c_str(), O_RDONLY | O_CLOEXEC), 1, "stdout sul terminale in sola lettura");
            else if (console == Console::TerminaleEDiscoPieno)
                sposta(open("/dev/full", O_WRONLY | O_CLOEXEC), 1, "stdout su /dev/full");
            else
                sposta(schermo[1], 1, "stdout sulla pipe");
        } else {
            sposta(tin[0], 0, "stdin dalla pipe");
            sposta(schermo[1], 1, "stdout sulla pipe");
            sposta(schermo[1], 2, "stderr sulla pipe");
        }
        solo_stdin_stdout_stderr();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (!da_terminale)
        setpgid(pid, pid); // con il terminale ci pensa setsid nel figlio
    close(tin[0]);
    close(schermo[1]);
    const int tastiera = stdin_da_terminale ? master : tin[1];
    // Lo schermo: il terminale, se vi scrive stdout, e la pipe di stderr (e di stdout, se non va altrove).
    int schermi[2] = {stdout_al_terminale ? master : -1, schermo[0]};

    Schermo s;
    const auto inizio = std::chrono::steady_clock::now();
    const auto scadenza = inizio + limite(parole);
    std::size_t inviato = 0; // lunghezza dello schermo all'ultima risposta
    auto aperto = [&] { return schermi[0] >= 0 || schermi[1] >= 0; };
    auto leggi_fino_a = [&](const std::string &atteso) {
        while (aperto() && std::chrono::steady_clock::now() < scadenza) {
            if (!atteso.empty() && s.testo.size() >= inviato + atteso.size() &&
                s.testo.compare(s.testo.size() - atteso.size(), atteso.size(), atteso) == 0)
                return true;
            pollfd p[2] = {{schermi[0], POLLIN, 0}, {schermi[1], POLLIN, 0}};
            if (poll(p, 2, 20) <= 0)
                continue;
            for (int k = 0; k < 2; ++k) {
                if (p[k].revents == 0)
                    continue;
                char buf[4096];
                ssize_t n = read(schermi[k], buf, sizeof buf);
                if (n > 0)
                    s.testo.append(buf, static_cast<std::size_t>(n));
                else
                    schermi[k] = -1; // EIO dal terminale, o la fine della pipe
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < passi.size(); ++i) {
        if (!leggi_fino_a(passi[i].atteso)) {
            s.mancante = passi[i].atteso;
            break;
        }
        inviato = s.testo.size();
        // Lo stdout che riaggancia si chiude dopo l'ultimo prompt, prima dell'ultima risposta.
        if (console == Console::StdoutTerminaleCheRiaggancia && i + 1 == passi.size()) {
            close(master);
            master = schermi[0] = -1;
        }
        if (write(tastiera, passi[i].risposta.data(), passi[i].risposta.size()) < 0)
            std::abort();
    }
    if (console == Console::TerminaleCheRiaggancia) {
        // Il terminale riaggancia quando il programma e' fermo a leggere: quella lettura
        // da' EIO. Una lettura che cominciasse dopo darebbe la fine dell'input.
        while (!legge_stdin(pid) && std::chrono::steady_clock::now() < scadenza)
            poll(nullptr, 0, 1);
        close(master);
        master = -1;
    }
    close(tin[1]); // le risposte sono date: poi l'input da pipe finisce
    if (s.mancante.empty())
        leggi_fino_a("");
    // Un programma che aspetta ancora una risposta si ferma allo scadere del limite.
    s.stato = attendi_fine(pid, !s.mancante.empty() || aperto());
    for (int fd : {master, schermo[0]})
        if (fd >= 0)
            close(fd);
    if (std::chrono::steady_clock::now() >= scadenza)
        non_finito(dopo(std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - inizio)) +
                   (s.mancante.empty() ? "" : ", prima di scrivere " + testing::PrintToString(s.mancante)) +
                   "; sullo schermo: " + testing::PrintToString(s.testo));
    if (programma_windows())
        s.testo = senza_cr(s.testo);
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
    // I processi del programma che lasciano il suo gruppo, rimasti senza genitore,
    // diventano figli dei test e si fermano dopo ogni caso (ferma_i_rimasti).
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("test: prctl(PR_SET_CHILD_SUBREAPER)");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // il programma puo' uscire senza leggere tutto l'input
    // Con SIGCHLD ignorato (lo si eredita da chi avvia i test) i figli non si
    // possono attendere: waitpid darebbe ECHILD, e ogni caso finirebbe allo scadere.
    std::signal(SIGCHLD, SIG_DFL);
    // Senza stdin (come in CI) pipe() potrebbe avere il descrittore 0.
    int fd;
    while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
    }
    close(fd);
    return RUN_ALL_TESTS();
}
