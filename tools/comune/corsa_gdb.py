"""La corsa della lezione (10, poi 0, poi 3) in gdb, come la vede chi la segue: una
sessione interattiva, con i comandi della guida per chi insegna scritti a un terminale vero, e nello
stesso gdb la corsa una riga alla volta di registra.py. Le due corse hanno lo stesso
programma e lo stesso ambiente, quindi gli stessi indirizzi: da questo registro
vengono la sessione della guida, le figure, la dispensa e la pagina passo passo.

Il registro e' un dizionario: "risposte", "comandi" (le righe $ della sessione),
"sessione" (cio' che il terminale mostra), "passi" (quelli di registra.py).
"""
import json
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import tempfile

RADICE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REGISTRO = os.path.join(RADICE, "lezione", "corsa.json")
SESSIONE_GDB = os.path.join(RADICE, "lezione", "gdb.txt")  # la sessione che la guida mostra, rifatta dal registro
RISPOSTE = ["10", "0", "3"]
COMPILA = "g++ -g -O0 -o quoziente main.cpp"
AVVIA = "gdb -q ./quoziente"
# La sessione della guida: che cosa fa la procedura con q, che cosa restituisce la funzione.
COMANDI = ["break QuozienteP", "break QuozienteF", "run", "print q", "up", "print &quoz", "print x", "print y",
           "down", "finish", "print quoz", "continue", "print &q", "finish", "continue"]
# La cartella della corsa e' temporanea: nel registro ha il nome di quella di uno studente.
CARTELLA = "/home/studente/quoziente"
PROMPT_GDB = rb"\(gdb\) $"
# Una domanda del programma; registra.py la cerca nello schermo.
PROMPT = r"Inserisci il [A-Z]+(?: \(non nullo\))?: "
PROMPT_PROGRAMMA = (PROMPT + "$").encode()
ATTESA = 60  # secondi senza nessun output, poi la corsa e' bloccata
# La legenda della tabella di traccia, per il README, traccia.txt e la chiave della verifica
# (tools/genera/traccia.py la scrive in chiave.h e controlla la frase del README):
NESSUNA = "–"  # una variabile che in quel momento non esiste
SENZA_VALORE = "?"  # una variabile che esiste, ma non ha ancora un valore
INDIRIZZO_DI_QUOZ = "&quoz"  # il valore di un puntatore a quoz
DA_DICHIARARE = SENZA_VALORE + " (o " + NESSUNA + ")"  # esiste gia' per gdb, ma la sua dichiarazione non e' eseguita


class Errore(Exception):
    pass


class Terminale:
    """gdb su uno pseudo-terminale: si legge finche' compare il testo atteso."""

    def __init__(self, argomenti, cartella, ambiente):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cartella)
                os.execvpe(argomenti[0], argomenti, ambiente)
            finally:
                os._exit(127)
        self.visto = b""
        self.resto = b""

    def fino_a(self, *attesi):
        while True:
            for atteso in attesi:
                m = re.search(atteso, self.resto)
                if m:
                    pezzo, self.resto = self.resto[:m.end()], self.resto[m.end():]
                    return pezzo, atteso
            pronti, _, _ = select.select([self.fd], [], [], ATTESA)
            if not pronti:
                raise Errore(f"gdb non risponde da {ATTESA} s; ultimo output:\n{self.testo(self.resto)}")
            try:
                dati = os.read(self.fd, 4096)
            except OSError:  # EIO: il terminale e' chiuso, gdb e' uscito
                dati = b""
            if not dati:
                if attesi == (rb"\Z",):
                    pezzo, self.resto = self.resto, b""
                    return pezzo, None
                raise Errore(f"gdb e' uscito; ultimo output:\n{self.testo(self.resto)}")
            self.resto += dati

    def scrivi(self, riga):
        os.write(self.fd, riga.encode() + b"\n")

    @staticmethod
    def testo(b):
        return b.decode("utf-8", "replace").replace("\r\n", "\n")

    def chiudi(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def registra(sorgente=os.path.join(RADICE, "main.cpp")):
    """Fa la corsa in una cartella temporanea e ne restituisce il registro."""
    tmp = tempfile.mkdtemp(prefix="corsa-")
    try:
        cartella = os.path.join(tmp, "quoziente")
        os.mkdir(cartella)
        shutil.copy(sorgente, os.path.join(cartella, "main.cpp"))
        with open(os.path.join(cartella, "risposte"), "w", encoding="utf-8") as f:
            f.write("\n".join(RISPOSTE) + "\n")
        # Un ambiente fisso, in C: i messaggi di gdb sono quelli citati, in ogni lingua del sistema.
        ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp, "TERM": "dumb", "LC_ALL": "C",
                    "TMPDIR": tmp}
        esito = subprocess.run(COMPILA.split(), cwd=cartella, env=ambiente, capture_output=True, text=True)
        if esito.returncode != 0 or esito.stderr:
            raise Errore(f"{COMPILA}:\n{esito.stderr}")
        t = Terminale(["gdb", "-q", "-nx", "./quoziente"], cartella, ambiente)
        try:
            schermo, _ = t.fino_a(PROMPT_GDB)
            risposte = list(RISPOSTE)
            for comando in COMANDI:
                t.scrivi(comando)
                while True:
                    pezzo, atteso = t.fino_a(PROMPT_GDB, PROMPT_PROGRAMMA)
                    schermo += pezzo
                    if atteso == PROMPT_GDB:
                        break
                    if not risposte:
                        raise Errore("il programma chiede piu' risposte di " + ", ".join(RISPOSTE))
                    t.scrivi(risposte.pop(0))
            schermo += b"quit\n"  # chi studia finisce cosi'; qui gdb resta per la corsa seguente
            # La corsa passo passo, nello stesso gdb: lo stesso ambiente, gli stessi indirizzi.
            t.scrivi(f"source {os.path.join(RADICE, 'tools', 'comune', 'registra.py')}")
            pezzo, _ = t.fino_a(PROMPT_GDB)
            percorso = os.path.join(cartella, "registro.json")
            if not os.path.exists(percorso):
                raise Errore("registra.py non ha scritto il registro:\n" + t.testo(pezzo))
            t.scrivi("quit")
            t.fino_a(rb"\Z")
        finally:
            t.chiudi()
        with open(percorso, encoding="utf-8") as f:
            passi = json.load(f)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    sessione = Terminale.testo(schermo).replace(cartella, CARTELLA)
    return {"risposte": RISPOSTE, "comandi": [COMPILA, AVVIA], "sessione": sessione, "passi": passi}


def leggi(percorso=REGISTRO):
    with open(percorso, encoding="utf-8") as f:
        return json.load(f)


def scrivi_intero(percorso, testo):
    """Scrive un file tutto o niente: prima accanto, poi al suo posto."""
    provvisorio = f"{percorso}.{os.getpid()}.tmp"
    with open(provvisorio, "w", encoding="utf-8") as f:
        f.write(testo)
    os.replace(provvisorio, percorso)


def in_json(registro):
    return json.dumps(registro, ensure_ascii=False, indent=1) + "\n"


def blocco_guida(registro):
    """La sessione come la mostra la guida: i due comandi della shell, poi gdb."""
    return "".join(f"$ {c}\n" for c in registro["comandi"]) + registro["sessione"]


INDIRIZZO = re.compile(r"0x[0-9a-f]+")
PROCESSO = re.compile(r"\(process [0-9]+\)")


def senza_indirizzi(testo):
    """Il testo con gli indirizzi al posto del loro ordine di comparsa (@1, @2...): gli
    indirizzi cambiano da un computer all'altro, ma due uguali restano uguali."""
    visti = {}
    testo = PROCESSO.sub("(process N)", testo)
    return INDIRIZZO.sub(lambda m: visti.setdefault(m.group(0), f"@{len(visti) + 1}"), testo)


def indirizzi(registro):
    return set(INDIRIZZO.findall(in_json(registro)))


def per_nome(passo):
    """Le variabili di un passo per sottoprogramma e per nome: per_nome(p)["main"]["quoz"]."""
    return {f["funzione"]: {v["nome"]: v for v in f["variabili"]} for f in passo["frame"]}


def righe_della_tabella(testo):
    """Le righe di una tabella Markdown, celle senza spazi: (intestazione, righe)."""
    righe = [r.strip() for r in testo.split("\n") if r.strip().startswith("|")]
    celle = [[c.strip() for c in r.strip("|").split("|")] for r in righe]
    return (celle[0] if celle else []), celle[2:]


def traccia(registro, nomi, righe):
    """La tabella di traccia che il registro da': per ogni riga dell'esercizio, lo stato
    dopo quella riga (dopo la k-esima volta che la si esegue, se compare piu' volte);
    nomi sono le variabili delle colonne."""
    passi = registro["passi"]
    fatte, out = {}, []
    for r in righe:
        codice = re.search(r"`([^`]*)`", r[0]).group(1)
        k = fatte[codice] = fatte.get(codice, 0) + 1
        if r[0].startswith("la chiamata"):
            i = [j for j, p in enumerate(passi) if codice in p["codice"] and p["funzione"] == "main"][k - 1] + 1
        elif r[0].startswith("il ritorno da"):
            i = next(j for j in range(1, len(passi)) if passi[j - 1]["funzione"] == codice and passi[j]["funzione"] == "main")
        else:
            inizi = [j for j, p in enumerate(passi) if p["codice"] == codice and "restituito" not in p
                     and (j == 0 or passi[j - 1]["codice"] != codice)]
            j = inizi[k - 1]
            f = passi[j]["funzione"]
            i = next(m for m in range(j + 1, len(passi)) if passi[m]["funzione"] == f and passi[m]["codice"] != codice)
        v = per_nome(passi[i])
        routine = next((f for f in v if f != "main"), None)
        celle = [r[0]]
        for nome in nomi:
            dove = v["main"] if nome in v["main"] else (v[routine] if routine else {})
            if nome not in dove:
                celle.append(NESSUNA)
            elif dove[nome]["valore"] is None:
                celle.append(DA_DICHIARARE if da_dichiarare(passi, i, passi[i]["funzione"], nome) else SENZA_VALORE)
            elif dove[nome]["valore"] == v["main"]["quoz"]["indirizzo"]:
                celle.append(f"`{INDIRIZZO_DI_QUOZ}`")
            else:
                celle.append(dove[nome]["valore"])
        out.append(celle)
    return out


def da_dichiarare(passi, i, funzione, nome):
    """Vero se nella chiamata in corso al passo i la riga che dichiara nome (float q = ...)
    deve ancora essere eseguita."""
    dichiara = re.compile(rf"^(?:[\w:]+\s+)+\**{nome}\s*[=;\[]")
    for p in passi[i:]:
        if p["funzione"] != funzione:
            return False
        if dichiara.match(p["codice"]):
            return True
    return False
