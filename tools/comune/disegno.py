"""Il disegno della memoria in un passo della corsa, uno solo per le figure e per la
pagina passo passo: le caselle, le frecce, i colori e le misure stanno qui.

pannello(passo, prima) disegna un passo del registro (tools/comune/corsa_gdb.py), largo
500: la cornice di main con x, y e quoz, quella del sottoprogramma chiamato, le copie
all'entrata, il puntatore da q alla casella che ha per indirizzo il valore di q, il
valore restituito fra return e main. Ogni casella porta il suo nome e il suo indirizzo
(data-variabile, data-indirizzo), ogni puntatore il suo valore (data-valore): i
controlli ritrovano cosi' dove punta una freccia.
"""
import re
import textwrap
from xml.sax.saxutils import escape

from corsa_gdb import per_nome

TESTO, GRIGIO, BORDO = "#1b2631", "#3d4a57", "#5d6d7e"
ROSSO, BLU, GIALLO, AZZURRO, ROSA, FONDO = "#b03a2e", "#1f5fa8", "#fff3c4", "#e3edf8", "#fdf2e9", "#eef2f7"
F, FM, FT = 17, 16.5, 18  # prosa, valori e codice, titoli: a 380 pixel almeno 12
ALTA = 34  # l'altezza di una casella
COPIA = "8 5"  # tratteggio della copia; le cornici sono a puntini
CORNICE = "1.5 4.5"
# Le colonne delle caselle, (x, larghezza), nell'ordine delle variabili di un frame nel
# registro: x e y (a e b) strette, quoz e q larghe per un indirizzo.
COLONNE = ((20, 110), (150, 110), (280, 200))
# Tutto il resto segue le colonne: le cornici le chiudono a 10 unita', i testi dei frame
# stanno a 12 dai loro bordi.
SINISTRA, DESTRA = COLONNE[0][0] - 10, COLONNE[-1][0] + COLONNE[-1][1] + 10
# Dove scende la copia di x e di y, dall'inizio della colonna: a sinistra del centro,
# perche' l'etichetta "copia" stia dentro la colonna.
DISCESA = 45
PUNTA = 32  # dove il puntatore parte ed entra, dall'inizio della casella
NESSUN_VALORE = "?"
# I caratteri per nome, con la famiglia generica dopo: i DejaVu che tools/comune/caratteri.sh
# garantisce a chi disegna, e un carattere simile sul computer del proiettore che non li ha.
SANS, MONO = "DejaVu Sans, sans-serif", "DejaVu Sans Mono, monospace"


def t(x, y, s, size=F, fill=TESTO, mono=False, bold=False, anchor=None, codice=False, extra=""):
    a = f'<text x="{x}" y="{y}" font-size="{size}" fill="{fill}"'
    if mono:
        a += f' font-family="{MONO}"'
    if bold:
        a += ' font-weight="bold"'
    if anchor:
        a += f' text-anchor="{anchor}"'
    if codice:
        a += ' class="codice" xml:space="preserve"'
    return a + f"{extra}>{escape(s)}</text>"


def valore_di(v):
    return NESSUN_VALORE if v["valore"] is None else v["valore"]


class Casella:
    """Una variabile disegnata: dove sta nel pannello e che cosa mostra."""

    def __init__(self, funzione, v, top, colonna):
        self.funzione, self.v = funzione, v
        self.x, self.w = COLONNE[colonna]
        self.top = top

    def centro(self):
        return self.x + self.w / 2, self.top + ALTA / 2

    def disegna(self, colore=TESTO, evidenza=None):
        nome, v = self.v["nome"], self.v
        fill, stroke, sw = ("#ffffff", BORDO, 1.5) if evidenza is None else (evidenza, colore, 2.5)
        if v["valore"] is None:
            colore = GRIGIO
        return [
            t(self.x + 2, self.top - 6, nome, mono=True, bold=True),
            f'<rect x="{self.x}" y="{self.top}" width="{self.w}" height="{ALTA}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" data-variabile="{self.funzione}.{nome}" data-indirizzo="{v["indirizzo"]}"/>',
            t(self.x + 8, self.top + 23, valore_di(v), FM, colore, mono=True, bold=evidenza is not None),
        ]


def copia(x1, y1, x2, y2, etichetta="copia"):
    out = [f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{BORDO}" stroke-width="1.8" '
           f'stroke-dasharray="{COPIA}" marker-end="url(#punta-copia)"/>']
    if etichetta:
        out.append(t(x2 + 8, (y1 + y2) / 2 + 6, etichetta, F, GRIGIO))
    return out


def puntatore(da, a, valore):
    """La freccia rossa dalla casella del puntatore (sotto) a quella in cui punta (sopra)."""
    x1, x2 = da.x + PUNTA, a.x + PUNTA
    return [f'<circle cx="{x1}" cy="{da.top}" r="5" fill="{ROSSO}"/>',
            f'<line class="puntatore" data-valore="{valore}" x1="{x1}" y1="{da.top}" x2="{x2}" y2="{a.top + ALTA + 2}" '
            f'stroke="{ROSSO}" stroke-width="2.5" marker-end="url(#punta-puntatore)"/>']


def freccia_valore(x1, y1, x2, y2):
    return [f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{BLU}" stroke-width="5" '
            'marker-end="url(#punta-valore)"/>']


def gettone(cx, y, testo):
    return [f'<rect x="{cx - 70}" y="{y}" width="140" height="32" rx="16" fill="{AZZURRO}" stroke="{BLU}" stroke-width="2"/>',
            t(cx, y + 22, testo, FM, BLU, mono=True, bold=True, anchor="middle")]


def cornice(top, h, riempimento, tratteggio=None):
    d = f' stroke-dasharray="{tratteggio}" stroke-linecap="round"' if tratteggio else ""
    return f'<rect class="cornice" x="{SINISTRA}" y="{top}" width="{DESTRA - SINISTRA}" height="{h}" rx="8" fill="{riempimento}" stroke="{BORDO}" stroke-width="2"{d}/>'


def caselle_di(passo, funzione, top):
    """Le caselle delle variabili di un frame del passo, per nome, nelle colonne in ordine."""
    frame = next(f for f in passo["frame"] if f["funzione"] == funzione)
    return {v["nome"]: Casella(funzione, v, top, i) for i, v in enumerate(frame["variabili"])}


def pannello(passo, prima=None, prima_della_riga=False):
    """La memoria al passo: (elementi, altezza). prima e' il passo precedente, se c'e'.
    Con prima_della_riga (la pagina passo passo) l'assegnamento del valore restituito
    si vede al passo dopo la sua riga; nelle figure, un momento, nello stesso passo."""
    frame = per_nome(passo)
    main = frame["main"]
    routine = next((f for f in frame if f != "main"), None)
    entrata = routine is not None and prima is not None and prima["funzione"] == "main"
    scritto = routine == "QuozienteP" and main["quoz"]["valore"] is not None
    # &quoz si mostra alla chiamata, finche' q non ha detto dove scrivere.
    chiamata = passo["funzione"] == "main" and "QuozienteP(" in passo["codice"].split('"')[0]
    procedura = chiamata or (routine == "QuozienteP" and not scritto)
    T, alto_main = 0, 148 if procedura else 102
    caselle = caselle_di(passo, "main", T + 56)
    e = [cornice(T, alto_main, FONDO), t(SINISTRA + 12, T + 24, "main", mono=True, bold=True)]
    quoz = caselle["quoz"]
    # Il valore restituito viaggia a destra nella colonna di quoz, con return e
    # l'assegnamento a sinistra del gettone.
    gx = quoz.x + quoz.w - 80
    nota = ""
    if scritto:
        nota = "*q è quoz: il quoziente è qui"
    elif routine == "QuozienteF" and main["quoz"]["valore"] is not None:
        nota = "quoz: ancora il valore della procedura"
    elif "restituito" in passo:
        nota = "il valore restituito andrà in quoz" if prima_della_riga else "il valore restituito va in quoz"
    # Il passo dopo l'assegnamento, sulla pagina: quoz ha appena ricevuto il valore.
    assegnato = prima_della_riga and prima is not None and "restituito" in prima
    if assegnato:
        nota = "quoz ha ricevuto il valore restituito"
    if nota:
        e.append(t(DESTRA - 12, T + 24, nota, F, BLU if "restituito" in passo or assegnato else TESTO, anchor="end"))
    e += caselle["x"].disegna()
    e += caselle["y"].disegna()
    if scritto:
        e += caselle["quoz"].disegna(TESTO, GIALLO)
    elif ("restituito" in passo and not prima_della_riga) or assegnato:
        e += caselle["quoz"].disegna(BLU, AZZURRO)
    else:
        e += caselle["quoz"].disegna(GRIGIO if routine == "QuozienteF" else TESTO)
    if procedura:
        # &quoz e' un valore che main calcola: e' questo che si copia in q, non quoz.
        e.append(t(quoz.x + 50, T + 114, "&quoz", FM, TESTO, mono=True, bold=True))
        e.append(t(quoz.x + 50, T + 136, main["quoz"]["indirizzo"], FM, ROSSO, mono=True, bold=True))
    R = T + alto_main + 90
    fine = T + alto_main
    if routine:
        r = frame[routine]
        sue = caselle_di(passo, routine, R + 32)
        e.append(cornice(R, 126, ROSA, CORNICE))
        e += sue["a"].disegna()
        e += sue["b"].disegna()
        e += sue["q"].disegna(ROSSO if routine == "QuozienteP" else BLU)
        e.append(f'<text x="{SINISTRA + 12}" y="{R + 92}" font-size="{F}" fill="{TESTO}"><tspan class="codice" font-weight="bold" '
                 f'font-family="{MONO}">{routine}</tspan><tspan dx="10" fill="{GRIGIO}" font-style="italic">'
                 'solo durante la chiamata</tspan></text>')
        if routine == "QuozienteP":
            sotto = ("al ritorno a, b e q spariscono" if passo["codice"] == "}"
                     else "q contiene l'indirizzo di quoz: q punta a quoz")
        else:
            sotto = f"un'altra q, un float, all'indirizzo {r['q']['indirizzo']}"
        e.append(t(SINISTRA + 12, R + 114, sotto, F, GRIGIO))
        if entrata:
            for c in (caselle["x"], caselle["y"]):
                e += copia(c.x + DISCESA, c.top + ALTA + 1, c.x + DISCESA, R + 31)
            if routine == "QuozienteP":
                e += copia(quoz.x + quoz.w - 50, T + 142, quoz.x + quoz.w - 50, R + 31)
        if routine == "QuozienteP":
            bersaglio = next(c for c in caselle.values() if c.v["indirizzo"] == r["q"]["valore"])
            e += puntatore(sue["q"], bersaglio, r["q"]["valore"])
            if scritto:
                e.append(t(quoz.x + PUNTA + 12, T + 134, "q dice dove scrivere", F, ROSSO))
        fine = R + 126
    if "restituisce" in passo:
        e += gettone(gx, T + alto_main + 18, passo["restituisce"])
        e += freccia_valore(gx, R + 31, gx, T + alto_main + 54)
        e.append(t(gx - 12, R - 10, "return", F, BLU, mono=True, anchor="end"))
    if "restituito" in passo:
        e.append(cornice(R, 80, "none", CORNICE))
        e.append(t((SINISTRA + DESTRA) // 2, R + 34, "QuozienteF è finita:", F, GRIGIO, anchor="middle"))
        e.append(t((SINISTRA + DESTRA) // 2, R + 58, "a, b e q non esistono più", F, GRIGIO, anchor="middle"))
        e += gettone(gx, T + alto_main + 22, passo["restituito"])
        e += freccia_valore(gx, T + alto_main + 21, gx, T + 94)
        e.append(t(gx - 80, T + alto_main + 44, "l'assegnamento", F, BLU, anchor="end"))
        fine = R + 80
    return e, fine


def legenda(larga):
    """La legenda: (elementi, altezza). Larga 1020 sta su due colonne; stretta meno di
    500 (la colonna del proiettore) le voci vanno a capo."""
    voci = [
        ("copia", "copia: il parametro riceve una copia"),
        ("puntatore", "puntatore: dice dove sta una variabile"),
        ("valore", "valore restituito da return, scritto con ="),
        ("gettone", "il valore restituito, fra return e main"),
        ("cornice", "variabili di una chiamata: solo finché dura"),
    ]
    per_colonna = 3 if larga > 500 else len(voci)
    caratteri = int((larga - 98) / (0.52 * F)) if larga < 500 else 80
    e = [t(22, 26, "La legenda", F, TESTO, bold=True)]
    fondo = 0
    for i, (tipo, testo) in enumerate(voci):
        x = 22 + (i // per_colonna) * 510
        if i % per_colonna == 0:
            y = 52
        if tipo == "copia":
            e += copia(x, y - 6, x + 50, y - 6, "")
        elif tipo == "puntatore":
            e += [f'<circle cx="{x}" cy="{y - 6}" r="5" fill="{ROSSO}"/>',
                  f'<line x1="{x}" y1="{y - 6}" x2="{x + 50}" y2="{y - 6}" stroke="{ROSSO}" stroke-width="2.5" '
                  'marker-end="url(#punta-puntatore)"/>']
        elif tipo == "valore":
            e += freccia_valore(x, y - 6, x + 48, y - 6)
        elif tipo == "gettone":
            e.append(f'<rect x="{x}" y="{y - 19}" width="52" height="26" rx="13" fill="{AZZURRO}" stroke="{BLU}" stroke-width="2"/>')
        else:
            e.append(f'<rect x="{x}" y="{y - 19}" width="52" height="26" rx="5" fill="{ROSA}" stroke="{BORDO}" '
                     f'stroke-width="2" stroke-dasharray="{CORNICE}" stroke-linecap="round"/>')
        for k, r in enumerate(textwrap.wrap(testo, caratteri)):
            e.append(t(x + 66, y + 22 * k, r, F))
        y += 30 + 22 * (len(textwrap.wrap(testo, caratteri)) - 1)
        fondo = max(fondo, y - 12)
    cornice_legenda = (f'<rect x="10" y="0" width="{larga - 20}" height="{fondo}" rx="8" fill="#ffffff" '
                       f'stroke="{BORDO}" stroke-width="1.5"/>')
    return [cornice_legenda] + e, fondo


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


def gruppo(elementi, dx, dy, scala=None, classe=None):
    s = f" scale({scala})" if scala else ""
    c = f' class="{classe}"' if classe else ""
    return [f'  <g{c} transform="translate({dx} {dy}){s}">'] + ["    " + x for x in elementi] + ["  </g>"]


# Per i controlli: dove finisce davvero una freccia disegnata.
SVG = "{http://www.w3.org/2000/svg}"


def elementi(radice):
    """Ogni elemento con la sua trasformazione: (elemento, scala, dx, dy), tali che un
    punto (x, y) dell'elemento sta in (dx + scala * x, dy + scala * y) del disegno."""
    def visita(e, s, dx, dy):
        m = re.fullmatch(r"translate\(([-\d.]+) ([-\d.]+)\)(?: scale\(([\d.]+)\))?", e.get("transform", ""))
        if m:
            tx, ty, k = float(m.group(1)), float(m.group(2)), float(m.group(3) or 1)
            dx, dy, s = dx + s * tx, dy + s * ty, s * k
        yield e, s, dx, dy
        for figlio in e:
            yield from visita(figlio, s, dx, dy)
    return visita(radice, 1.0, 0.0, 0.0)


def puntatori_sbagliati(radice):
    """Un messaggio per ogni puntatore che non finisce sulla casella della variabile che
    ha per indirizzo il suo valore; uno anche se non c'e' nessun puntatore."""
    caselle, errori, visti = [], [], 0
    for e, s, dx, dy in elementi(radice):
        if e.tag == SVG + "rect" and e.get("data-indirizzo"):
            x, y = dx + s * float(e.get("x")), dy + s * float(e.get("y"))
            caselle.append((e.get("data-variabile"), e.get("data-indirizzo"), x, y,
                            x + s * float(e.get("width")), y + s * float(e.get("height")), s))
    for e, s, dx, dy in elementi(radice):
        if e.tag == SVG + "line" and e.get("class") == "puntatore":
            visti += 1
            x, y = dx + s * float(e.get("x2")), dy + s * float(e.get("y2"))
            sotto = [c for c in caselle if c[2] <= x <= c[4] and c[3] - 1 <= y <= c[5] + 4 * c[6]]
            valore = e.get("data-valore")
            if len(sotto) != 1 or sotto[0][1] != valore:
                dove = sotto[0][0] if sotto else "nessuna casella"
                errori.append(f"il puntatore che vale {valore} finisce su {dove}, non sulla variabile con quell'indirizzo")
    return errori if visti else ["nessun puntatore disegnato"]
