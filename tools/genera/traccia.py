#!/usr/bin/env python3
"""Fa dal registro della corsa (lezione/corsa.json) e dalla tabella dell'esercizio 3 del
README i due file dell'esercizio della tabella di traccia, in esercizi/3-traccia/:
- chiave.h, la chiave che la verifica (C++98, senza un lettore di JSON) confronta con
  la tabella dello studente: per ogni riga e colonna le risposte giuste;
- traccia.txt, il file da riempire: le stesse righe e colonne, con le caselle vuote.

Uso: tools/genera/traccia.py [--controlla]   (da qualunque cartella)
     --controlla: non scrive nulla, e fallisce se i due file non sono quelli di ora.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa_gdb as corsa  # noqa: E402

CARTELLA = os.path.join(corsa.RADICE, "esercizi", "3-traccia")
README = os.environ.get("QUOZIENTE_README", os.path.join(corsa.RADICE, "README.md"))
BLOCCO = os.path.join(corsa.RADICE, "tools", "comune", "blocco.sh")
LARGA = 8  # la larghezza di una casella di traccia.txt

# Come si scrive in traccia.txt "non esiste": il trattino della tastiera.
NON_ESISTE = "-"
# La legenda: il segno, e che cosa vuol dire, come la frase del README (LEGENDA_README).
LEGENDA = ((corsa.SENZA_VALORE, "per una variabile che esiste ma non ha ancora un valore"),
           (NON_ESISTE, "per una variabile che in quel momento non esiste"),
           (corsa.INDIRIZZO_DI_QUOZ, "per l'indirizzo di quoz"))
LEGENDA_README = (f"Scrivi `{corsa.SENZA_VALORE}` {LEGENDA[0][1]}, `{corsa.NESSUNA}` {LEGENDA[1][1]}, "
                  f"e `{corsa.INDIRIZZO_DI_QUOZ}` per l'indirizzo di `quoz`.")
ISTRUZIONI = """\
Esercizio 3, la tabella di traccia. Segui il programma della lezione con le
risposte 10, poi 0, poi 3, e scrivi in ogni casella che cosa contiene la
variabile della colonna dopo la riga eseguita:
- un numero (per i decimali bastano due cifre, con il punto: 3.33);
""" + "".join(f"- {segno} {senso};\n" for segno, senso in LEGENDA[:-1]) + f"- {LEGENDA[-1][0]} {LEGENDA[-1][1]}.\n" + """\
Scrivi solo fra le |, senza cambiare le righe; poi avvia la verifica.
"""


def cella_c(testo):
    """Una cella della chiave: le risposte giuste separate da |, "-" per "non esiste"."""
    testo = testo.replace("`", "")
    scelte = [s.strip() for s in re.split(r"\(o |\)", testo) if s.strip()]
    return "|".join(NON_ESISTE if s == corsa.NESSUNA else s for s in scelte)


def stringa_c(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def file_fatti(registro, readme_testo):
    intestazione, righe = corsa.righe_della_tabella(readme_testo)
    colonne = [c.strip("`") for c in intestazione[1:]]
    if not righe:
        raise SystemExit("traccia: nel README, in \"Esercizi\", manca la tabella di traccia")
    tabella = corsa.traccia(registro, colonne, righe)
    etichette = [r[0].replace("`", "") for r in righe]
    if LEGENDA_README not in " ".join(readme_testo.split()):
        raise SystemExit(f"traccia: NO, nel README, in \"Esercizi\", manca la legenda della tabella: {LEGENDA_README}")
    chiave = ["// La chiave della tabella di traccia, fatta da tools/genera/traccia.py dal registro della",
              "// corsa (lezione/corsa.json): non si cambia a mano. Per ogni casella le risposte giuste,",
              "// separate da |, con i segni della legenda qui sotto.", "",
              f"static const char *const SENZA_VALORE = {stringa_c(corsa.SENZA_VALORE)};",
              f"static const char *const NON_ESISTE = {stringa_c(NON_ESISTE)};",
              f"static const char *const INDIRIZZO_DI_QUOZ = {stringa_c(corsa.INDIRIZZO_DI_QUOZ)};",
              "", "static const char *const COLONNE[] = {" + ", ".join(stringa_c(c) for c in colonne) + "};",
              f"static const int N_COLONNE = {len(colonne)};", f"static const int N_RIGHE = {len(righe)};",
              "static const char *const RIGHE[] = {"]
    chiave += [f"    {stringa_c(e)}," for e in etichette] + ["};", f"static const char *const CHIAVE[][{len(colonne)}] = {{"]
    chiave += ["    {" + ", ".join(stringa_c(cella_c(c)) for c in r[1:]) + "}," for r in tabella] + ["};"]
    larga = max(len(e) for e in etichette + ["riga eseguita"])
    testo = [ISTRUZIONI]
    testo.append("riga eseguita".ljust(larga) + " |" + "|".join(f" {c}".ljust(LARGA) for c in colonne) + "|")
    testo += [e.ljust(larga) + " |" + "|".join(" " * LARGA for _ in colonne) + "|" for e in etichette]
    return {"chiave.h": "\n".join(chiave) + "\n", "traccia.txt": "\n".join(testo) + "\n"}


if __name__ == "__main__":
    esito = subprocess.run([BLOCCO, "--testo", "Esercizi", README], capture_output=True, text=True)
    if esito.returncode != 0:
        sys.exit(esito.stderr.strip())
    fatti = file_fatti(corsa.leggi(), esito.stdout)
    vecchi = []
    for nome, testo in fatti.items():
        percorso = os.path.join(CARTELLA, nome)
        if "--controlla" in sys.argv[1:]:
            try:
                with open(percorso, encoding="utf-8") as f:
                    uguale = f.read() == testo
            except FileNotFoundError:
                uguale = False
            if not uguale:
                vecchi.append(nome)
        else:
            corsa.scrivi_intero(percorso, testo)
    if vecchi:
        sys.exit(f"traccia: NO, in esercizi/3-traccia {', '.join(vecchi)} non e' quello del registro e del README: "
                 "rifallo con tools/genera/traccia.py")
    print("traccia: esercizi/3-traccia/chiave.h e traccia.txt " +
          ("sono quelli del registro" if "--controlla" in sys.argv[1:] else "rifatti dal registro"))
