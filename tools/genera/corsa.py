#!/usr/bin/env python3
"""Rifà il registro della corsa della lezione, lezione/corsa.json, da una corsa vera in
gdb su questo computer, e la sessione di gdb della guida per chi insegna ("Vederlo nel
debugger") da quel registro. Dopo, si rifanno le figure e la pagina (tools/genera/tutto.sh).

Uso: tools/genera/corsa.py   (da qualunque cartella; pacchetti g++, gdb)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa  # noqa: E402

SEZIONE = "## Vederlo nel debugger"


def con_sessione(readme, registro):
    """Il README con il primo blocco text della sezione del debugger rifatto dal registro."""
    righe = readme.split("\n")
    try:
        inizio = righe.index(SEZIONE)
        apre = next(i for i in range(inizio + 1, len(righe)) if righe[i] == "```text" or righe[i].startswith("#"))
        chiude = righe.index("```", apre + 1)
    except (ValueError, StopIteration):
        apre = None
    if apre is None or righe[apre] != "```text":
        raise SystemExit(f"corsa: nella guida manca un blocco text in \"{SEZIONE[3:]}\"")
    nuovo = corsa.blocco_guida(registro).rstrip("\n").split("\n")
    return "\n".join(righe[:apre + 1] + nuovo + righe[chiude:])


if __name__ == "__main__":
    try:
        registro = corsa.registra()
    except corsa.Errore as e:
        sys.exit(f"corsa: {e}")
    # Un registro che cambia solo nel numero del processo resta com'e': nulla da rifare.
    if os.path.exists(corsa.REGISTRO):
        vecchio = corsa.leggi()
        if corsa.PROCESSO.sub("", corsa.in_json(vecchio)) == corsa.PROCESSO.sub("", corsa.in_json(registro)):
            registro = vecchio
    corsa.scrivi_intero(corsa.REGISTRO, corsa.in_json(registro))
    percorso = os.path.join(corsa.RADICE, "GUIDA-INSEGNANTI.md")
    with open(percorso, encoding="utf-8") as f:
        corsa.scrivi_intero(percorso, con_sessione(f.read(), registro))
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    print(f"corsa: lezione/corsa.json, {len(registro['passi'])} passi, &quoz {quoz}; la sessione della guida rifatta")
