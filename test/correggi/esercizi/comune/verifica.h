// Una verifica minima per le prove di correggi: segue il patto fra la verifica di un
// esercizio e la correzione della classe (--file, --macchina, --esegui-con), con un
// caso per riga di una tabella. Le verifiche vere degli esercizi stanno in esercizi/.
#ifndef VERIFICA_H
#define VERIFICA_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef VERIFICA_GXX
#define VERIFICA_GXX "g++"
#endif

struct Caso {
    const char *nome;
    const char *ingresso;
    const char *atteso;   // una riga che l'output deve contenere
    // Shown only when the program ends with status 0 but its output lacks atteso.
    const char *consiglio;
};

// Returns the bytes of the whole file, or an empty string if it can't be opened, so callers can't
// tell a missing file from an empty one.
static std::string verifica_leggi(const char *nome)
{
    std::string s;
    FILE *f = std::fopen(nome, "rb");
    if (!f)
        return s;
    char pezzo[4096];
    size_t n;
    while ((n = std::fread(pezzo, 1, sizeof pezzo, f)) > 0)
        s.append(pezzo, n);
    std::fclose(f);
    return s;
}

// Lo stato d'uscita di un comando avviato da std::system.
static int verifica_stato(int s)
{
#ifdef _WIN32
    return s;
#else
    // The low seven bits hold the signal that ended the command, reported as a shell does: signal
    // 11 becomes 139.
    if ((s & 0x7f) != 0)
        return 128 + (s & 0x7f);
    // Otherwise the exit code is in the next byte: 31744 gives 124.
    return (s >> 8) & 0xff;
#endif
}

// Compiles file once, then runs each case with ingresso as stdin and searches stdout for atteso;
// returns 1 if any case fails. Paths are relative, so it must start in the directory that holds
// file.
static int verifica(int argc, char **argv, const char *file, const Caso *casi, int quanti)
{
    bool macchina = false;
    std::string prefisso;
    for (int i = 1; i < argc; ++i) {
        // Returns before anything is compiled or run.
        if (std::strcmp(argv[i], "--file") == 0) {
            std::printf("%s\n", file);
            return 0;
        }
        if (std::strcmp(argv[i], "--macchina") == 0)
            macchina = true;
        else if (std::strcmp(argv[i], "--esegui-con") == 0 && i + 1 < argc)
            prefisso = std::string(argv[++i]) + " ";
    }
    // mkdir fails if the directory exists; the result isn't checked, so a repeated run goes on.
    std::system("mkdir verifica-lavoro");
    std::string compila = std::string(VERIFICA_GXX) + " -o verifica-lavoro/programma " + file +
                          " 2> verifica-lavoro/compila.txt";
    std::string primo;
    if (std::system(compila.c_str()) != 0) {
        primo = verifica_leggi("verifica-lavoro/compila.txt");
        // Of the compiler's messages only the line with the first "error" is kept, so that
        // dettaglio fits in one output row.
        size_t errore = primo.find("error");
        size_t inizio = errore == std::string::npos ? 0 : primo.rfind('\n', errore);
        primo = primo.substr(inizio == std::string::npos ? 0 : inizio + 1);
        size_t a_capo = primo.find('\n');
        if (a_capo != std::string::npos)
            primo.erase(a_capo);
    }
    int falliti = 0;
    for (int i = 0; i < quanti; ++i) {
        const Caso &c = casi[i];
        std::string esito = "ok", dettaglio;
        // A failed compilation is reported once per case, with the same message, so the results
        // still have a row for each.
        if (!primo.empty() || compila.empty()) {
            esito = "compilazione";
            dettaglio = primo;
        } else {
            FILE *in = std::fopen("verifica-lavoro/ingresso.txt", "wb");
            std::fputs(c.ingresso, in);
            std::fclose(in);
            if (!macchina)
                std::printf("... %s\n", c.nome);
            std::string comando = prefisso + "verifica-lavoro/programma < verifica-lavoro/ingresso.txt"
                                             " > verifica-lavoro/uscita.txt";
            int stato = verifica_stato(std::system(comando.c_str()));
            std::string uscita = verifica_leggi("verifica-lavoro/uscita.txt");
            // 124 and 125 are tested before the other non-zero statuses, or they would come out as
            // arresto.
            if (stato == 124)
                esito = "tempo";
            else if (stato == 125)
                esito = "output";
            else if (stato != 0)
                esito = "arresto";
            else if (uscita.find(c.atteso) == std::string::npos) {
                esito = "no";
                dettaglio = c.consiglio;
            }
        }
        if (esito != "ok")
            ++falliti;
        if (macchina)
            std::printf("%s\t%s\t%s\n", esito.c_str(), c.nome, dettaglio.c_str());
        else
            std::printf("%s: %s %s\n", c.nome, esito == "ok" ? "giusto" : esito.c_str(), dettaglio.c_str());
    }
    return falliti == 0 ? 0 : 1;
}

#endif
