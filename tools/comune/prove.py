"""I controlli in Python: il controllo vero, poi, con --prova, i loro casi sbagliati
apposta, ognuno dei quali deve essere rifiutato con il suo messaggio (come
rifiuta_comando in comune.sh: un caso rifiutato per un'altra ragione non prova il
controllo che deve provare). Ognuno lavora in una cartella temporanea sua, che alla
fine si cancella."""
import shutil
import sys
import tempfile


def riferisci(controllo, caso, errori, perche):
    """0 se fra gli errori del caso ce n'e' uno che contiene perche; 1, e lo dice su
    stderr, se il caso e' stato accettato o rifiutato senza quel messaggio."""
    if any(perche in e for e in errori):
        print(f"{controllo}: prova \"{caso}\": rifiutata ({perche})")
        return 0
    if errori:
        print(f"{controllo}: NO, prova \"{caso}\": rifiutata, ma senza \"{perche}\":", file=sys.stderr)
        for e in errori:
            print(e, file=sys.stderr)
    else:
        print(f"{controllo}: NO, prova \"{caso}\": accettata", file=sys.stderr)
    return 1


def accetta(controllo, caso, errori, perche):
    """L'opposto di riferisci, per un caso appena dentro il limite: 0 se nessun errore
    contiene perche; 1, e lo dice su stderr, se il controllo l'ha rifiutato per quello."""
    if any(perche in e for e in errori):
        print(f"{controllo}: NO, prova \"{caso}\": rifiutata ({perche})", file=sys.stderr)
        return 1
    print(f"{controllo}: prova \"{caso}\": accettata (senza \"{perche}\")")
    return 0


def esegui(controllo, prova, controlla, riuscito):
    """Il main di un controllo: prova(tmp) da' 1 o 0, controlla(tmp) la lista degli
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
