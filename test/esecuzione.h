// Esecuzione del programma nei test: come lo usa uno studente, con lo stdin da
// un tubo (o da un terminale), raccogliendo stdout, stderr e stato di uscita.
#pragma once

#include <string>
#include <vector>

// Il lanciatore (vuoto, valgrind, wine...) e il programma, dalla riga di comando.
extern std::vector<std::string> comando;

// Vero se il programma e' quello per Windows (eseguito sotto wine).
bool programma_windows();
// Vero se il programma gira su ARM a 64 bit: sotto qemu-aarch64, o sul processore stesso.
bool programma_arm();

enum class Stdin { Tubo, Cartella, Chiuso };
enum class Stdout { Tubo, DiscoPieno, Chiuso, SuStderr }; // SuStderr: un tubo solo, come con 2>&1

struct Esito {
    std::string out, err;
    int stato = -1; // codice di uscita, 128 + segnale; -1 se ucciso allo scadere del limite
};

Esito esegui(const std::string &input, const std::vector<std::string> &argomenti = {}, Stdin in = Stdin::Tubo,
             Stdout out = Stdout::Tubo);
// Avvia proprio queste parole, stdin e stdout su tubi (es. strace, poi il lanciatore e il programma).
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
