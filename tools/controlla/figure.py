#!/usr/bin/env python3
"""Controlla le figure della lezione (lezione/memoria.svg, dispensa.svg, dispensa.pdf):
- sono proprio quelle che tools/genera/figure.py fa dal registro lezione/corsa.json;
- ogni indirizzo che mostrano e' del registro, e ogni puntatore finisce sulla casella
  della variabile che ha per indirizzo il suo valore;
- nessun testo e' troppo piccolo: 12 pixel con memoria.svg larga 380 come su un
  telefono, 8,5 punti sul foglio;
- il codice che mostrano (i testi class="codice") e' in main.cpp;
- la dispensa e' un foglio A4, e tutto sta dentro i margini di 10 mm.

Uso: tools/controlla/figure.py [--prova] [cartella]   (da qualunque cartella; pacchetti
     librsvg2-bin, poppler-utils). --prova: poi, figure sbagliate apposta che deve
     rifiutare. Con una cartella, vi lascia memoria-380.png, memoria-700.png e
     dispensa.png, da guardare.
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import corsa_gdb as corsa  # noqa: E402
import disegno  # noqa: E402
import prove  # noqa: E402

LEZIONE = os.path.join(corsa.RADICE, "lezione")
GENERA = os.path.join(QUI, "..", "genera", "figure.py")
CARATTERI = os.path.join(QUI, "..", "comune", "caratteri.sh")  # rsvg-convert con i soli DejaVu
SVG = disegno.SVG
MM = 0.2  # un'unita' della dispensa
PUNTI_MINIMI, PIXEL_MINIMI, MARGINE_MM = 8.5, 12, 10
FIGURE = ("memoria.svg", "dispensa.svg", "dispensa.pdf")


def errori_svg(nome, testo, registro, sorgente):
    errori = []
    radice = ET.fromstring(testo)
    larghezza_vista = float(radice.get("viewBox").split()[2])
    noti, mostrati = corsa.indirizzi(registro), set(corsa.INDIRIZZO.findall(testo))
    if not mostrati:
        errori.append(f"{nome}: nessun indirizzo da controllare")
    for a in sorted(mostrati - noti):
        errori.append(f"{nome}: l'indirizzo {a} non e' del registro della corsa")
    codice = 0
    errori += [f"{nome}: {e}" for e in disegno.puntatori_sbagliati(radice)]
    for e, s, dx, dy in disegno.elementi(radice):
        if e.tag in (SVG + "text", SVG + "tspan") and e.get("font-size"):
            grandezza = float(e.get("font-size")) * s
            if nome.startswith("dispensa"):
                punti = grandezza * MM / 25.4 * 72
                if punti < PUNTI_MINIMI:
                    errori.append(f"{nome}: testo di {punti:.1f} punti sul foglio: \"{e.text}\"")
            elif grandezza * 380 / larghezza_vista < PIXEL_MINIMI:
                errori.append(f"{nome}: testo di {grandezza * 380 / larghezza_vista:.1f} pixel a 380: \"{e.text}\"")
        if e.get("class") == "codice" and e.text:
            codice += 1
            if e.text not in sorgente:
                errori.append(f"{nome}: \"{e.text}\" non c'e' in main.cpp")
    if not codice:
        errori.append(f"{nome}: nessun testo class=\"codice\" da cercare in main.cpp")
    return errori


def errori_pdf(percorso, cartella):
    info = subprocess.run(["pdfinfo", percorso], capture_output=True, text=True, check=True,
                          env=dict(os.environ, LC_ALL="C")).stdout
    pagine = re.search(r"^Pages:\s*(\d+)", info, re.M)
    formato = re.search(r"^Page size:\s*([\d.]+) x ([\d.]+) pts", info, re.M)
    if not (pagine and formato and pagine.group(1) == "1" and round(float(formato.group(1))) == 595
            and round(float(formato.group(2))) == 842):
        return [f"dispensa.pdf non e' un foglio A4: {info}"]
    # Il foglio in grigi a 100 punti per pollice: i punti non bianchi devono stare nei margini.
    base = os.path.join(cartella, "foglio")
    subprocess.run(["pdftoppm", "-r", "100", "-gray", "-singlefile", percorso, base], check=True)
    with open(base + ".pgm", "rb") as f:
        dati = f.read()
    intestazione = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", dati)
    w, h = int(intestazione.group(1)), int(intestazione.group(2))
    pixel = dati[intestazione.end():]
    righe = [y for y in range(h) if min(pixel[y * w:(y + 1) * w]) < 250]
    colonne = [x for x in range(w) if min(pixel[x::w]) < 250]
    margine = MARGINE_MM / 25.4 * 100
    if not righe:
        return ["dispensa.pdf e' bianca"]
    bordi = {"sinistra": colonne[0], "destra": w - 1 - colonne[-1], "in alto": righe[0], "in basso": h - 1 - righe[-1]}
    return [f"dispensa.pdf: a {lato} il margine e' di {px / 100 * 25.4:.1f} mm, meno di {MARGINE_MM}"
            for lato, px in bordi.items() if px < margine - 1]


def controlla(cartella_figure, registro, tmp):
    errori = []
    rifatte = os.path.join(tmp, "rifatte")
    subprocess.run([sys.executable, GENERA, rifatte], check=True)
    with open(os.path.join(corsa.RADICE, "main.cpp"), encoding="utf-8") as f:
        sorgente = f.read()
    for nome in FIGURE:
        with open(os.path.join(cartella_figure, nome), "rb") as a, open(os.path.join(rifatte, nome), "rb") as b:
            if a.read() != b.read():
                errori.append(f"{nome} non e' quella del registro: rifalla con tools/genera/figure.py")
        if nome.endswith(".svg"):
            with open(os.path.join(cartella_figure, nome), encoding="utf-8") as f:
                errori += errori_svg(nome, f.read(), registro, sorgente)
    return errori + errori_pdf(os.path.join(cartella_figure, "dispensa.pdf"), tmp)


def in_pdf(cartella):
    subprocess.run([CARATTERI, "rsvg-convert", "-f", "pdf", "-o", os.path.join(cartella, "dispensa.pdf"),
                    os.path.join(cartella, "dispensa.svg")], check=True)


def prova(registro, tmp):
    """Figure sbagliate apposta: ognuna deve essere rifiutata con il suo messaggio. I
    guasti prendono numeri e indirizzi dalle figure e dal registro."""
    originali = {}
    for nome in FIGURE:
        with open(os.path.join(LEZIONE, nome), "rb") as f:
            originali[nome] = f.read()
    memoria, dispensa = (originali[n].decode("utf-8") for n in ("memoria.svg", "dispensa.svg"))
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    estraneo = quoz[:-1] + ("0" if quoz[-1] != "0" else "1")
    # Il primo puntatore spostato al centro della casella di x.
    casella_x = re.search(r'<rect x="([\d.]+)" y="[^"]*" width="([\d.]+)"[^>]*data-variabile="main\.x"', memoria)
    centro_x = float(casella_x.group(1)) + float(casella_x.group(2)) / 2
    spostato = re.sub(r'(<line class="puntatore"[^>]* x2=")[\d.]+"', rf'\g<1>{centro_x:g}"', memoria, count=1)
    # Il primo testo di codice con una lettera in piu': una riga che main.cpp non ha.
    codice_cambiato = re.sub(r'(class="codice"[^>]*>)([^<]+)', r"\g<1>\g<2>x", memoria, count=1)
    # Il primo testo appena sotto il minimo, e appena sopra: il primo va rifiutato, il
    # secondo no, cosi' anche una soglia o un conto della grandezza cambiati fermano la prova.
    def al_minimo(svg, sul_foglio, scarto):
        radice = ET.fromstring(svg)
        scala = next(s for e, s, _, _ in disegno.elementi(radice) if e.tag == SVG + "text" and e.get("font-size"))
        if sul_foglio:
            grandezza = (PUNTI_MINIMI + scarto) / 72 * 25.4 / MM
        else:
            grandezza = (PIXEL_MINIMI + scarto) * float(radice.get("viewBox").split()[2]) / 380
        return re.sub(r'(<text [^>]*)font-size="[\d.]+"', rf'\g<1>font-size="{grandezza / scala:.4f}"', svg, count=1)
    piccolo, piccolo_sul_foglio = al_minimo(memoria, False, -0.1), al_minimo(dispensa, True, -0.1)
    accettate = {
        "un testo appena sopra il minimo": ({"memoria.svg": al_minimo(memoria, False, 0.1)}, "pixel a 380"),
        "un testo appena sopra il minimo sul foglio": ({"dispensa.svg": al_minimo(dispensa, True, 0.1)},
                                                       "punti sul foglio"),
    }
    # Il contenuto della dispensa spostato a destra di 20 unita' (4 mm).
    margine = re.search(r'<g transform="translate\(([\d.]+) ([\d.]+)\)', dispensa)
    fuori = dispensa.replace(margine.group(0), f'<g transform="translate({float(margine.group(1)) + 20:g} '
                                                f'{margine.group(2)})', 1)
    bianca = re.sub(r"(<rect [^>]*/>\n).*(</svg>)", r"\1\2", dispensa, flags=re.S)
    # Il caso: i file cambiati (il PDF rifatto dallo SVG se e' "pdf"), il messaggio che deve dare.
    sbagliate = {
        "un indirizzo cambiato": ({"memoria.svg": memoria.replace(quoz, estraneo, 1)},
                                  f"l'indirizzo {estraneo} non e' del registro"),
        "nessun indirizzo": ({"memoria.svg": corsa.INDIRIZZO.sub("…", memoria)}, "nessun indirizzo da controllare"),
        "il puntatore spostato su x": ({"memoria.svg": spostato}, "finisce su main.x"),
        "nessun puntatore": ({"memoria.svg": re.sub(r'<line class="puntatore"[^>]*/>', "", memoria)},
                             "nessun puntatore disegnato"),
        "una riga di codice che main.cpp non ha": ({"memoria.svg": codice_cambiato}, "non c'e' in main.cpp"),
        "nessun testo di codice": ({"memoria.svg": memoria.replace(' class="codice"', "")},
                                   "nessun testo class=\"codice\""),
        "un testo troppo piccolo": ({"memoria.svg": piccolo}, "pixel a 380"),
        "un testo troppo piccolo sul foglio": ({"dispensa.svg": piccolo_sul_foglio}, "punti sul foglio"),
        "la dispensa fuori dal margine": ({"dispensa.svg": fuori, "dispensa.pdf": "pdf"}, "a destra il margine"),
        "la dispensa bianca": ({"dispensa.svg": bianca, "dispensa.pdf": "pdf"}, "dispensa.pdf e' bianca"),
        "una dispensa che non e' un A4": ({"dispensa.svg": memoria, "dispensa.pdf": "pdf"}, "non e' un foglio A4"),
    }
    # Ogni file diverso di un byte da quello rifatto: il confronto byte per byte.
    for nome in FIGURE:
        sbagliate[f"{nome} diversa di un byte"] = ({nome: originali[nome] + b"\n"}, f"{nome} non e' quella del registro")
    esito = 0
    cartella = os.path.join(tmp, "finta")
    for caso, (file, perche) in list(sbagliate.items()) + list(accettate.items()):
        shutil.rmtree(cartella, ignore_errors=True)
        shutil.copytree(LEZIONE, cartella)
        for nome, testo in file.items():
            if testo == "pdf":
                in_pdf(cartella)
                continue
            dati = testo if isinstance(testo, bytes) else testo.encode("utf-8")
            assert dati != originali[nome], caso
            with open(os.path.join(cartella, nome), "wb") as f:
                f.write(dati)
        riferisci = prove.accetta if caso in accettate else prove.riferisci
        esito |= riferisci("figure", caso, controlla(cartella, registro, tmp), perche)
    return esito


def da_guardare(uscita):
    """Le figure in PNG, da aprire: memoria.svg a 380 e 700 pixel, la dispensa."""
    os.makedirs(uscita, exist_ok=True)
    for w in (380, 700):
        subprocess.run([CARATTERI, "rsvg-convert", "-w", str(w), "-o", os.path.join(uscita, f"memoria-{w}.png"),
                        os.path.join(LEZIONE, "memoria.svg")], check=True)
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-singlefile", os.path.join(LEZIONE, "dispensa.pdf"),
                    os.path.join(uscita, "dispensa")], check=True)


if __name__ == "__main__":
    argomenti = [a for a in sys.argv[1:] if a != "--prova"]
    if argomenti:
        da_guardare(os.path.abspath(argomenti[0]))
    registro = corsa.leggi()
    prove.esegui("figure", lambda tmp: prova(registro, tmp), lambda tmp: controlla(LEZIONE, registro, tmp),
                 "memoria.svg, dispensa.svg e dispensa.pdf sono quelle del registro; indirizzi e puntatori del "
                 f"registro, testo di almeno {PIXEL_MINIMI} pixel a 380 e {PUNTI_MINIMI} punti sul foglio, un foglio "
                 f"A4 con margini di {MARGINE_MM} mm")
