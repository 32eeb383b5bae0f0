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
import corsa  # noqa: E402
import disegno  # noqa: E402
import prove  # noqa: E402

LEZIONE = os.path.join(corsa.RADICE, "lezione")
GENERA = os.path.join(QUI, "..", "genera", "figure.py")
SVG = disegno.SVG
MM = 0.2  # un'unita' della dispensa
PUNTI_MINIMI, PIXEL_MINIMI, MARGINE_MM = 8.5, 12, 10


def errori_svg(nome, testo, registro, sorgente):
    errori = []
    radice = ET.fromstring(testo)
    larghezza_vista = float(radice.get("viewBox").split()[2])
    noti = corsa.indirizzi(registro)
    for a in sorted(set(corsa.INDIRIZZO.findall(testo)) - noti):
        errori.append(f"{nome}: l'indirizzo {a} non e' del registro della corsa")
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
        if e.get("class") == "codice" and e.text and e.text not in sorgente:
            errori.append(f"{nome}: \"{e.text}\" non c'e' in main.cpp")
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


def controlla(cartella_figure, registro, tmp, confronta=True):
    errori = []
    rifatte = os.path.join(tmp, "rifatte")
    subprocess.run([sys.executable, GENERA, rifatte], check=True)
    with open(os.path.join(corsa.RADICE, "main.cpp"), encoding="utf-8") as f:
        sorgente = f.read()
    for nome in ("memoria.svg", "dispensa.svg", "dispensa.pdf"):
        with open(os.path.join(cartella_figure, nome), "rb") as a, open(os.path.join(rifatte, nome), "rb") as b:
            if confronta and a.read() != b.read():
                errori.append(f"{nome} non e' quella del registro: rifalla con tools/genera/figure.py")
        if nome.endswith(".svg"):
            with open(os.path.join(cartella_figure, nome), encoding="utf-8") as f:
                errori += errori_svg(nome, f.read(), registro, sorgente)
    return errori + errori_pdf(os.path.join(cartella_figure, "dispensa.pdf"), tmp)


def prova(registro, tmp):
    """Figure sbagliate apposta, controllate senza il confronto con quelle rifatte."""
    with open(os.path.join(LEZIONE, "memoria.svg"), encoding="utf-8") as f:
        memoria = f.read()
    quoz = corsa.per_nome(registro["passi"][0])["main"]["quoz"]["indirizzo"]
    altro = "0x7fffffff0000"
    # Il puntatore del momento 1 spostato sulla casella di x (x2 = 52, come q e quoz a 312).
    spostato = re.sub(r'(class="puntatore"[^>]*x1=")312(" y1="[^"]*" x2=")312', r"\g<1>52\g<2>52", memoria, count=1)
    sbagliate = {"un indirizzo cambiato": memoria.replace(quoz, altro, 1),
                 "il puntatore spostato su x": spostato}
    esito = 0
    for nome, testo in sbagliate.items():
        assert testo != memoria, nome
        cartella = os.path.join(tmp, "finta")
        shutil.rmtree(cartella, ignore_errors=True)
        shutil.copytree(LEZIONE, cartella)
        with open(os.path.join(cartella, "memoria.svg"), "w", encoding="utf-8") as f:
            f.write(testo)
        esito |= prove.riferisci("figure", nome, controlla(cartella, registro, tmp, confronta=False))
    # Una dispensa che esce dal margine destro: il contenuto spostato di 20 unita' (4 mm).
    cartella = os.path.join(tmp, "finta")
    with open(os.path.join(LEZIONE, "dispensa.svg"), encoding="utf-8") as f:
        fuori = re.sub(r'translate\(52 52\)', "translate(72 52)", f.read(), count=1)
    with open(os.path.join(cartella, "dispensa.svg"), "w", encoding="utf-8") as f:
        f.write(fuori)
    subprocess.run(["rsvg-convert", "-f", "pdf", "-o", os.path.join(cartella, "dispensa.pdf"),
                    os.path.join(cartella, "dispensa.svg")], check=True)
    esito |= prove.riferisci("figure", "la dispensa fuori dal margine", errori_pdf(os.path.join(cartella, "dispensa.pdf"), tmp))
    return esito


def da_guardare(uscita):
    """Le figure in PNG, da aprire: memoria.svg a 380 e 700 pixel, la dispensa."""
    os.makedirs(uscita, exist_ok=True)
    for w in (380, 700):
        subprocess.run(["rsvg-convert", "-w", str(w), "-o", os.path.join(uscita, f"memoria-{w}.png"),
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
