// La chiave della tabella di traccia, fatta da tools/genera/traccia.py dal registro della
// corsa (lezione/corsa.json): non si cambia a mano. Per ogni casella le risposte giuste,
// separate da |, con i segni della legenda qui sotto.

static const char *const SENZA_VALORE = "?";
static const char *const NON_ESISTE = "-";
static const char *const INDIRIZZO_DI_QUOZ = "&quoz";

static const char *const COLONNE[] = {"x", "y", "quoz", "a", "b", "q"};
static const int N_COLONNE = 6;
static const int N_RIGHE = 9;
static const char *const RIGHE[] = {
    "leggi(&x, \"DIVIDENDO\"); (risposta 10)",
    "leggi(&y, \"DIVISORE\"); (risposta 0)",
    "leggi(&y, \"DIVISORE\"); (risposta 3)",
    "la chiamata QuozienteP(x, y, &quoz);",
    "*q = a / b;",
    "il ritorno da QuozienteP",
    "la chiamata QuozienteF(x, y)",
    "float q = a / b;",
    "quoz = QuozienteF(x, y);",
};
static const char *const CHIAVE[][6] = {
    {"10", "?", "?", "-", "-", "-"},
    {"10", "0", "?", "-", "-", "-"},
    {"10", "3", "?", "-", "-", "-"},
    {"10", "3", "?", "10", "3", "&quoz"},
    {"10", "3", "3.33333325", "10", "3", "&quoz"},
    {"10", "3", "3.33333325", "-", "-", "-"},
    {"10", "3", "3.33333325", "10", "3", "?|-"},
    {"10", "3", "3.33333325", "10", "3", "3.33333325"},
    {"10", "3", "3.33333325", "-", "-", "-"},
};
