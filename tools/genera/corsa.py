#!/usr/bin/env python3
"""Rifà il registro della corsa della lezione, lezione/corsa.json, da una corsa vera in
gdb su questo computer, e da quel registro la sessione di gdb, lezione/gdb.txt, che la
guida per chi insegna ("Vederlo nel debugger") mostra con un collegamento: il testo della
guida resta scritto a mano. Dopo, si rifanno le figure e la pagina (tools/genera/tutto.sh).

Uso: tools/genera/corsa.py   (da qualunque cartella; pacchetti g++, gdb)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa_gdb as corsa  # noqa: E402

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
    corsa.scrivi_intero(corsa.SESSIONE_GDB, corsa.blocco_guida(registro))
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    print(f"corsa: lezione/corsa.json, {len(registro['passi'])} passi, &quoz {quoz}; lezione/gdb.txt rifatta")
