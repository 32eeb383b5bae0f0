#!/usr/bin/env python3
"""Rifà il registro della corsa della lezione, lezione/corsa.json, da una corsa vera in
gdb su questo computer, e la sessione di gdb della guida per chi insegna ("Vederlo nel
debugger") da quel registro. Dopo, si rifanno le figure e la pagina (tools/genera/tutto.sh).

Uso: tools/genera/corsa.py   (da qualunque cartella; pacchetti g++, gdb)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa_gdb as corsa  # noqa: E402

BLOCCO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune", "blocco.sh")
SEZIONE = "Vederlo nel debugger"


def con_sessione(percorso, registro):
    """La guida con il primo blocco text della sezione del debugger rifatto dal registro:
    dove sta il blocco lo dice blocco.sh, che legge i documenti per tutti."""
    esito = subprocess.run([BLOCCO, "--righe", SEZIONE, "text", "1", percorso], capture_output=True, text=True)
    if esito.returncode != 0:
        raise SystemExit(f"corsa: {esito.stderr.strip()}")
    prima, ultima = (int(n) for n in esito.stdout.split())
    with open(percorso, encoding="utf-8") as f:
        righe = f.read().split("\n")
    nuovo = corsa.blocco_guida(registro).rstrip("\n").split("\n")
    return "\n".join(righe[:prima - 1] + nuovo + righe[ultima:])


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
    corsa.scrivi_intero(percorso, con_sessione(percorso, registro))
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    print(f"corsa: lezione/corsa.json, {len(registro['passi'])} passi, &quoz {quoz}; la sessione della guida rifatta")
