// Esecuzione del programma nei test: come lo usa uno studente, con lo stdin da una
// pipe (o da un terminale), raccogliendo stdout, stderr e stato di uscita.
#pragma once

#include <string>
#include <vector>

// Il lanciatore (vuoto, valgrind, wine...) e il programma, dalla riga di comando.
extern std::vector<std::string> comando;

// Che cosa avvia il programma provato: nulla (lo avviano i test stessi) o un
// lanciatore, riconosciuto dal nome del suo comando.
enum class Lanciatore { Nessuno, Valgrind, Wine, Qemu, Altro };
Lanciatore lanciatore();
// Vero se il programma e' quello per Windows (eseguito sotto wine).
bool programma_windows();
// Vero se il programma gira su ARM a 64 bit: sotto qemu-aarch64, o sul processore stesso.
bool programma_arm();

// ZeriSenzaFine: dopo l'input, divisori nulli finche' il programma legge.
// NonBloccante: una pipe non bloccante con l'input gia' dentro, che resta aperta:
// quando l'input e' letto tutto, la lettura seguente fallisce con EAGAIN.
enum class Stdin { Pipe, Cartella, Chiuso, SoloScrittura, ZeriSenzaFine, NonBloccante };
// SuStderr: una pipe sola, come con 2>&1. PipeChiusa: nessuno legge, e SIGPIPE fa
// come in una shell; PipeChiusaSigpipeIgnorato: nessuno legge, e la write da' EPIPE.
// FileLimitato: un file con un limite di dimensione (RLIMIT_FSIZE) e SIGXFSZ ignorato.
enum class Stdout { Pipe, DiscoPieno, Chiuso, SuStderr, PipeChiusa, PipeChiusaSigpipeIgnorato, FileLimitato };

struct Esito {
    std::string out, err;
    int stato = -1; // codice di uscita, o 128 + segnale (un programma che non finisce ferma il test)
};

Esito esegui(const std::string &input, const std::vector<std::string> &argomenti = {}, Stdin in = Stdin::Pipe,
             Stdout out = Stdout::Pipe);
// Con lo spazio di indirizzi del programma limitato a `byte` (RLIMIT_AS).
Esito esegui_con_poca_memoria(const std::string &input, std::size_t byte);
// Con stdout su un file che non puo' superare `byte`; e.out e' cio' che il file contiene.
Esito esegui_su_file_limitato(const std::string &input, std::size_t byte);
// Con stdout su una pipe non bloccante che nessuno legge finche' il programma non
// ha letto tutto `prima`; poi la pipe si svuota, e arriva `dopo`.
Esito esegui_svuotando_tardi(const std::string &prima, const std::string &dopo);
// Avvia proprio queste parole, stdin e stdout su pipe (es. strace, poi il lanciatore e il programma).
Esito esegui_parole(const std::vector<std::string> &parole, const std::string &input);

// Una sessione come la vive chi risponde: per ogni passo attende che lo schermo
// finisca con il testo atteso, poi scrive la risposta.
struct Passo {
    std::string atteso, risposta;
};

// Dove il programma legge e scrive. Lo schermo e' il terminale, oppure una pipe
// che porta stderr e, se non va altrove, stdout.
enum class Console {
    Terminale,                    // stdin, stdout e stderr sul terminale
    Pipe,                         // stdin da una pipe, stdout e stderr su un'altra (un IDE, uno script)
    TerminaleInSolaLettura,       // stdin dal terminale, stdout lo stesso terminale aperto in sola lettura
    TerminaleEDiscoPieno,         // stdin dal terminale, stdout /dev/full
    TerminaleCheRiaggancia,       // stdin dal terminale, che si chiude dopo l'ultimo passo
    StdoutTerminaleCheRiaggancia, // stdin da una pipe, stdout il terminale, che si chiude
                                  // dopo l'ultimo prompt e prima dell'ultima risposta
};

struct Schermo {
    std::string testo;
    int stato = -1;       // -1 se fermato perche' il testo atteso non e' mai comparso
    std::string mancante; // il testo atteso e mai comparso
};

Schermo sessione(Console console, const std::vector<Passo> &passi);
