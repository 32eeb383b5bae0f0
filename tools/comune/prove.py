"""Le prove dei controlli in Python (--prova): un caso sbagliato apposta deve dare
almeno un errore. Lo dice come le prove dei controlli in shell (rifiuta, comune.sh)."""
import sys


def riferisci(controllo, caso, errori):
    """0 se il caso e' stato rifiutato, 1 (e lo dice su stderr) se e' stato accettato."""
    if errori:
        print(f"{controllo}: prova \"{caso}\": rifiutata ({errori[0].splitlines()[0]})")
        return 0
    print(f"{controllo}: NO, prova \"{caso}\": accettata", file=sys.stderr)
    return 1
