// Esecuzione del programma nei test: come lo usa uno studente, con lo stdin da una
// pipe (o da un terminale), raccogliendo stdout, stderr e stato di uscita.
#pragma once

#include <string>
#include <vector>

// Il lanciatore (vuoto, valgrind, wine...) e il programma, dalla riga di comando.
extern std::vector<std::string> comando;

// Vero se il programma e' quello per Windows (eseguito sotto wine).
bool programma_windows();
// Vero se il programma gira su ARM a 64 bit: sotto qemu-aarch64, o sul processore stesso.
bool programma_arm();

// ZeriSenzaFine: dopo l'input, divisori nulli finche' il programma legge.
enum class Stdin { Pipe, Cartella, Chiuso, SoloScrittura, ZeriSenzaFine };
// SuStderr: una pipe sola, come con 2>&1. PipeChiusa: nessuno legge, e SIGPIPE e' ignorato.
enum class Stdout { Pipe, DiscoPieno, Chiuso, SuStderr, PipeChiusa };

struct Esito {
    std::string out, err;
    int stato = -1; // codice di uscita, 128 + segnale; -1 se ucciso allo scadere del limite
};

Esito esegui(const std::string &input, const std::vector<std::string> &argomenti = {}, Stdin in = Stdin::Pipe,
             Stdout out = Stdout::Pipe);
// Con lo spazio di indirizzi del programma limitato a `byte` (RLIMIT_AS).
Esito esegui_con_poca_memoria(const std::string &input, std::size_t byte);
// Con stdout su una pipe non bloccante che nessuno legge finche' il programma non
// ha letto tutto `prima`; poi la pipe si svuota, e arriva `dopo`.
Esito esegui_svuotando_tardi(const std::string &prima, const std::string &dopo);
// Avvia proprio queste parole, stdin e stdout su pipe (es. strace, poi il lanciatore e il programma).
Esito esegui_parole(const std::vector<std::string> &parole, const std::string &input);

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

Schermo sessione_al_terminale(const std::vector<Passo> &passi);
