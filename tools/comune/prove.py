"""I controlli in Python: il controllo vero, poi, con --prova, i loro casi sbagliati
apposta, ognuno dei quali deve dare almeno un errore (come rifiuta in comune.sh).
Ognuno lavora in una cartella temporanea sua, che alla fine si cancella."""
import shutil
import sys
import tempfile


def riferisci(controllo, caso, errori):
    """0 se il caso e' stato rifiutato, 1 (e lo dice su stderr) se e' stato accettato."""
    if errori:
        print(f"{controllo}: prova \"{caso}\": rifiutata ({errori[0].splitlines()[0]})")
        return 0
    print(f"{controllo}: NO, prova \"{caso}\": accettata", file=sys.stderr)
    return 1


def esegui(controllo, prova, controlla, riuscito):
    """Il main di un controllo: prova(tmp) e controlla(tmp) danno 1 o 0 e la lista degli
    errori; stampa gli errori e termina con 1, o stampa riuscito."""
    tmp = tempfile.mkdtemp(prefix=f"{controllo}-")
    try:
        # Prima il controllo vero: un fatto sbagliato dei documenti si dice con il suo
        # nome, non con una prova che non trova piu' il testo da guastare.
        errori = controlla(tmp)
        fallita = not errori and "--prova" in sys.argv[1:] and prova(tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for e in errori:
        print(f"{controllo}: NO, {e}", file=sys.stderr)
    if errori or fallita:
        sys.exit(1)
    print(f"{controllo}: {riuscito}")
