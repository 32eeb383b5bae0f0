# Script per gdb: segue quoziente una riga alla volta, con le risposte del file
# "risposte" come input, e registra ogni passo in "registro.json": la riga che sta
# per essere eseguita, i frame di main e del sottoprogramma chiamato, ogni variabile
# con il valore e l'indirizzo che gdb mostra, e lo schermo fino a li'. I file sono
# quelli della cartella in cui gdb lavora, accanto a main.cpp.
# Uso: (gdb) source tools/comune/registra.py   (quoziente compilato con -g -O0)
import json
import os
import re
import sys

import gdb

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corsa_gdb as corsa  # noqa: E402

SORGENTE = "main.cpp"
LEZIONE = ("main", "QuozienteP", "QuozienteF")
# Una variabile che la corsa non ha ancora scritto si riempie, all'inizio della sua
# funzione, con questi bit (un NaN): se li ha ancora, la pagina la mostra senza valore.
SEGNO = 0x7FBADBAD
PROMPT = re.compile(corsa.PROMPT)

righe = open(SORGENTE, encoding="utf-8").read().split("\n")
risposte = open("risposte", encoding="utf-8").read().split()
uscita = os.path.abspath("uscita-registrata.txt")


STRINGA = r'"(?:[^"\\]|\\.)*"'


def codice(riga):
    """La riga senza il commento e senza gli spazi ai lati: un commento nuovo non la cambia."""
    return re.sub(STRINGA + r"|//.*", lambda m: m.group(0) if m.group(0).startswith('"') else "",
                  righe[riga - 1]).strip()


def simboli(frame):
    """I parametri e le variabili della funzione del frame, nell'ordine in cui main.cpp
    le dichiara: i parametri, poi le variabili riga per riga."""
    blocco, visti = frame.block(), {}
    while blocco is not None:
        for s in blocco:
            if (s.is_argument or s.is_variable) and s.name not in ("argc", "argv"):
                visti.setdefault(s.name, s)
        if blocco.function is not None:
            break
        blocco = blocco.superblock
    return sorted(visti.values(), key=lambda s: (not s.is_argument, s.line))


def variabili(frame):
    out = []
    for s in simboli(frame):
        nome = s.name
        v = frame.read_var(nome)
        bits = None
        if str(v.type) == "float":
            bits = int(v.address.cast(gdb.lookup_type("unsigned int").pointer()).dereference())
        out.append({"nome": nome, "tipo": str(v.type), "valore": None if bits == SEGNO else str(v),
                    "indirizzo": str(v.address).split()[0]})
    return out


def segna(frame):
    """All'inizio di una funzione: le sue variabili (non i parametri) non hanno ancora un valore."""
    frame.select()
    for s in simboli(frame):
        if not s.is_argument and str(s.type) == "float":
            gdb.execute(f"set var *(unsigned int *)&{s.name} = {SEGNO}", to_string=True)


def schermo(letti):
    gdb.parse_and_eval("(int)fflush(0)")
    testo = open(uscita, encoding="utf-8").read()
    pezzi, fine, k = [], 0, 0
    for m in PROMPT.finditer(testo):
        pezzi.append(testo[fine:m.end()])
        fine = m.end()
        if k < letti:
            pezzi.append(risposte[k] + "\n")
        k += 1
    return "".join(pezzi) + testo[fine:]


gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("delete")  # i breakpoint di una sessione precedente nello stesso gdb
gdb.execute("break main")
gdb.execute(f"run < risposte > '{uscita}'", to_string=True)
segna(gdb.selected_frame())
passi, letti, restituito = [], 0, None
while True:
    frame = gdb.selected_frame()
    nome, sal = frame.name(), frame.find_sal()
    if nome not in LEZIONE:
        raise SystemExit(f"registra: fermo in {nome}, fuori dalla lezione")
    catena, f = [], frame
    while f is not None and f.name() in LEZIONE:
        catena.append(f)
        f = f.older()
    catena.reverse()
    if passi and passi[-1]["funzione"] != nome and nome != "main":
        segna(frame)  # appena entrati in una routine
    testo = righe[sal.line - 1].strip()
    passo = {"funzione": nome, "riga": sal.line, "testo": testo, "codice": codice(sal.line),
             "frame": [{"funzione": f.name(), "variabili": variabili(f)} for f in catena],
             "schermo": schermo(letti)}
    if restituito is not None:
        passo["restituito"] = restituito
        restituito = None
    passi.append(passo)
    c = passo["codice"]
    if nome == "main" and c == "}":
        break
    chiama = re.sub(STRINGA, '""', c)  # le stringhe nominano QuozienteP() senza chiamarla
    if nome == "main" and re.search(r"\bQuoziente[PF]\(", chiama) and "restituito" not in passo:
        gdb.execute("step", to_string=True)
    elif nome != "main" and c == "}":
        # All'ultima riga si esce con finish, che dice il valore restituito; se il
        # ritorno e' a meta' di una riga di main (l'assegnamento), quello e' un passo.
        void = str(frame.function().type.target()) == "void"
        gdb.execute("finish", to_string=True)
        if not void:
            passo["restituisce"] = str(gdb.history(0))  # il "Value returned" di finish
        f = gdb.selected_frame()
        if not void and f.find_sal().pc != f.pc():
            restituito = passo["restituisce"]
    else:
        gdb.execute("next", to_string=True)
        if "leggi(" in chiama:
            letti += 1

with open("registro.json.tmp", "w", encoding="utf-8") as f:
    json.dump(passi, f, ensure_ascii=False, indent=1)
os.replace("registro.json.tmp", "registro.json")
gdb.execute("kill", to_string=True)
