#!/usr/bin/env python3
"""Le figure della memoria, dai passi del registro della corsa (lezione/corsa.json)
disegnati da tools/comune/disegno.py, lo stesso disegno della pagina passo passo:
lezione/memoria.svg (una colonna larga 500, per lo schermo e il telefono),
lezione/dispensa.svg e lezione/dispensa.pdf (un foglio A4 da stampare, con margini
di 10 mm: la legenda, i quattro momenti in due colonne, le due routine, la tabella),
lezione/proiettore-1.svg ... proiettore-4.svg (quattro schermate 16:9, 1600 x 900: un
momento ciascuna, con la legenda).
I testi class="codice" sono righe di main.cpp.

Uso: tools/genera/figure.py [cartella]   (da qualunque cartella; predefinita lezione;
     pacchetti librsvg2-bin, fonts-dejavu-core, fonts-dejavu-extra)
"""
import os
import re
import subprocess
import sys
import textwrap

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa_gdb as corsa  # noqa: E402
from xml.sax.saxutils import escape  # noqa: E402

from disegno import BORDO, DEFS, F, FM, FT, GRIGIO, MONO, SANS, TESTO, gruppo, legenda, pannello, t  # noqa: E402

AVVISO = """  <!-- Fatta da tools/genera/figure.py con lezione/corsa.json: si rifà, non si cambia a mano. -->"""
# Il foglio: 1050 x 1485 unita' da 0,2 mm. I margini sono di 10 mm (50 unita'), e 2 in
# piu' per il tratto delle cornici, che esce di 1 dal loro bordo.
FOGLIO, MARGINE = (1050, 1485), 52
CARATTERI = os.path.join(corsa.RADICE, "tools", "comune", "caratteri.sh")
with open(os.path.join(corsa.RADICE, "LICENSE"), encoding="utf-8") as f:
    COPYRIGHT = next(r.strip() for r in f if r.startswith("Copyright"))


def momenti(passi):
    """I quattro passi della figura: l'entrata in QuozienteP, la scrittura attraverso q,
    return q; (il valore che QuozienteF restituisce), l'assegnamento in main."""
    def primo(condizione):
        return next(i for i, p in enumerate(passi) if condizione(p))
    scelti = [primo(lambda p: p["funzione"] == "QuozienteP"),
              primo(lambda p: p["funzione"] == "QuozienteP" and p["codice"] == "}"),
              primo(lambda p: "restituisce" in p),
              primo(lambda p: "restituito" in p)]
    return [(passi[i], passi[i - 1] if i else None) for i in scelti]


DIDASCALIE = {
    1: ["a e b ricevono copie di x e y;", "q riceve una copia di &quoz, l'indirizzo di quoz"],
    2: ["q dice dove scrivere: *q è quoz, e lì va a / b"],
    3: ["QuozienteF(x, y) copia x e y in a e b;", "return q; consegna a main il valore di q"],
    4: ["l'assegnamento scrive in quoz il valore restituito"],
}


def titolo(n, passo, prima, passi):
    """Le righe di main.cpp del momento, dal registro: quella appena eseguita (la chiamata,
    *q = a / b;), quelle della funzione prima del return, l'assegnamento che si completa."""
    if n in (1, 2):
        return [prima["codice"]]
    if n == 3:
        return [p["codice"] for p in passi if p["funzione"] == passo["funzione"] and p["codice"] != "}"]
    return [passo["codice"]]


def definizione(nome):
    """Le righe di main.cpp della definizione di una routine, dall'intestazione alla }."""
    righe = open(os.path.join(corsa.RADICE, "main.cpp"), encoding="utf-8").read().split("\n")
    inizio = next(i for i, r in enumerate(righe) if re.match(rf"\w+ {nome}\(", r) and not r.endswith(";"))
    return righe[inizio:righe.index("}", inizio) + 1]


def dati(registro):
    """Le risposte (dividendo e divisore) e cio' che il dialogo stampa, dal registro."""
    stampato = re.findall(r": (\S+)$", registro["passi"][-1]["schermo"], re.M)[-1]
    return registro["risposte"][0], registro["risposte"][-1], stampato


def riga_del_titolo(n, passo, prima, passi):
    """Il titolo di un momento: il numero, poi le sue righe di main.cpp."""
    riga = f'<text x="12" y="22" font-size="{FT}" fill="{TESTO}"><tspan font-weight="bold">{n}.</tspan>'
    for i, c in enumerate(titolo(n, passo, prima, passi)):
        riga += f'<tspan class="codice" dx="{10 if i == 0 else 14}" font-family="{MONO}">{escape(c)}</tspan>'
    return riga + "</text>"


def momento(n, passo, prima, passi):
    """Un momento della figura: il titolo, la didascalia e il pannello del passo; (elementi, altezza)."""
    e = [riga_del_titolo(n, passo, prima, passi)]
    for i, d in enumerate(DIDASCALIE[n]):
        e.append(t(12, 46 + 22 * i, d, F, GRIGIO))
    alto = 22 + 22 * len(DIDASCALIE[n]) + 16
    p, h = pannello(passo, prima)
    e += gruppo(p, 0, alto)
    return e, alto + h + 34


def quoziente(passi):
    return corsa.per_nome(next(p for p in passi if "restituito" in p))["main"]["quoz"]["valore"]


def memoria(registro):
    passi = registro["passi"]
    dividendo, divisore, stampato = dati(registro)
    righe = []
    intro = [f"Dividendo {dividendo}, divisore {divisore}. Gli indirizzi sono quelli", "di una sessione di gdb su Linux x86-64: cambiano",
             "da un computer all'altro; il disegno no."]
    for i, r in enumerate(intro):
        righe.append("  " + t(12, 26 + 22 * i, r, F, GRIGIO))
    y = 26 + 22 * len(intro) + 10
    e, h = legenda(500)
    righe += gruppo(e, 0, y)
    y += h + 26
    for n, (passo, prima) in enumerate(momenti(passi), 1):
        e, h = momento(n, passo, prima, passi)
        righe += gruppo(e, 0, y)
        y += h
    righe.append("  " + t(250, y + 6, f"In tutti e due i modi quoz vale {quoziente(passi)},", F, TESTO, anchor="middle"))
    righe.append("  " + t(250, y + 30, f'e il dialogo con "%.2f" stampa {stampato}.', F, TESTO, anchor="middle"))
    alto = y + 50
    testa = [f'<svg xmlns="http://www.w3.org/2000/svg" width="500" height="{alto}" viewBox="0 0 500 {alto}" '
             f'font-family="{SANS}" font-size="{F}" fill="{TESTO}">',
             "  <title>quoziente: la memoria, passo per passo, quando QuozienteP e QuozienteF consegnano il "
             f"quoziente di {dividendo} e {divisore}</title>", DEFS, AVVISO,
             f'  <rect width="500" height="{alto}" rx="12" fill="#ffffff"/>']
    return "\n".join(testa + righe + ["</svg>", ""])


def dispensa(registro):
    """Un foglio A4. Il contenuto si disegna largo 1020 e si riduce fino a stare nei margini."""
    passi = registro["passi"]
    dividendo, divisore, stampato = dati(registro)
    righe = ["  " + t(0, 28, "Procedura e funzione: il quoziente in memoria", 28, TESTO, bold=True),
             "  " + t(0, 58, f"quoziente, main.cpp: dividendo {dividendo}, divisore {divisore}. Gli indirizzi sono quelli di una "
                      "sessione di gdb su Linux x86-64:", F, GRIGIO),
             "  " + t(0, 80, "cambiano da un computer all'altro; il disegno no. "
                      "Senza colori le frecce si distinguono per la forma.", F, GRIGIO)]
    e, h = legenda(1020)
    righe += gruppo(e, -10, 96)
    y0 = 96 + h + 24
    fondo = y0
    for colonna, scelti in ((0, (1, 2)), (520, (3, 4))):
        y = y0
        for n in scelti:
            passo, prima = momenti(passi)[n - 1]
            e, h = momento(n, passo, prima, passi)
            righe += gruppo(e, colonna - 10, y)
            y += h
        fondo = max(fondo, y)
    y = fondo + 10
    codice = {0: definizione("QuozienteP"), 520: definizione("QuozienteF")}
    titoli = [titolo(n, p, prima, passi) for n, (p, prima) in enumerate(momenti(passi), 1)]
    chiamata, scritta, ritorno, assegnamento = titoli[0][0], titoli[1][0], titoli[2][-1], titoli[3][0]
    for x, righe_codice in codice.items():
        for i, c in enumerate(righe_codice):
            righe.append("  " + t(x + 12, y + 24 * i, c, FM, TESTO, mono=True, codice=True))
    y += 24 * max(len(c) for c in codice.values()) + 20
    tabella = [("", "QuozienteP, la procedura", "QuozienteF, la funzione"),
               ("tipo restituito", "void: non restituisce nulla", "float"),
               ("che cosa riceve", "a e b per valore; q per indirizzo", "a e b per valore"),
               ("come consegna", f"scrive con {scritta} in quoz", f"restituisce con {ritorno}"),
               ("come la chiama main", chiamata, assegnamento)]
    colonne = (12, 232, 632)
    for i, r in enumerate(tabella):
        yy = y + 30 * i
        if i:
            righe.append(f'  <line x1="0" y1="{yy - 21}" x2="1020" y2="{yy - 21}" stroke="{BORDO}" stroke-width="1"/>')
        for j, c in enumerate(r):
            mono = i == 4 and j > 0
            righe.append("  " + t(colonne[j], yy, c, FM if mono else F, TESTO, mono=mono, bold=i == 0 or j == 0,
                                  codice=mono))
    y += 30 * len(tabella) + 14
    # La nota che ogni copia deve conservare (README, "Licenza").
    righe.append("  " + t(0, y, f"In tutti e due i modi quoz vale {quoziente(passi)}; il dialogo, con \"%.2f\", "
                          f"stampa {stampato}.", F, GRIGIO))
    righe.append("  " + t(0, y + 24, f"{COPYRIGHT}. Licenza MIT, nel file LICENSE: ogni copia conservi questa nota "
                          "e la licenza.", F, GRIGIO))
    alto = y + 30
    larghezza, altezza = FOGLIO[0] - 2 * MARGINE, FOGLIO[1] - 2 * MARGINE
    scala = round(min(larghezza / 1020, altezza / alto), 3)
    testa = ['<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" '
             f'viewBox="0 0 {FOGLIO[0]} {FOGLIO[1]}" font-family="{SANS}" font-size="{F}" fill="{TESTO}">',
             "  <title>quoziente: dispensa A4, la memoria quando QuozienteP e QuozienteF consegnano il "
             f"quoziente di {dividendo} e {divisore}</title>", DEFS, AVVISO,
             f'  <rect width="{FOGLIO[0]}" height="{FOGLIO[1]}" fill="#ffffff"/>']
    return "\n".join(testa + gruppo([r.strip() for r in righe], MARGINE, MARGINE, scala) + ["</svg>", ""])

# Il proiettore: quattro schermate 16:9 di 1600 x 900 unita', una per momento, da
# mostrare una dopo l'altra: il titolo del momento e il pannello a sinistra, la
# didascalia e la legenda accanto. In una schermata sola i quattro momenti starebbero
# solo con un testo che dal fondo dell'aula non si legge.
SCHERMO, BORDO_SCHERMO, INTESTAZIONE = (1600, 900), 16, 70
TITOLO_PANNELLO = 34  # l'altezza del titolo del momento, sopra il pannello
COLONNA_DESTRA = 440  # la larghezza della colonna accanto al pannello, per la legenda


def a_capo(testo, larga, grandezza=F):
    """Le righe di testo di una colonna larga larga, con una stima di 0,55 em per carattere
    di DejaVu Sans; che nessuna esca dalla figura lo misura tools/controlla/figure.py."""
    # Il codice non si spezza (a / b, return q;, QuozienteF(x, y)): lo spazio indivisibile
    # che lo tiene insieme non e' di textwrap.
    unito = re.sub(r"\w+\([^)]*\)|\w+ / \w+|return \w+;", lambda m: m.group(0).replace(" ", "\u00a0"), testo)
    righe = textwrap.wrap(unito, max(8, int(larga / (0.55 * grandezza))))
    return [r.replace("\u00a0", " ") for r in righe]


def cella(n, passo, prima, passi, larga, altre=()):
    """Un momento sul proiettore: il titolo e il pannello a sinistra, largo 500, nella
    colonna accanto, larga fino a larga, la didascalia, altre frasi e la legenda;
    (elementi, altezza)."""
    e = [riga_del_titolo(n, passo, prima, passi)]
    p, h = pannello(passo, prima)
    e += gruppo(p, 0, TITOLO_PANNELLO)
    y = TITOLO_PANNELLO + 22
    for frase, colore in [(" ".join(DIDASCALIE[n]), GRIGIO)] + [(a, TESTO) for a in altre]:
        for r in a_capo(frase, larga - 516):
            e.append(t(516, y, r, F, colore))
            y += 22
        y += 14
    voci, alta = legenda(larga - 506)
    e += gruppo(voci, 506, y)
    return e, max(TITOLO_PANNELLO + h, y + alta)


def proiettore(registro):
    """Le quattro schermate, nell'ordine dei momenti."""
    passi = registro["passi"]
    dividendo, divisore, stampato = dati(registro)
    scelti = momenti(passi)
    w, h = SCHERMO
    # La scala: la colonna accanto al pannello larga almeno COLONNA_DESTRA, per la legenda.
    scala = int((w - 2 * BORDO_SCHERMO) / (516 + COLONNA_DESTRA) * 100) / 100
    larga = (w - 2 * BORDO_SCHERMO) / scala
    altre = {2: ["Gli indirizzi sono quelli di una sessione di gdb su Linux x86-64: cambiano da un computer "
                 "all'altro; il disegno no."],
             4: [f"In tutti e due i modi quoz vale {quoziente(passi)}; il dialogo, con \"%.2f\", stampa {stampato}."]}
    schermate = []
    for i, (passo, prima) in enumerate(scelti):
        righe = ["  " + t(BORDO_SCHERMO, 46, "Procedura e funzione: il quoziente in memoria", 34, TESTO, bold=True),
                 "  " + t(w - BORDO_SCHERMO, 46, f"{i + 1} di 4: dividendo {dividendo}, divisore {divisore}", F * scala,
                          GRIGIO, anchor="end")]
        e, _ = cella(i + 1, passo, prima, passi, larga, altre.get(i + 1, ()))
        righe += gruppo(e, BORDO_SCHERMO, INTESTAZIONE, scala, "momento")
        # Senza width e height: aperta nel browser la schermata riempie la finestra.
        testa = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" '
                 f'font-family="{SANS}" font-size="{F}" fill="{TESTO}">',
                 f"  <title>quoziente: per il proiettore, il momento {i + 1} di 4 della memoria quando QuozienteP e "
                 f"QuozienteF consegnano il quoziente di {dividendo} e {divisore}</title>", DEFS, AVVISO,
                 f'  <rect width="{w}" height="{h}" fill="#ffffff"/>']
        schermate.append("\n".join(testa + righe + ["</svg>", ""]))
    return schermate


def pdf(svg, percorso):
    """Il PDF della dispensa, sempre uguale per lo stesso SVG: la data e' fissa, e i
    caratteri sono i DejaVu di tools/comune/caratteri.sh, qualunque altro ci sia."""
    ambiente = dict(os.environ, SOURCE_DATE_EPOCH="0")
    provvisorio = f"{percorso}.{os.getpid()}.tmp"
    subprocess.run([CARATTERI, "rsvg-convert", "-f", "pdf", "-o", provvisorio, svg], check=True, env=ambiente)
    os.replace(provvisorio, percorso)


if __name__ == "__main__":
    cartella = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(corsa.RADICE, "lezione")
    os.makedirs(cartella, exist_ok=True)
    registro = corsa.leggi()
    schermate = [(f"proiettore-{n}", svg) for n, svg in enumerate(proiettore(registro), 1)]
    for nome, svg in [("memoria", memoria(registro)), ("dispensa", dispensa(registro))] + schermate:
        corsa.scrivi_intero(os.path.join(cartella, f"{nome}.svg"), svg)
    pdf(os.path.join(cartella, "dispensa.svg"), os.path.join(cartella, "dispensa.pdf"))
