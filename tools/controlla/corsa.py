#!/usr/bin/env python3
"""Controlla il registro della corsa (lezione/corsa.json) e cio' che il README ne cita:
- il registro e' quello di una corsa fatta ora in gdb: gli stessi passi, righe, frame,
  tipi, valori, schermo e la stessa sessione, riga per riga; gli indirizzi possono
  cambiare, ma quelli uguali nel registro devono essere uguali anche nella corsa;
- in ogni passo della procedura q e' &quoz; nella sessione print q e print &quoz
  danno lo stesso indirizzo, e la q della funzione ne ha un altro;
- la sessione della guida per chi insegna ("Vederlo nel debugger") e' quella del
  registro, byte per byte;
- ogni indirizzo che il README e la guida scrivono e' del registro;
- la soluzione della tabella di traccia (nella guida) e' quella del registro, anche
  dove ammette due segni, "? (o –)"; l'esercizio (nel README) ha le stesse righe.

Uso: tools/controlla/corsa.py [--prova]   (da qualunque cartella; pacchetti g++, gdb)
     --prova: prima, registri e README sbagliati apposta che deve rifiutare.
"""
import copy
import difflib
import os
import re
import subprocess
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import corsa  # noqa: E402
import prove  # noqa: E402

BLOCCO = os.path.join(QUI, "..", "comune", "blocco.sh")
README = os.path.join(corsa.RADICE, "README.md")
GUIDA = os.path.join(corsa.RADICE, "GUIDA-INSEGNANTI.md")
SESSIONE = "Vederlo nel debugger"
TRACCIA, ESERCIZI = "3. La tabella di traccia", "Esercizi"


def differenze(a, b, nome_a, nome_b):
    righe = difflib.unified_diff(a.splitlines(True), b.splitlines(True), nome_a, nome_b, n=1)
    return "".join(list(righe)[:40])


def blocco(*argomenti, file=README):
    esito = subprocess.run([BLOCCO, *argomenti, file], capture_output=True, text=True)
    if esito.returncode != 0:
        raise SystemExit(esito.stderr.strip())
    return esito.stdout


def errori_del_registro(registro):
    errori = []
    for n, p in enumerate(registro["passi"], 1):
        v = corsa.per_nome(p)
        quoz = v["main"]["quoz"]["indirizzo"]
        if "QuozienteP" in v and v["QuozienteP"]["q"]["valore"] != quoz:
            errori.append(f"al passo {n} la q di QuozienteP non e' &quoz ({quoz})")
        if "QuozienteF" in v and v["QuozienteF"]["q"]["indirizzo"] == quoz:
            errori.append(f"al passo {n} la q di QuozienteF sta all'indirizzo di quoz")
    if not any("QuozienteP" in corsa.per_nome(p) for p in registro["passi"]):
        errori.append("la corsa non entra mai in QuozienteP")
    stampa = dict(re.findall(r"^\(gdb\) print (\S+)\n\$\d+ = (?:\([^)]*\) )?(\S+)$", registro["sessione"], re.M))
    if not (stampa.get("q") and stampa.get("q") == stampa.get("&quoz")):
        errori.append(f"nella sessione print q da' {stampa.get('q')} e print &quoz {stampa.get('&quoz')}")
    if stampa.get("&q") in (None, stampa.get("&quoz")):
        errori.append(f"nella sessione la q della funzione sta a {stampa.get('&q')}, come quoz")
    return errori


def errori_della_corsa(registro, nuova):
    a, b = (corsa.senza_indirizzi(corsa.in_json(r)) for r in (registro, nuova))
    if a == b:
        return []
    return ["la corsa fatta ora non e' quella del registro (gli indirizzi sono @1, @2... nell'ordine in cui "
            "compaiono): rifai il registro con tools/genera/corsa.py, poi le figure e la pagina\n"
            + differenze(a, b, "registro", "corsa di ora")]


def errori_del_readme(registro, readme, guida):
    errori = []
    sessione = blocco(SESSIONE, "text", "1", file=guida)
    attesa = corsa.blocco_guida(registro)
    if sessione != attesa:
        errori.append("la sessione della guida non e' quella del registro: rifalla con tools/genera/corsa.py\n"
                      + differenze(sessione, attesa, "guida", "registro"))
    # Un indirizzo intero ha almeno dieci cifre esadecimali; "0x7fffffff…" e' uno tagliato.
    noti = corsa.indirizzi(registro)
    for nome, percorso in (("il README", readme), ("la guida", guida)):
        with open(percorso, encoding="utf-8") as f:
            testo = f.read().replace(sessione, "")
        for a in sorted({a for a in re.findall(r"0x[0-9a-f]{10,}", testo) if a not in noti}):
            errori.append(f"{nome} scrive l'indirizzo {a}, che non e' del registro")
    soluzione = corsa.righe_della_tabella(blocco("--testo", TRACCIA, file=guida))
    if not soluzione:
        errori.append(f"in \"{TRACCIA}\" manca la tabella")
    else:
        attesa = corsa.traccia(registro, soluzione)
        for r, a in zip(soluzione, attesa):
            if r != a:
                errori.append(f"tabella di traccia, riga {r[0]}: | {' | '.join(r[1:])} |, dal registro "
                              f"| {' | '.join(a[1:])} |")
        esercizio = corsa.righe_della_tabella(blocco("--testo", ESERCIZI, file=readme))
        if [r[0] for r in esercizio] != [r[0] for r in soluzione] or any(c for r in esercizio for c in r[1:]):
            errori.append(f"la tabella dell'esercizio in \"{ESERCIZI}\" non ha le righe vuote della soluzione")
    return errori


def prova(registro, tmp):
    """Registri e README sbagliati apposta: ognuno deve dare almeno un errore."""
    esito = 0
    sbagliato = copy.deepcopy(registro)
    next(p for p in sbagliato["passi"] if "QuozienteP" in corsa.per_nome(p))["frame"][1]["variabili"][2]["valore"] = \
        corsa.per_nome(sbagliato["passi"][0])["main"]["x"]["indirizzo"]
    esito |= prove.riferisci("corsa", "q che non e' &quoz", errori_del_registro(sbagliato))
    sbagliato = copy.deepcopy(registro)
    sbagliato["passi"][-1]["frame"][0]["variabili"][2]["valore"] = "3.5"
    esito |= prove.riferisci("corsa", "un valore cambiato", errori_della_corsa(registro, sbagliato))
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    testi = {}
    for qui, percorso in (("README", README), ("guida", GUIDA)):
        with open(percorso, encoding="utf-8") as f:
            testi[qui] = f.read()
    sbagliati = {
        "la sessione con &quoz diverso da q": ("guida", lambda t: re.sub(
            r"(print &quoz\n\$\d+ = \(float \*\) )0x[0-9a-f]+", r"\g<1>0x7fffffff0000", t)),
        "la sessione con un altro numero di riga": ("guida", lambda t: t.replace("at main.cpp:53", "at main.cpp:54", 1)),
        "un indirizzo del README cambiato": ("README", lambda t: t.replace(f"`{quoz}`", "`0x7fffffff0004`", 1)),
        "una cella della traccia cambiata": ("guida", lambda t: re.sub(
            r"(\| `\*q = a / b;` \| 10 \| 3 \| )3\.33333325", r"\g<1>3.33", t)),
        "una riga dell'esercizio di traccia tolta": ("README", lambda t: t.replace(
            "   | il ritorno da `QuozienteP` | | | | | | |\n", "", 1)),
    }
    for nome, (qui, cambia) in sbagliati.items():
        t = cambia(testi[qui])
        assert t != testi[qui], nome
        finto = os.path.join(tmp, f"{qui}.md")
        with open(finto, "w", encoding="utf-8") as f:
            f.write(t)
        esito |= prove.riferisci("corsa", nome, errori_del_readme(registro, *((finto, GUIDA) if qui == "README" else (README, finto))))
    return esito


def controlla_tutto(registro):
    try:
        nuova = corsa.registra()
    except corsa.Errore as e:
        return [str(e)]
    return errori_del_registro(registro) + errori_della_corsa(registro, nuova) + errori_del_readme(registro, README, GUIDA)


if __name__ == "__main__":
    registro = corsa.leggi()
    prove.esegui("corsa", lambda tmp: prova(registro, tmp), lambda tmp: controlla_tutto(registro),
                 f"il registro e' la corsa di ora ({len(registro['passi'])} passi e la sessione), q == &quoz; la "
                 "sessione, gli indirizzi e la tabella di traccia del README e della guida sono quelli del registro")
