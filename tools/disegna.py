#!/usr/bin/env python3
"""Disegna le figure della memoria da un disegno solo: figure/memoria.svg (una
colonna larga 500, per lo schermo e il telefono) e figure/dispensa.svg (un foglio
A4 da stampare: la legenda, i quattro momenti in due colonne, le due routine e la
tabella). Indirizzi e valori sono quelli di una sessione di gdb (README, "Vederlo
nel debugger"): la CI li confronta. I testi class="codice" sono righe di main.cpp.

Uso: tools/disegna.py [cartella]   (dalla radice del progetto; predefinita figure)
"""
import sys
from xml.sax.saxutils import escape

QUOZ = "0x7fffffffe564"  # &quoz in main
Q_F = "0x7fffffffe53c"  # &q nella funzione
VALORE = "3.33333325"

TESTO, GRIGIO, BORDO = "#1b2631", "#3d4a57", "#5d6d7e"
ROSSO, BLU = "#b03a2e", "#1f5fa8"
F, FM, FT = 17, 16.5, 18  # prosa, valori e codice, titoli: a 380 pixel almeno 12
COPIA = "8 5"  # tratteggio della copia; le cornici sono a puntini
CORNICE = "1.5 4.5"
# Le colonne delle caselle: x e y (a e b) strette, quoz e q larghe per un indirizzo.
X, Y, Q = (20, 110), (150, 110), (280, 200)


def t(x, y, s, size=F, fill=TESTO, mono=False, bold=False, anchor=None, codice=False, extra=""):
    a = f'<text x="{x}" y="{y}" font-size="{size}" fill="{fill}"'
    if mono:
        a += ' font-family="monospace"'
    if bold:
        a += ' font-weight="bold"'
    if anchor:
        a += f' text-anchor="{anchor}"'
    if codice:
        a += ' class="codice" xml:space="preserve"'
    return a + f"{extra}>{escape(s)}</text>"


def casella(col, top, nome, valore, colore=TESTO, evidenza=None):
    x, w = col
    fill, stroke, sw = ("#ffffff", BORDO, 1.5) if evidenza is None else (evidenza, colore, 2.5)
    return [
        t(x + 2, top - 6, nome, mono=True, bold=True),
        f'<rect x="{x}" y="{top}" width="{w}" height="34" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>',
        t(x + 8, top + 23, valore, FM, colore, mono=True, bold=evidenza is not None),
    ]


def copia(x1, y1, x2, y2, etichetta="copia"):
    out = [f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{BORDO}" stroke-width="1.8" '
           f'stroke-dasharray="{COPIA}" marker-end="url(#punta-copia)"/>']
    if etichetta:
        out.append(t(x2 + 8, (y1 + y2) / 2 + 6, etichetta, F, GRIGIO))
    return out


def puntatore(x, y_da, y_a):
    return [f'<circle cx="{x}" cy="{y_da}" r="5" fill="{ROSSO}"/>',
            f'<line x1="{x}" y1="{y_da}" x2="{x}" y2="{y_a}" stroke="{ROSSO}" stroke-width="2.5" '
            'marker-end="url(#punta-puntatore)"/>']


def valore(x1, y1, x2, y2):
    return [f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{BLU}" stroke-width="5" '
            'marker-end="url(#punta-valore)"/>']


def gettone(cx, y, testo):
    return [f'<rect x="{cx - 70}" y="{y}" width="140" height="32" rx="16" fill="#e3edf8" stroke="{BLU}" stroke-width="2"/>',
            t(cx, y + 22, testo, FM, BLU, mono=True, bold=True, anchor="middle")]


def cornice(top, h, riempimento, tratteggio=None):
    d = f' stroke-dasharray="{tratteggio}" stroke-linecap="round"' if tratteggio else ""
    return f'<rect x="10" y="{top}" width="480" height="{h}" rx="8" fill="{riempimento}" stroke="{BORDO}" stroke-width="2"{d}/>'


def momento(n):
    """Un momento della corsa, largo 500: (elementi, altezza)."""
    titoli = {1: ["QuozienteP(x, y, &quoz);"], 2: ["*q = a / b;"], 3: ["float q = a / b;", "return q;"],
              4: ["quoz = QuozienteF(x, y);"]}
    didascalie = {
        1: ["a e b ricevono copie di x e y;", "q riceve una copia di &quoz, l'indirizzo di quoz"],
        2: ["q dice dove scrivere: *q è quoz, e lì va a / b"],
        3: ["QuozienteF(x, y) copia x e y in a e b;", "return q; consegna a main il valore di q"],
        4: ["l'assegnamento scrive in quoz il valore restituito"],
    }
    e = []
    riga = f'<text x="12" y="22" font-size="{FT}" fill="{TESTO}"><tspan font-weight="bold">{n}.</tspan>'
    for i, c in enumerate(titoli[n]):
        riga += f'<tspan class="codice" dx="{10 if i == 0 else 14}" font-family="monospace">{escape(c)}</tspan>'
    e.append(riga + "</text>")
    for i, d in enumerate(didascalie[n]):
        e.append(t(12, 46 + 22 * i, d, F, GRIGIO))
    T = 22 + 22 * len(didascalie[n]) + 16
    alto_main = 148 if n == 1 else 102
    nota = {1: "", 2: "*q è quoz: il quoziente è qui", 3: "quoz: ancora il valore della procedura",
            4: "il valore restituito, ora in quoz"}[n]
    e.append(cornice(T, alto_main, "#eef2f7"))
    e.append(t(22, T + 24, "main", mono=True, bold=True))
    if nota:
        e.append(t(478, T + 24, nota, F, BLU if n == 4 else TESTO, anchor="end"))
    e += casella(X, T + 56, "x", "10")
    e += casella(Y, T + 56, "y", "3")
    if n == 1:
        e += casella(Q, T + 56, "quoz", "?", GRIGIO)
        # &quoz e' un valore che main calcola: e' questo che si copia in q, non quoz.
        e.append(t(330, T + 114, "&quoz", FM, TESTO, mono=True, bold=True))
        e.append(t(330, T + 136, QUOZ, FM, ROSSO, mono=True, bold=True))
    elif n == 2:
        e += casella(Q, T + 56, "quoz", VALORE, TESTO, "#fff3c4")
    elif n == 3:
        e += casella(Q, T + 56, "quoz", VALORE, GRIGIO)
    else:
        e += casella(Q, T + 56, "quoz", VALORE, BLU, "#e3edf8")
    R = T + alto_main + 90
    if n in (1, 2, 3):
        routine = "QuozienteF" if n == 3 else "QuozienteP"
        e.append(cornice(R, 126, "#fdf2e9", CORNICE))
        e += casella(X, R + 32, "a", "10")
        e += casella(Y, R + 32, "b", "3")
        if n == 3:
            e += casella(Q, R + 32, "q", VALORE, BLU)
        else:
            e += casella(Q, R + 32, "q", QUOZ, ROSSO)
        e.append(f'<text x="22" y="{R + 92}" font-size="{F}" fill="{TESTO}"><tspan class="codice" font-weight="bold" '
                 f'font-family="monospace">{routine}</tspan><tspan dx="10" fill="{GRIGIO}" font-style="italic">'
                 'solo durante la chiamata</tspan></text>')
        sotto = {1: "q contiene l'indirizzo di quoz: q punta a quoz", 2: "al ritorno a, b e q spariscono",
                 3: f"un'altra q, un float, all'indirizzo {Q_F}"}[n]
        e.append(t(22, R + 114, sotto, F, GRIGIO))
        fine = R + 126
    else:
        e.append(cornice(R, 80, "none", CORNICE))
        e.append(t(250, R + 34, "QuozienteF è finita:", F, GRIGIO, anchor="middle"))
        e.append(t(250, R + 58, "a, b e q non esistono più", F, GRIGIO, anchor="middle"))
        fine = R + 80
    if n in (1, 3):
        e += copia(65, T + 91, 65, R + 31)
        e += copia(195, T + 91, 195, R + 31)
    if n == 1:
        e += copia(430, T + 142, 430, R + 31)
    if n in (1, 2):
        e += puntatore(312, R + 32, T + 92)
    if n == 2:
        e.append(t(324, T + 134, "q dice dove scrivere", F, ROSSO))
    if n == 3:
        e += gettone(400, T + alto_main + 18, VALORE)
        e += valore(400, R + 31, 400, T + alto_main + 54)
        e.append(t(388, R - 10, "return", F, BLU, mono=True, anchor="end"))
    if n == 4:
        e += gettone(400, T + alto_main + 22, VALORE)
        e += valore(400, T + alto_main + 21, 400, T + 94)
        e.append(t(320, T + alto_main + 44, "l'assegnamento", F, BLU, anchor="end"))
    return e, fine + 34


def legenda(larga):
    """La legenda: (elementi, altezza). Larga 1020 sta su due colonne."""
    voci = [
        ("copia", "copia: il parametro riceve una copia"),
        ("puntatore", "puntatore: dice dove sta una variabile"),
        ("valore", "valore restituito da return, scritto con ="),
        ("gettone", "il valore restituito, fra return e main"),
        ("cornice", "variabili di una chiamata: solo finché dura"),
    ]
    per_colonna = 3 if larga > 500 else len(voci)
    alto = 40 + 30 * per_colonna
    e = [f'<rect x="10" y="0" width="{larga - 20}" height="{alto}" rx="8" fill="#ffffff" stroke="{BORDO}" stroke-width="1.5"/>',
         t(22, 26, "La legenda", F, TESTO, bold=True)]
    for i, (tipo, testo) in enumerate(voci):
        x = 22 + (i // per_colonna) * 510
        y = 52 + 30 * (i % per_colonna)
        if tipo == "copia":
            e += copia(x, y - 6, x + 50, y - 6, "")
        elif tipo == "puntatore":
            e += [f'<circle cx="{x}" cy="{y - 6}" r="5" fill="{ROSSO}"/>',
                  f'<line x1="{x}" y1="{y - 6}" x2="{x + 50}" y2="{y - 6}" stroke="{ROSSO}" stroke-width="2.5" '
                  'marker-end="url(#punta-puntatore)"/>']
        elif tipo == "valore":
            e += valore(x, y - 6, x + 48, y - 6)
        elif tipo == "gettone":
            e.append(f'<rect x="{x}" y="{y - 19}" width="52" height="26" rx="13" fill="#e3edf8" stroke="{BLU}" stroke-width="2"/>')
        else:
            e.append(f'<rect x="{x}" y="{y - 19}" width="52" height="26" rx="5" fill="#fdf2e9" stroke="{BORDO}" '
                     f'stroke-width="2" stroke-dasharray="{CORNICE}" stroke-linecap="round"/>')
        e.append(t(x + 66, y, testo, F))
    return e, alto


DEFS = f"""  <defs>
    <!-- Frecce che si distinguono anche senza i colori: tratteggiata e aperta la copia,
         con il pallino il puntatore, spessa il valore; le cornici delle chiamate a puntini. -->
    <marker id="punta-copia" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" orient="auto">
      <path d="M1,1 L9,5 L1,9" fill="none" stroke="{BORDO}" stroke-width="1.8"/>
    </marker>
    <marker id="punta-puntatore" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" orient="auto">
      <path d="M0,0 L10,5 L0,10 z" fill="{ROSSO}"/>
    </marker>
    <marker id="punta-valore" viewBox="0 0 10 10" refX="8" refY="5" markerWidth="3.5" markerHeight="3.5" orient="auto">
      <path d="M0,0 L10,5 L0,10 z" fill="{BLU}"/>
    </marker>
  </defs>"""

AVVISO = """  <!-- Fatta da tools/disegna.py: si cambia la', non qui. -->"""


def gruppo(elementi, dx, dy):
    return [f'  <g transform="translate({dx} {dy})">'] + ["    " + x for x in elementi] + ["  </g>"]


def memoria():
    righe, y = [], 0
    intro = ["Dividendo 10, divisore 3. Gli indirizzi sono quelli", "di una sessione di gdb su Linux x86-64: cambiano",
             "da un computer all'altro; il disegno no."]
    for i, r in enumerate(intro):
        righe.append("  " + t(12, 26 + 22 * i, r, F, GRIGIO))
    y = 26 + 22 * len(intro) + 10
    e, h = legenda(500)
    righe += gruppo(e, 0, y)
    y += h + 26
    for n in (1, 2, 3, 4):
        e, h = momento(n)
        righe += gruppo(e, 0, y)
        y += h
    righe.append("  " + t(250, y + 6, f"In tutti e due i modi quoz vale {VALORE},", F, TESTO, anchor="middle"))
    righe.append("  " + t(250, y + 30, 'e il dialogo con "%.2f" stampa 3.33.', F, TESTO, anchor="middle"))
    alto = y + 50
    testa = [f'<svg xmlns="http://www.w3.org/2000/svg" width="500" height="{alto}" viewBox="0 0 500 {alto}" '
             f'font-family="sans-serif" font-size="{F}" fill="{TESTO}">',
             "  <title>quoziente: la memoria, passo per passo, quando QuozienteP e QuozienteF consegnano il "
             "quoziente di 10 e 3</title>", DEFS, AVVISO,
             f'  <rect width="500" height="{alto}" rx="12" fill="#ffffff"/>']
    return "\n".join(testa + righe + ["</svg>", ""])


def dispensa():
    """Un foglio A4: 1050 x 1485 unita', 0.2 mm l'una; il testo piu' piccolo (16.5) e' di 9.4 punti."""
    righe = ["  " + t(15, 44, "Procedura e funzione: il quoziente in memoria", 28, TESTO, bold=True),
             "  " + t(15, 74, "quoziente, main.cpp: dividendo 10, divisore 3. Gli indirizzi sono quelli di una "
                      "sessione di gdb su Linux x86-64:", F, GRIGIO),
             "  " + t(15, 96, "cambiano da un computer all'altro; il disegno no. "
                      "Senza colori le frecce si distinguono dalla forma.", F, GRIGIO)]
    e, h = legenda(1020)
    righe += gruppo(e, 15, 112)
    y0 = 112 + h + 24
    for colonna, momenti in ((15, (1, 2)), (535, (3, 4))):
        y = y0
        for n in momenti:
            e, h = momento(n)
            righe += gruppo(e, colonna, y)
            y += h
    y = y0 + 910
    codice = {15: ["void QuozienteP(float a, float b, float *q)", "{", "    *q = a / b;", "}"],
              535: ["float QuozienteF(float a, float b)", "{", "    float q = a / b;", "    return q;", "}"]}
    for x, righe_codice in codice.items():
        for i, c in enumerate(righe_codice):
            righe.append("  " + t(x + 12, y + 24 * i, c, FM, TESTO, mono=True, codice=True))
    y += 24 * 5 + 20
    tabella = [("", "QuozienteP, la procedura", "QuozienteF, la funzione"),
               ("tipo restituito", "void: non restituisce nulla", "float"),
               ("che cosa riceve", "a e b per valore; q per indirizzo", "a e b per valore"),
               ("come consegna", "scrive con *q = a / b; in quoz", "restituisce con return q;"),
               ("come la chiama main", "QuozienteP(x, y, &quoz);", "quoz = QuozienteF(x, y);")]
    colonne = (27, 247, 647)
    for i, r in enumerate(tabella):
        yy = y + 30 * i
        if i:
            righe.append(f'  <line x1="15" y1="{yy - 21}" x2="1035" y2="{yy - 21}" stroke="{BORDO}" stroke-width="1"/>')
        for j, c in enumerate(r):
            mono = i == 4 and j > 0
            righe.append("  " + t(colonne[j], yy, c, FM if mono else F, TESTO, mono=mono, bold=i == 0 or j == 0,
                                  codice=mono))
    righe.append("  " + t(15, 1476, "Con i due modi quoz vale 3.33333325; il dialogo, con \"%.2f\", stampa 3.33. "
                          "Licenza MIT, gli autori di quoziente.", F, GRIGIO))
    testa = ['<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 1050 1485" '
             f'font-family="sans-serif" font-size="{F}" fill="{TESTO}">',
             "  <title>quoziente: dispensa A4, la memoria quando QuozienteP e QuozienteF consegnano il "
             "quoziente di 10 e 3</title>", DEFS, AVVISO, '  <rect width="1050" height="1485" fill="#ffffff"/>']
    return "\n".join(testa + righe + ["</svg>", ""])


if __name__ == "__main__":
    cartella = sys.argv[1] if len(sys.argv) > 1 else "figure"
    for nome, svg in (("memoria", memoria()), ("dispensa", dispensa())):
        with open(f"{cartella}/{nome}.svg", "w", encoding="utf-8") as f:
            f.write(svg)
