#!/usr/bin/env python3
"""Controlla le figure della lezione (lezione/memoria.svg, dispensa.svg, dispensa.pdf,
proiettore-1.svg ... proiettore-4.svg):
- sono proprio quelle che tools/genera/figure.py fa dal registro lezione/corsa.json;
- ogni indirizzo che mostrano e' del registro, e ogni puntatore finisce sulla casella
  della variabile che ha per indirizzo il suo valore;
- nessun testo e' troppo piccolo: 12 pixel con memoria.svg larga 380 come su un
  telefono, 8,5 punti sul foglio, 32 pixel con le schermate del proiettore a 1920 x 1080;
- ogni figura ha la legenda;
- in Chromium, con i DejaVu: ogni testo e ogni cornice stanno nella figura, un testo non
  tocca un altro testo, una freccia o il bordo di una cornice, ogni casella sta in una
  cornice e ad almeno 10 unita' dalle altre; sul proiettore, uno schermo 16:9, il
  momento di ogni schermata sta nello schermo (con --prova anche una colonna di
  disegno.py spostata di 18 unita' deve essere rifiutata);
- il codice che mostrano (i testi class="codice") e' in main.cpp;
- la dispensa e' un foglio A4, e tutto sta dentro i margini di 10 mm.

Uso: tools/controlla/figure.py [--prova] [cartella]   (da qualunque cartella; pacchetti
     librsvg2-bin, poppler-utils, chromium). --prova: poi, figure sbagliate apposta che
     deve rifiutare. Con una cartella, vi lascia memoria-380.png, memoria-700.png,
     dispensa.png e proiettore-N-1920.png, da guardare.
"""
import importlib.util
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import types
import xml.etree.ElementTree as ET

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import chromium  # noqa: E402
import corsa_gdb as corsa  # noqa: E402
import disegno  # noqa: E402
import prove  # noqa: E402

LEZIONE = os.path.join(corsa.RADICE, "lezione")
GENERA = os.path.join(QUI, "..", "genera", "figure.py")
CARATTERI = os.path.join(QUI, "..", "comune", "caratteri.sh")  # rsvg-convert con i soli DejaVu
SVG = disegno.SVG
MM = 0.2  # un'unita' della dispensa
PUNTI_MINIMI, PIXEL_MINIMI, MARGINE_MM = 8.5, 12, 10
# Sul proiettore ogni schermata occupa lo schermo, 1920 x 1080: il testo piu' piccolo (il
# valore di una casella) e' almeno di 32 pixel, che si legge dal fondo dell'aula.
PROIETTORE, PIXEL_PROIETTORE = (1920, 1080), 32
SCHERMATE = tuple(f"proiettore-{n}.svg" for n in range(1, 5))
FIGURE = ("memoria.svg", "dispensa.svg", "dispensa.pdf") + SCHERMATE
STACCO = 10  # la distanza minima fra due caselle, quella fra una casella e la sua cornice
SCATOLE = ("memoria.svg", "dispensa.svg") + SCHERMATE  # le figure misurate in Chromium
LEGENDA = "La legenda"  # il titolo della legenda, che ogni figura ha

# La pagina che misura le figure: ogni SVG dentro un div; lo script scrive in JSON, in
# unita' del viewBox, i riquadri dei testi, delle caselle, delle cornici e dei momenti.
MISURA = """<html xmlns="http://www.w3.org/1999/xhtml"><body style="margin:0">
{figure}
<pre id="esito">in corso</pre>
<script>//<![CDATA[
var esito = {{}};
Array.prototype.forEach.call(document.querySelectorAll('div.figura'), function (d) {{
  var svg = d.querySelector('svg'), vb = svg.viewBox.baseVal, r = svg.getBoundingClientRect(), k = vb.width / r.width;
  function box(e) {{
    var b = e.getBoundingClientRect();
    return [(b.left - r.left) * k, (b.top - r.top) * k, (b.right - r.left) * k, (b.bottom - r.top) * k];
  }}
  function tutti(sel, f) {{ return Array.prototype.map.call(svg.querySelectorAll(sel), f); }}
  function punto(e, x, y) {{
    var p = svg.createSVGPoint();
    p.x = x; p.y = y;
    p = p.matrixTransform(e.getScreenCTM());
    return [(p.x - r.left) * k, (p.y - r.top) * k];
  }}
  esito[d.id] = {{vista: [vb.width, vb.height],
    testi: tutti('text, tspan', function (e) {{
      // La grandezza del testo come si disegna, in unita' del viewBox.
      return {{testo: e.textContent, box: box(e), tspan: e.tagName === 'tspan',
               grandezza: parseFloat(getComputedStyle(e).fontSize) * e.getScreenCTM().a * k}};
    }}),
    caselle: tutti('rect[data-variabile]', function (e) {{ return {{nome: e.getAttribute('data-variabile'), box: box(e)}}; }}),
    cornici: tutti('rect.cornice', box), momenti: tutti('g.momento', box),
    linee: tutti('line', function (e) {{
      var a = function (n) {{ return e[n].baseVal.value; }};
      return punto(e, a('x1'), a('y1')).concat(punto(e, a('x2'), a('y2')));
    }})}};
}});
document.getElementById('esito').textContent = JSON.stringify(esito);
//]]></script>
</body></html>
"""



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
    if nome.startswith("proiettore"):
        w, h = (float(x) for x in radice.get("viewBox").split()[2:])
        if abs(w / h - 16 / 9) > 0.001:
            errori.append(f"{nome}: {w:g} x {h:g} non e' uno schermo 16:9")
    # Un puntatore c'e' dove c'e' la procedura: le schermate della funzione non ne hanno.
    procedura = any((e.get("data-variabile") or "").startswith("QuozienteP.") for e in radice.iter())
    errori += [f"{nome}: {e}" for e in disegno.puntatori_sbagliati(radice)
               if procedura or e != "nessun puntatore disegnato"]
    for e, s, dx, dy in disegno.elementi(radice):
        if e.tag in (SVG + "text", SVG + "tspan") and e.get("font-size"):
            grandezza = float(e.get("font-size")) * s
            if nome.startswith("dispensa"):
                punti = grandezza * MM / 25.4 * 72
                if punti < PUNTI_MINIMI:
                    errori.append(f"{nome}: testo di {punti:.1f} punti sul foglio: \"{e.text}\"")
            # Il proiettore si misura sulla resa di Chromium, in errori_scatole.
            elif not nome.startswith("proiettore") and grandezza * 380 / larghezza_vista < PIXEL_MINIMI:
                errori.append(f"{nome}: testo di {grandezza * 380 / larghezza_vista:.1f} pixel a 380: \"{e.text}\"")
        if e.get("class") == "codice" and e.text:
            codice += 1
            if e.text not in sorgente:
                errori.append(f"{nome}: \"{e.text}\" non c'e' in main.cpp")
    if not codice:
        errori.append(f"{nome}: nessun testo class=\"codice\" da cercare in main.cpp")
    if not any(e.tag == SVG + "text" and "".join(e.itertext()) == LEGENDA for e in radice.iter()):
        errori.append(f"{nome}: manca la legenda (un testo \"{LEGENDA}\")")
    return errori


def dentro(a, b, tolleranza=0.5):
    return a[0] >= b[0] - tolleranza and a[1] >= b[1] - tolleranza and a[2] <= b[2] + tolleranza and a[3] <= b[3] + tolleranza


def si_toccano(a, b, tolleranza=0.5):
    return min(a[2], b[2]) - max(a[0], b[0]) > tolleranza and min(a[3], b[3]) - max(a[1], b[1]) > tolleranza


def taglia(linea, box, tolleranza=0.5):
    """Se il segmento (x1, y1, x2, y2) passa dentro il riquadro, ristretto della tolleranza."""
    x1, y1, x2, y2 = linea
    t0, t1 = 0.0, 1.0
    for p, q in ((x1 - x2, x1 - box[0] - tolleranza), (x2 - x1, box[2] - tolleranza - x1),
                 (y1 - y2, y1 - box[1] - tolleranza), (y2 - y1, box[3] - tolleranza - y1)):
        if p == 0:
            if q < 0:
                return False
        elif p < 0:
            t0 = max(t0, q / p)
        else:
            t1 = min(t1, q / p)
    return t0 < t1


def errori_scatole(svg, cartella):
    """Cio' che si vede, misurato in Chromium con i DejaVu: ogni testo e ogni cornice
    dentro la figura, un testo lontano dagli altri testi, dalle frecce e dai bordi delle
    cornici; ogni casella dentro una cornice e fuori dalle altre caselle; i momenti del
    proiettore dentro lo schermo e l'uno fuori dall'altro."""
    figure = "\n".join(f'<div class="figura" id="{nome}">{testo}</div>'
                       for nome, testo in svg.items())
    pagina = os.path.join(cartella, "misura.xhtml")
    with open(pagina, "w", encoding="utf-8") as f:
        f.write(MISURA.format(figure=figure))
    dom = chromium.dom(pathlib.Path(pagina).as_uri(), 1700, 2200)
    testo = dom.split('<pre id="esito">', 1)[-1].split("</pre>", 1)[0]
    try:
        misure = json.loads(testo.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&"))
    except ValueError:
        return [f"la misura delle figure in Chromium non ha finito: {testo[:200]}"]
    errori = []
    for nome, m in misure.items():
        vista = [0, 0] + m["vista"]
        if nome.startswith("proiettore"):
            for x in m["testi"]:
                pixel = x["grandezza"] * PROIETTORE[0] / m["vista"][0]
                if pixel < PIXEL_PROIETTORE - 0.05:
                    errori.append(f"{nome}: testo di {pixel:.1f} pixel a {PROIETTORE[0]}: \"{x['testo']}\"")
        testi = [x for x in m["testi"] if not x["tspan"]]
        for x in testi:
            if not dentro(x["box"], vista):
                errori.append(f"{nome}: il testo \"{x['testo']}\" esce dalla figura")
        for i, a in enumerate(testi):
            for b in testi[i + 1:]:
                if si_toccano(a["box"], b["box"]):
                    errori.append(f"{nome}: il testo \"{a['testo']}\" si sovrappone a \"{b['testo']}\"")
        for x in testi:
            if any(taglia(linea, x["box"]) for linea in m["linee"]):
                errori.append(f"{nome}: il testo \"{x['testo']}\" tocca una freccia")
            if any(si_toccano(x["box"], k) and not dentro(x["box"], k) for k in m["cornici"]):
                errori.append(f"{nome}: il testo \"{x['testo']}\" taglia il bordo di una cornice")
        for k in m["cornici"]:
            if not dentro(k, vista):
                errori.append(f"{nome}: una cornice esce dalla figura")
        for i, c in enumerate(m["caselle"]):
            if not any(dentro(c["box"], k) for k in m["cornici"]):
                errori.append(f"{nome}: la casella {c['nome']} esce dalla sua cornice")
            for d in m["caselle"][i + 1:]:
                # Piu' vicine del margine di una cornice, due caselle si leggono come una.
                if si_toccano([a - b for a, b in zip(c["box"], (STACCO, STACCO, -STACCO, -STACCO))], d["box"]):
                    errori.append(f"{nome}: la casella {c['nome']} e' a meno di {STACCO} da {d['nome']}")
        for i, a in enumerate(m["momenti"], 1):
            if not dentro(a, vista):
                errori.append(f"{nome}: il momento {i} esce dallo schermo")
            for j, b in enumerate(m["momenti"][i:], i + 1):
                if si_toccano(a, b):
                    errori.append(f"{nome}: i momenti {i} e {j} si sovrappongono")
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
    svg = {}
    for nome in FIGURE:
        with open(os.path.join(cartella_figure, nome), "rb") as a, open(os.path.join(rifatte, nome), "rb") as b:
            if a.read() != b.read():
                errori.append(f"{nome} non e' quella del registro: rifalla con tools/genera/figure.py")
        if nome.endswith(".svg"):
            with open(os.path.join(cartella_figure, nome), encoding="utf-8") as f:
                svg[nome] = f.read()
            errori += errori_svg(nome, svg[nome], registro, sorgente)
    errori += errori_scatole({n: svg[n] for n in SCATOLE}, tmp)
    return errori + errori_pdf(os.path.join(cartella_figure, "dispensa.pdf"), tmp)


def in_pdf(cartella):
    subprocess.run([CARATTERI, "rsvg-convert", "-f", "pdf", "-o", os.path.join(cartella, "dispensa.pdf"),
                    os.path.join(cartella, "dispensa.svg")], check=True)


def con_le_colonne(colonne):
    """Le tre figure SVG che il generatore fa con COLONNE cambiato in disegno.py, come
    lo cambierebbe chi sposta una colonna: tutto cio' che ne dipende si ricalcola."""
    with open(disegno.__file__, encoding="utf-8") as f:
        sorgente = re.sub(r"^COLONNE = .*$", f"COLONNE = {colonne!r}", f.read(), count=1, flags=re.M)
    spostato = types.ModuleType("disegno")
    spostato.__file__ = disegno.__file__
    exec(compile(sorgente, disegno.__file__, "exec"), spostato.__dict__)
    sys.modules["disegno"] = spostato
    try:
        origine = importlib.util.spec_from_file_location("figure_spostate", GENERA)
        genera = importlib.util.module_from_spec(origine)
        origine.loader.exec_module(genera)
        registro = corsa.leggi()
        return {"memoria.svg": genera.memoria(registro), "dispensa.svg": genera.dispensa(registro),
                **dict(zip(SCHERMATE, genera.proiettore(registro)))}
    finally:
        sys.modules["disegno"] = disegno


def prova(registro, tmp):
    """Figure sbagliate apposta: ognuna deve essere rifiutata con il suo messaggio. I
    guasti prendono numeri e indirizzi dalle figure e dal registro."""
    originali = {}
    for nome in FIGURE:
        with open(os.path.join(LEZIONE, nome), "rb") as f:
            originali[nome] = f.read()
    memoria, dispensa, schermo, terzo = (originali[n].decode("utf-8")
                                         for n in ("memoria.svg", "dispensa.svg", SCHERMATE[0], SCHERMATE[2]))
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
        elif svg is schermo:
            grandezza = (PIXEL_PROIETTORE + scarto) * float(radice.get("viewBox").split()[2]) / PROIETTORE[0]
        else:
            grandezza = (PIXEL_MINIMI + scarto) * float(radice.get("viewBox").split()[2]) / 380
        return re.sub(r'(<text [^>]*)font-size="[\d.]+"', rf'\g<1>font-size="{grandezza / scala:.4f}"', svg, count=1)
    piccolo, piccolo_sul_foglio = al_minimo(memoria, False, -0.1), al_minimo(dispensa, True, -0.1)
    accettate = {
        "un testo appena sopra il minimo": ({"memoria.svg": al_minimo(memoria, False, 0.1)}, "pixel a 380"),
        "un testo appena sopra il minimo sul foglio": ({"dispensa.svg": al_minimo(dispensa, True, 0.1)},
                                                       "punti sul foglio"),
        "un testo appena sopra il minimo sul proiettore": ({SCHERMATE[0]: al_minimo(schermo, False, 0.1)},
                                                           f"pixel a {PROIETTORE[0]}"),
    }
    # Sul proiettore: la riga di una didascalia della colonna di destra lunga il doppio, come
    # se andasse a capo troppo tardi; il sottotitolo spostato sul titolo; la legenda
    # spostata sulla didascalia; il momento della terza schermata sotto lo schermo; la prima
    # casella di quoz allargata oltre la sua cornice; uno schermo 4:3; la legenda tolta.
    didascalia = list(re.finditer(r'(<text x="516" [^>]*>)([^<]+)</text>', schermo))[-1]
    lunga = schermo.replace(didascalia.group(0),
                            f"{didascalia.group(1)}{didascalia.group(2)} {didascalia.group(2)}</text>")
    sottotitolo = re.search(r'<text x="([\d.]+)" ([^>]*text-anchor="end")', schermo)
    sul_titolo = schermo.replace(sottotitolo.group(0),
                                 f'<text x="{float(sottotitolo.group(1)) - 700:g}" {sottotitolo.group(2)}', 1)
    x, y = re.search(r'<g class="momento" transform="translate\(([\d.]+) ([\d.]+)\)', terzo).groups()
    sotto = terzo.replace(f'class="momento" transform="translate({x} {y})',
                          f'class="momento" transform="translate({x} {float(y) + 300:g})', 1)
    legenda = re.search(r'<g transform="translate\(([\d.]+) ([\d.]+)\)">\s*<rect x="10" y="0"', schermo)
    sulla_didascalia = schermo.replace(legenda.group(0), legenda.group(0).replace(
        f"translate({legenda.group(1)} {legenda.group(2)})", f"translate({legenda.group(1)} {float(legenda.group(2)) - 60:g})"), 1)
    senza_legenda = schermo.replace(f">{LEGENDA}<", ">Legenda<", 1)
    quoz_larga = re.sub(r'(<rect x="[\d.]+" y="[\d.]+" width=")([\d.]+)("[^>]*data-variabile="main\.quoz")',
                        lambda m: f"{m.group(1)}{float(m.group(2)) + 30:g}{m.group(3)}", schermo, count=1)
    # Una colonna spostata di 18 unita' in disegno.py: quella di quoz verso destra porta
    # le cornici fuori dalla figura, quella di y la attacca a quoz.
    colonne = list(disegno.COLONNE)
    quoz_a_destra = con_le_colonne(tuple(colonne[:2] + [(colonne[2][0] + 18, colonne[2][1])]))
    y_a_destra = con_le_colonne(tuple([colonne[0], (colonne[1][0] + 18, colonne[1][1]), colonne[2]]))
    # L'etichetta della prima copia sulla sua freccia; il nome del primo main sul bordo della cornice.
    etichetta = re.search(r'<text x="([\d.]+)"( [^>]*>copia</text>)', memoria)
    sulla_freccia = memoria.replace(etichetta.group(0), f'<text x="{float(etichetta.group(1)) - 10:g}"{etichetta.group(2)}', 1)
    nome_main = re.search(r'<text x="([\d.]+)" y="([\d.]+)"( [^>]*>main</text>)', memoria)
    sul_bordo = memoria.replace(nome_main.group(0), f'<text x="{nome_main.group(1)}" '
                                f'y="{float(nome_main.group(2)) - 18:g}"{nome_main.group(3)}', 1)
    quattro_terzi = re.sub(r'viewBox="0 0 1600 900"', 'viewBox="0 0 1600 1200"', schermo)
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
        "un testo troppo piccolo sul proiettore": ({SCHERMATE[0]: al_minimo(schermo, False, -0.1)},
                                                   f"pixel a {PROIETTORE[0]}"),
        "una didascalia che esce dallo schermo": ({SCHERMATE[0]: lunga}, "esce dalla figura"),
        "il sottotitolo sul titolo": ({SCHERMATE[0]: sul_titolo}, "si sovrappone a"),
        "la legenda sulla didascalia": ({SCHERMATE[0]: sulla_didascalia}, "si sovrappone a"),
        "il terzo momento sotto lo schermo": ({SCHERMATE[2]: sotto}, f"{SCHERMATE[2]}: il momento 1 esce dallo schermo"),
        "una casella oltre la sua cornice": ({SCHERMATE[0]: quoz_larga}, "la casella main.quoz esce dalla sua cornice"),
        "un proiettore 4:3": ({SCHERMATE[0]: quattro_terzi}, "non e' uno schermo 16:9"),
        "una schermata senza legenda": ({SCHERMATE[0]: senza_legenda}, f"{SCHERMATE[0]}: manca la legenda"),
        "la colonna di quoz spostata di 18": (quoz_a_destra, "memoria.svg: una cornice esce dalla figura"),
        "la colonna di y spostata di 18": (y_a_destra, "la casella main.y e' a meno di 10 da main.quoz"),
        "l'etichetta di una copia sulla freccia": ({"memoria.svg": sulla_freccia}, "il testo \"copia\" tocca una freccia"),
        "il nome di main sul bordo della cornice": ({"memoria.svg": sul_bordo},
                                                    "il testo \"main\" taglia il bordo di una cornice"),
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
    """Le figure in PNG, da aprire: memoria.svg a 380 e 700 pixel, la dispensa, le schermate a 1920."""
    os.makedirs(uscita, exist_ok=True)
    for w in (380, 700):
        subprocess.run([CARATTERI, "rsvg-convert", "-w", str(w), "-o", os.path.join(uscita, f"memoria-{w}.png"),
                        os.path.join(LEZIONE, "memoria.svg")], check=True)
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-singlefile", os.path.join(LEZIONE, "dispensa.pdf"),
                    os.path.join(uscita, "dispensa")], check=True)
    for nome in SCHERMATE:
        subprocess.run([CARATTERI, "rsvg-convert", "-w", str(PROIETTORE[0]), "-o",
                        os.path.join(uscita, f"{nome[:-4]}-{PROIETTORE[0]}.png"), os.path.join(LEZIONE, nome)], check=True)


if __name__ == "__main__":
    argomenti = [a for a in sys.argv[1:] if a != "--prova"]
    if argomenti:
        da_guardare(os.path.abspath(argomenti[0]))
    registro = corsa.leggi()
    prove.esegui("figure", lambda tmp: prova(registro, tmp), lambda tmp: controlla(LEZIONE, registro, tmp),
                 "memoria.svg, dispensa.svg, dispensa.pdf e proiettore-1...4.svg sono quelle del registro, con la "
                 "legenda; indirizzi e "
                 f"puntatori del registro, testo di almeno {PIXEL_MINIMI} pixel a 380, {PUNTI_MINIMI} punti sul foglio "
                 f"e {PIXEL_PROIETTORE} pixel a {PROIETTORE[0]}, testi e caselle al loro posto, un foglio A4 con "
                 f"margini di {MARGINE_MM} mm, uno schermo 16:9")
