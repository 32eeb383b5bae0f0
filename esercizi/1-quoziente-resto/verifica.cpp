// La verifica dell'esercizio 1, QuozienteResto: si compila con
//   g++ -o verifica verifica.cpp
// e si avvia dalla cartella dell'esercizio (il target Verifica di Code::Blocks lo fa).

#include "../comune/verifica.h"
#include "casi.h"

using verifica::Chiamata;
using verifica::Controlli;
using verifica::Corsa;
using verifica::numero;

static const char *const FILE_STUDENTE = "quoziente-resto.cpp";

static const int NESSUNO = -99999; // un caso di due input, non tre

// Gli sbagli che i suggerimenti di questa verifica nominano: il nome, che cosa ha fatto
// lo studente (per l'insegnante, --sbagli) e il suggerimento, mai la riga da scrivere.
static const verifica::Sbaglio SBAGLI[] = {
    {"nome-diverso", "QuozienteResto non c'e' con il suo nome",
     "la procedura deve chiamarsi proprio QuozienteResto, con l'intestazione del prototipo che il file aveva"},
    {"per-valore", "la procedura per valore, int q e int r al posto dei puntatori",
     "con int q, int r la procedura riceve copie, e scrive nelle sue copie, che spariscono al ritorno: per "
     "arrivare a quoz e resto di main i parametri dei risultati devono essere puntatori, int *nome. Vedi \"La "
     "procedura per valore\" in Prova a sbagliare"},
    {"riferimento", "i parametri per riferimento (int &q) al posto dei puntatori della lezione",
     "int &q e' un riferimento: funziona, ma l'esercizio vuole i puntatori della lezione, int *nome, con *nome "
     "nella procedura e &nome nella chiamata. Vedi \"Per valore e per indirizzo\" nella lezione"},
    {"procedura-si-ferma", "la procedura, chiamata da sola, ferma il programma",
     "la procedura, chiamata da sola con due numeri, ha fermato il programma: non deve dividere per zero, "
     "leggere input o finire il programma, ma solo scrivere quoziente e resto in *q e *r"},
    {"stampa-anche", "la procedura scrive *q e *r giusti, ma stampa anche",
     "*q e *r sono giusti, ma la procedura stampa anche: i risultati li stampa main, la procedura li scrive "
     "soltanto"},
    {"stampa-invece-di-scrivere", "la procedura stampa i risultati invece di scriverli in *q e *r",
     "la procedura stampa i risultati invece di consegnarli: li deve scrivere nelle variabili di main a cui "
     "puntano q e r, cioe' in *q e *r, e li stampa main. Vedi \"Gli operatori `&` e `*`\" nella lezione"},
    {"non-scrive", "la procedura non scrive in *q e *r (variabili locali, o cambia q)",
     "*q e *r sono rimasti come erano: la procedura non ha scritto nelle variabili a cui puntano q e r. "
     "Scrivere in una variabile locale, o cambiare q stesso, non arriva al chiamante: vedi la domanda \"se la "
     "procedura, dopo aver scritto *q, cambia q\" in Prova a sbagliare"},
    {"quoziente-e-resto-scambiati", "la procedura scrive il resto in *q e il quoziente in *r",
     "quoziente e resto sono scambiati: il quoziente va nella variabile a cui punta q, il resto in quella a "
     "cui punta r"},
    {"manca-resto", "la procedura non scrive *r",
     "*q e' giusto, ma *r e' rimasto com'era: la procedura non scrive il resto nella variabile a cui punta r"},
    {"manca-quoziente", "la procedura non scrive *q",
     "*r e' giusto, ma *q e' rimasto com'era: la procedura non scrive il quoziente nella variabile a cui "
     "punta q"},
    {"segno-del-resto", "il segno del resto cambiato (abs, o un segno meno)",
     "il resto ha il segno del C++, quello del dividendo (%s): basta l'operatore %, senza cambiarne il "
     "segno. L'esercizio 1, in \"Esercizi\", lo dice per 17 e -5"},
    {"dividendo-e-divisore-scambiati", "la procedura divide b per a",
     "dividendo e divisore sono scambiati: a e' il dividendo, b il divisore"},
    {"somma-al-vecchio-valore", "la procedura somma a *q e *r (+=) invece di assegnare",
     "il risultato dipende da cio' che *q e *r contenevano prima: si assegna con =, non si aggiunge con +="},
    {"altro-risultato", "la procedura scrive in *q e *r altri valori",
     "fra interi, / da' il quoziente senza decimali e % il resto: la procedura scrive il primo nella "
     "variabile a cui punta q, il secondo in quella a cui punta r"},
    {"prima-la-procedura", "il dialogo e' sbagliato perche' la procedura lo e'",
     "il dialogo stampa cio' che la procedura consegna: correggi prima QuozienteResto (il controllo qui sopra)"},
    {"calcolo-in-main", "main calcola quoziente e resto da se', senza chiamare la procedura",
     "la riga e' giusta, ma main non chiama QuozienteResto: quoziente e resto li deve calcolare la procedura, "
     "chiamata da main prima della printf con i due numeri letti e gli indirizzi di quoz e resto. Vedi "
     "\"Parametri e argomenti\" nella lezione"},
    {"domanda-fuori-dal-ciclo", "la domanda del divisore e' fuori dal do ... while",
     "dopo lo 0 il programma ha letto il 5 senza chiederlo: la printf della domanda va dentro il ciclo, insieme "
     "alla scanf, come nel main della lezione"},
    {"troppe-letture", "il programma chiede piu' numeri di quelli dati (la condizione del ciclo rovesciata)",
     "il programma ha chiesto piu' numeri di quelli dati: il divisore si chiede di nuovo solo finche' e' zero, "
     "e la condizione del ciclo deve dire proprio questo"},
    {"stato-uno", "la riga e' giusta, ma main finisce con return 1",
     "la riga e' giusta, ma il programma finisce con stato 1: main finisce con return 0; quando tutto e' "
     "andato bene (1 e' per un input che non e' un numero)"},
    {"senza-chiamata", "main non chiama la procedura",
     "main non chiama QuozienteResto: la chiamata, con i due numeri letti e gli indirizzi di quoz e resto, va "
     "prima della printf dei risultati. Vedi \"Parametri e argomenti\" nella lezione"},
    {"argomenti-scambiati", "quoziente e resto scambiati nella chiamata o nella printf",
     "la procedura e' giusta, ma la riga stampa il resto come quoziente e il quoziente come resto: sono "
     "scambiati nella chiamata, dove ogni argomento va al parametro nella stessa posizione (il terzo e' quello "
     "del quoziente), o nella printf, dove i valori vanno nell'ordine dei %d. Vedi \"Parametri e "
     "argomenti\" nella lezione"},
    {"dividendo-e-divisore-nella-chiamata", "nella chiamata dividendo e divisore scambiati",
     "dividendo e divisore scambiati nella chiamata: il primo argomento va al primo parametro, il dividendo. "
     "Vedi \"Parametri e argomenti\" nella lezione"},
    {"divisore-zero-accettato", "il divisore 0 non si chiede di nuovo",
     "il divisore 0 va chiesto di nuovo finche' e' zero, con il do ... while del main della lezione"},
    {"divisore-senza-valore", "il divisore usato prima di essere letto",
     "il divisore stampato non e' un numero letto: y e' usato prima di avere un valore? Nel do ... while della "
     "lezione la scanf legge y prima del confronto con lo zero"},
    {"riga-senza-x-e-y", "la riga del risultato non stampa i due numeri letti",
     "la riga dei risultati stampa i due numeri letti, %s; il divisore e' quello letto per ultimo, dopo il "
     "ciclo"},
    {"risultato-non-stampato", "la riga del risultato non stampa cio' che la procedura consegna",
     "QuozienteResto e' giusta e main la chiama, ma la riga non stampa cio' che ha consegnato: la chiamata va "
     "prima della printf, con i due numeri letti"},
    {"divisione-per-zero", "il programma divide per zero: manca il ciclo del divisore",
     "con il divisore 0 il programma ha diviso per zero: il divisore va chiesto di nuovo finche' e' zero, con "
     "il do ... while del main della lezione"},
    {"ciclo-senza-lettura", "il do ... while del divisore non legge il divisore",
     "con il divisore 0 il programma ha diviso per zero: il ciclo c'e', ma non chiede di nuovo il divisore. "
     "Dentro il do ... while della lezione ci sono la domanda e la scanf, e si ripete finche' y e' zero"},
    {"si-ferma-con-avvisi", "il programma si ferma, e il compilatore ha dato avvisi (una scanf senza &)",
     "il programma si e' fermato: leggi gli avvisi del compilatore qui sopra (una scanf senza & davanti alla "
     "variabile, per esempio)"},
    {"si-ferma", "il programma si ferma con un errore (un segnale, o uno stato diverso da 0 e 1)",
     "il programma deve leggere due numeri e stampare una riga, e finire con return 0;"},
};

static const verifica::Intestazione INTESTAZIONE = {"void QuozienteResto(int a, int b, int *q, int *r)",
                                                    {"QuozienteResto(int, int, int, int)", 0, 0},
                                                    {"per-valore", "riferimento", 0}};

static std::string chiamata(const int *c)
{
    return "QuozienteResto(" + numero(c[0]) + ", " + numero(c[1]) + ", &q, &r), con q = " + numero(c[2]) +
           " e r = " + numero(c[3]) + " prima";
}

static std::string chiamata_del_caso(int i)
{
    return chiamata(verifica_casi[i]);
}

static std::string q_r(long q, long r)
{
    return "q = " + numero(q) + ", r = " + numero(r);
}

// La procedura chiamata direttamente. true se ogni caso e' giusto.
static bool controlla_procedura(Controlli &v, const std::string &errore_sonda,
                                const verifica::Controllo &firma, const verifica::Controllo &casi)
{
    Corsa c;
    if (!v.sonda_della_procedura(errore_sonda, "QuozienteResto", "procedura-si-ferma", INTESTAZIONE, firma,
                                 casi, chiamata_del_caso, &c))
        return false;
    std::vector<Chiamata> k = verifica::chiamate(c.uscita);
    for (int i = 0; i < verifica_n_casi; i++) {
        const int *dati = verifica_casi[i];
        int a = dati[0], b = dati[1], q = a / b, r = a % b;
        if (i >= static_cast<int>(k.size()) || k[static_cast<size_t>(i)].valori.size() != 2) {
            v.no(casi.nome, casi.titolo, chiamata(dati), q_r(q, r), "nessun risultato",
                 "termina-il-programma");
            return false;
        }
        const Chiamata &ki = k[static_cast<size_t>(i)];
        long vq = std::atol(ki.valori[0].c_str()), vr = std::atol(ki.valori[1].c_str());
        if (vq == q && vr == r && ki.stampato.empty())
            continue;
        std::string ottenuto = q_r(vq, vr), parola;
        const char *sbaglio;
        if (!ki.stampato.empty())
            ottenuto += ", e la procedura ha stampato \"" + verifica::unite(ki.stampato) + "\"";
        if (!ki.stampato.empty() && vq == q && vr == r)
            sbaglio = "stampa-anche";
        else if (!ki.stampato.empty())
            sbaglio = "stampa-invece-di-scrivere";
        else if (vq == dati[2] && vr == dati[3])
            sbaglio = "non-scrive";
        else if (vq == r && vr == q)
            sbaglio = "quoziente-e-resto-scambiati";
        else if (vq == q && vr == dati[3])
            sbaglio = "manca-resto";
        else if (vr == r && vq == dati[2])
            sbaglio = "manca-quoziente";
        else if (vq == q && vr == -r) {
            sbaglio = "segno-del-resto";
            parola = numero(a) + " % " + numero(b) + " e' " + numero(r);
        } else if (vq == b / a && vr == b % a)
            sbaglio = "dividendo-e-divisore-scambiati";
        else if (vq == dati[2] + q || vr == dati[3] + r)
            sbaglio = "somma-al-vecchio-valore";
        else
            sbaglio = "altro-risultato";
        v.no(casi.nome, casi.titolo, chiamata(dati), q_r(q, r), ottenuto, sbaglio, parola);
        return false;
    }
    v.ok(casi.nome, casi.titolo);
    return true;
}

// La riga dei risultati che il programma deve stampare per x e y.
static std::string risultato(int x, int y)
{
    return numero(x) + " diviso " + numero(y) + ": quoziente " + numero(x / y) + ", resto " + numero(x % y);
}

static std::string fino_a(const std::string &uscita, const std::string &riga)
{
    size_t p = uscita.find(riga);
    return p == std::string::npos ? uscita : uscita.substr(0, p);
}

// Se il divisore della riga "x diviso y: ..." e' uno dei numeri dati (o la riga non c'e').
static bool divisore_letto(const std::string &riga, const std::vector<int> &input)
{
    size_t p = riga.find(" diviso ");
    if (p == std::string::npos)
        return true;
    long d = std::atol(riga.c_str() + p + 8);
    for (size_t i = 0; i < input.size(); i++)
        if (d == input[i])
            return true;
    return false;
}

// Se il file dello studente ha un do ... while: la parola do, da sola, prima di una {.
static bool con_do()
{
    std::string t;
    verifica::leggi_file(FILE_STUDENTE, &t);
    for (size_t p = t.find("do"); p != std::string::npos; p = t.find("do", p + 1)) {
        bool inizio = p == 0 || !(std::isalnum(static_cast<unsigned char>(t[p - 1])) != 0 || t[p - 1] == '_');
        size_t dopo = t.find_first_not_of(" \t\r\n", p + 2);
        if (inizio && dopo != std::string::npos && t[dopo] == '{')
            return true;
    }
    return false;
}

// Uno dei casi di un dialogo: gli input (numeri), l'ultimo e' il divisore. true se
// giusto; se no l'ha gia' riferito. *prima_del_risultato e' il dialogo del primo caso
// giusto, fino al risultato: con il divisore 0 la domanda del divisore deve tornare, e
// il dialogo e' piu' lungo, qualunque sia la domanda.
static bool caso(Controlli &v, const verifica::Controllo &controllo, const std::vector<int> &input,
                 bool procedura_giusta, std::string *prima_del_risultato)
{
    std::string testo, mostrato;
    for (size_t i = 0; i < input.size(); i++) {
        testo += numero(input[i]) + "\n";
        mostrato += (i > 0 ? ", poi " : "") + numero(input[i]);
    }
    int x = input[0], y = input[input.size() - 1];
    std::string atteso = risultato(x, y);
    Corsa c = v.esegui(verifica::nel_lavoro("programma"), testo, "il dialogo con " + mostrato);
    bool zero = input.size() > 2;
    std::vector<std::string> annotate = verifica::separa(&c.uscita);
    // 136: SIGFPE; 0xC0000094: la divisione per zero di Windows.
    bool per_zero = c.stato == 136 || c.stato == static_cast<int>(0xC0000094UL);
    if (v.interrotta(c, controllo.nome, controllo.titolo, mostrato,
                     zero && per_zero ? (con_do() ? "ciclo-senza-lettura" : "divisione-per-zero")
                     : v.con_avvisi() ? "si-ferma-con-avvisi"
                                      : "si-ferma"))
        return false;
    std::string ultima;
    bool riga_giusta = verifica::riga_del_risultato(c.uscita, atteso, " diviso ", &ultima);
    bool giusto = riga_giusta && c.stato == 0;
    bool chiama_la_procedura = verifica::chiama(annotate, "main", "QuozienteResto");
    if (giusto && !chiama_la_procedura) {
        v.no(controllo.nome, controllo.titolo, mostrato, atteso + ", calcolato da QuozienteResto",
             atteso + ", senza la procedura", procedura_giusta ? "calcolo-in-main" : "prima-la-procedura");
        return false;
    }
    if (giusto && !zero)
        *prima_del_risultato = fino_a(c.uscita, atteso);
    if (giusto && zero && !prima_del_risultato->empty() &&
        fino_a(c.uscita, atteso).size() <= prima_del_risultato->size()) {
        v.no(controllo.nome, controllo.titolo, mostrato, "la domanda del divisore due volte, poi " + atteso,
             "la domanda una volta sola", "domanda-fuori-dal-ciclo");
        return false;
    }
    if (giusto)
        return true;
    std::string ottenuto = ultima.empty() ? "nessuna riga" : "\"" + ultima + "\"";
    if (c.stato == 1)
        ottenuto += " (il programma e' finito con stato 1: non ha letto un numero, o return 1)";
    std::string scambiati =
        numero(x) + " diviso " + numero(y) + ": quoziente " + numero(x % y) + ", resto " + numero(x / y);
    std::string rovesciati =
        numero(x) + " diviso " + numero(y) + ": quoziente " + numero(y / x) + ", resto " + numero(y % x);
    const char *sbaglio;
    if (!procedura_giusta)
        sbaglio = "prima-la-procedura";
    else if (c.stato == 1 && riga_giusta && chiama_la_procedura)
        sbaglio = "stato-uno";
    else if (c.stato == 1)
        sbaglio = "troppe-letture";
    else if (!chiama_la_procedura)
        sbaglio = "senza-chiamata";
    else if (ultima.find(scambiati) != std::string::npos)
        sbaglio = "argomenti-scambiati";
    else if (ultima.find(rovesciati) != std::string::npos)
        sbaglio = "dividendo-e-divisore-nella-chiamata";
    else if (zero && ultima.find(" diviso 0:") != std::string::npos)
        sbaglio = "divisore-zero-accettato";
    else if (!divisore_letto(ultima, input))
        sbaglio = "divisore-senza-valore";
    else if (ultima.find(numero(x) + " diviso " + numero(y) + ":") == std::string::npos)
        sbaglio = "riga-senza-x-e-y";
    else
        sbaglio = "risultato-non-stampato";
    v.no(controllo.nome, controllo.titolo, mostrato, atteso, ottenuto, sbaglio,
         numero(x) + " diviso " + numero(y));
    return false;
}

// Un controllo del dialogo: i suoi casi, fino al primo sbagliato.
static void dialogo(Controlli &v, const verifica::Controllo &controllo, const int casi[][3], int n,
                    bool procedura_giusta, std::string *prima_del_risultato)
{
    for (int i = 0; i < n; i++) {
        std::vector<int> input(casi[i], casi[i] + (casi[i][2] == NESSUNO ? 2 : 3));
        if (!caso(v, controllo, input, procedura_giusta, prima_del_risultato))
            return;
    }
    v.ok(controllo.nome, controllo.titolo);
}

int main(int argc, char *argv[])
{
    std::vector<std::string> file(1, FILE_STUDENTE);
    Controlli v(argc, argv, file, SBAGLI, true);
    const verifica::Controllo controlli[] = {
        {"firma", "QuozienteResto ha l'intestazione void QuozienteResto(int a, int b, int *q, int *r)"},
        {"scrive", "QuozienteResto scrive *q e *r, qualunque valore avessero prima"},
        {"dialogo", "con 17 e 5 il programma stampa 17 diviso 5: quoziente 3, resto 2"},
        {"divisore-zero", "con 17, poi 0, poi 5 il divisore si chiede di nuovo"},
        {"negativi", "con i negativi, 17 e -5, -17 e 5, quoziente e resto hanno i segni del C++"}};
    verifica_nuovi_casi(verifica::seme());
    std::string errore_sonda;
    if (!v.prepara(FILE_STUDENTE, controlli, &errore_sonda))
        return v.fine();
    bool procedura_giusta = controlla_procedura(v, errore_sonda, controlli[0], controlli[1]);

    std::string prima;
    static const int esempio[][3] = {{17, 5, NESSUNO}};
    static const int zero[][3] = {{17, 0, 5}};
    static const int negativi[][3] = {{17, -5, NESSUNO}, {-17, 5, NESSUNO}};
    dialogo(v, controlli[2], esempio, 1, procedura_giusta, &prima);
    dialogo(v, controlli[3], zero, 1, procedura_giusta, &prima);
    dialogo(v, controlli[4], negativi, 2, procedura_giusta, &prima);
    return v.fine();
}
