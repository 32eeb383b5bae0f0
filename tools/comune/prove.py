"""I controlli in Python: prima, con --prova, i loro casi sbagliati apposta, ognuno
dei quali deve dare almeno un errore (come rifiuta in comune.sh); poi il controllo
vero. Ognuno lavora in una cartella temporanea sua, che alla fine si cancella."""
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
        if "--prova" in sys.argv[1:] and prova(tmp):
            sys.exit(1)
        errori = controlla(tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for e in errori:
        print(f"{controllo}: NO, {e}", file=sys.stderr)
    if errori:
        sys.exit(1)
    print(f"{controllo}: {riuscito}")
