#!/usr/bin/env python3
"""Controlla lezione/passo-passo.html:
- e' proprio quella che tools/genera/passo-passo.py fa dal registro lezione/corsa.json;
- in Chromium senza schermo, a 1280 x 800 e a 380 x 700, all'apertura la pagina sta
  in cima (scrollY 0) con il titolo, la regola dei valori e almeno otto righe intere di
  codice in vista, e a 1280 anche "Lo schermo"; aperta da un collegamento a un passo
  (#passo-10) e su alcuni passi (#passo-N, e Indietro dal passo di entrata in QuozienteP)
  si vede un passo solo, quello giusto, con la sua riga evidenziata nel listato e dentro
  la finestra, l'inizio del passo in vista e i valori del registro; a 380 pixel nessun
  passo esce di lato;
- ogni passo mostra i valori di prima della sua riga: quoz e' evidenziata come appena
  scritta solo al passo dopo *q = a / b; e dopo l'assegnamento del valore restituito.

Uso: tools/controlla/passo-passo.py [--prova]   (da qualunque cartella; pacchetto chromium)
     --prova: dopo il controllo vero, pagine sbagliate apposta che deve rifiutare.
"""
import difflib
import json
import os
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import chromium  # noqa: E402
import corsa_gdb as corsa  # noqa: E402
import disegno  # noqa: E402
import prove  # noqa: E402

PAGINA = os.path.join(corsa.RADICE, "lezione", "passo-passo.html")
GENERA = os.path.join(QUI, "..", "genera", "passo-passo.py")
MISURE = ((1280, 800), (380, 700))
# All'apertura, in ogni misura, si leggono almeno tante righe intere di main.cpp; largo
# (le due colonne, da 900 pixel) anche lo schermo del passo.
RIGHE_DI_CODICE = 8
# Il collegamento a un passo che la pagina deve aprire sul passo: uno a meta' corsa.
COLLEGATO = 10

# La pagina di prova: la pagina vera in una cornice della misura voluta; uno script
# la porta a ogni scenario e scrive che cosa vede, in JSON, in <pre id="esito">.
CORNICE = """<!DOCTYPE html>
<html><body style="margin:0">
<iframe id="f" src="{url}" style="width:{w}px;height:{h}px;border:0"></iframe>
<iframe id="g" src="{url}#passo-{collegato}" style="width:{w}px;height:{h}px;border:0"></iframe>
<pre id="esito">in corso</pre>
<script>
var f = document.getElementById('f'), g = document.getElementById('g'), scenari = {scenari}, totale = {totale}, esito = [];
// All'apertura, prima di ogni passo: dove sta la pagina, se il titolo, la regola e lo
// schermo del passo si vedono, e quante righe del listato si vedono intere.
function apertura() {{
  var w = f.contentWindow, doc = f.contentDocument;
  function in_vista(e) {{ var r = e && e.getBoundingClientRect(); return !!r && r.top >= 0 && r.bottom <= w.innerHeight + 1; }}
  var l = doc.querySelector('.listato').getBoundingClientRect();
  var righe = Array.prototype.filter.call(doc.querySelectorAll('.listato li'), function (li) {{
    var r = li.getBoundingClientRect();
    return r.top >= Math.max(0, l.top) - 1 && r.bottom <= Math.min(w.innerHeight, l.bottom) + 1;
  }});
  var schermo = Array.prototype.filter.call(doc.querySelectorAll('.passo'), function (s) {{ return !s.hidden; }})
    .map(function (s) {{ return s.querySelector('pre.schermo'); }})[0];
  return {{scrollY: w.scrollY, titolo_in_vista: in_vista(doc.querySelector('h1')),
    regola_in_vista: in_vista(doc.getElementById('regola')), righe_di_codice: righe.length,
    schermo_in_vista: in_vista(schermo)}};
}}
function misura(nome, cornice) {{
  var w = (cornice || f).contentWindow, doc = (cornice || f).contentDocument;
  var visibili = Array.prototype.filter.call(doc.querySelectorAll('.passo'), function (s) {{ return !s.hidden; }});
  var li = doc.querySelector('.listato li.attuale'), nav = doc.querySelector('nav').getBoundingClientRect();
  var valori = {{}};
  if (visibili.length === 1)
    visibili[0].querySelectorAll('tr[data-variabile]').forEach(function (tr) {{
      valori[tr.getAttribute('data-variabile')] = tr.querySelector('td.valore').textContent;
    }});
  var r = li ? li.getBoundingClientRect() : null, h2 = visibili.length ? visibili[0].querySelector('h2').getBoundingClientRect() : null;
  return {{scenario: nome, passi: visibili.map(function (s) {{ return s.getAttribute('data-passo'); }}),
    frame: visibili.length ? visibili[0].getAttribute('data-frame') : null, riga: li ? li.getAttribute('data-riga') : null,
    riga_in_vista: !!r && r.top >= nav.bottom - 1 && r.bottom <= w.innerHeight + 1,
    passo_in_vista: !!h2 && h2.top >= nav.bottom - 1 && h2.bottom <= w.innerHeight + 1,
    valori: valori, largo: doc.documentElement.scrollWidth > doc.documentElement.clientWidth}};
}}
function avanti(k) {{
  if (k === scenari.length) {{ document.getElementById('esito').textContent = JSON.stringify({{apertura: aperta, collegata: collegata, viste: esito}}); return; }}
  var s = scenari[k], w = f.contentWindow;
  if (s.indietro) w.document.getElementById('prima').click(); else w.location.hash = '#passo-' + s.passo;
  w.setTimeout(function () {{ esito.push(misura(s.nome)); avanti(k + 1); }}, 50);
}}
var aperta, collegata;
// La pagina aperta da un collegamento a un passo (g) si misura prima dei passi di f.
var pronte = 0;
function partenza() {{
  if (++pronte < 2) return;
  f.contentWindow.setTimeout(function () {{ aperta = apertura(); collegata = misura('aperta su #passo-{collegato}', g); avanti(0); }}, 50);
}}
f.addEventListener('load', partenza);
g.addEventListener('load', partenza);
</script>
</body></html>
"""


def scenari(passi):
    entrata = next(i for i, p in enumerate(passi, 1) if p["funzione"] == "QuozienteP")
    funzione = next(i for i, p in enumerate(passi, 1) if p["funzione"] == "QuozienteF")
    # Il passo 1 per ultimo: la pagina si apre gia' su #passo-1, e andarci subito non cambierebbe l'indirizzo.
    s = [{"nome": f"#passo-{n}", "passo": n, "atteso": n} for n in (entrata, funzione, len(passi), 1)]
    s.insert(1, {"nome": f"Indietro dal passo {entrata}", "indietro": True, "atteso": entrata - 1})
    # Tutti i passi in fila: nessuno deve uscire di lato.
    s += [{"nome": f"#passo-{n}", "passo": n, "atteso": n, "solo_largo": True} for n in range(1, len(passi) + 1)]
    return s


def errori_dell_apertura(a, misura):
    """La pagina appena aperta sta in cima: il titolo e la regola dei valori (quelli di
    prima della riga evidenziata) si leggono prima di fare un passo."""
    dove = f"{misura[0]} x {misura[1]}, all'apertura"
    errori = []
    if a["scrollY"] != 0:
        errori.append(f"{dove}: la pagina e' scesa a scrollY {a['scrollY']}, non sta in cima")
    if not a["titolo_in_vista"]:
        errori.append(f"{dove}: il titolo e' fuori dalla finestra")
    if not a["regola_in_vista"]:
        errori.append(f"{dove}: la regola dei valori (id=\"regola\") e' fuori dalla finestra")
    if a["righe_di_codice"] < RIGHE_DI_CODICE:
        errori.append(f"{dove}: si vedono {a['righe_di_codice']} righe di codice, meno di {RIGHE_DI_CODICE}")
    if misura[0] >= 900 and not a["schermo_in_vista"]:
        errori.append(f"{dove}: \"Lo schermo\" del passo e' fuori dalla finestra")
    return errori


def errori_della_vista(viste, passi, misura):
    errori = []
    for v, s in viste:
        p = passi[s["atteso"] - 1]
        dove = f"{misura[0]} x {misura[1]}, {v['scenario']}"
        if v["largo"] and misura[0] <= 400:
            errori.append(f"{dove}: la pagina esce di lato")
        if s.get("solo_largo"):
            continue
        atteso = {f"{f['funzione']}.{x['nome']}": disegno.valore_di(x) for f in p["frame"] for x in f["variabili"]}
        if v["passi"] != [str(s["atteso"])]:
            errori.append(f"{dove}: si vedono i passi {v['passi']}, non solo il {s['atteso']}")
        elif v["frame"] != " ".join(f["funzione"] for f in p["frame"]):
            errori.append(f"{dove}: frame {v['frame']}")
        if v["riga"] != str(p["riga"]):
            errori.append(f"{dove}: riga evidenziata {v['riga']}, non {p['riga']}")
        if not v["riga_in_vista"]:
            errori.append(f"{dove}: la riga evidenziata e' fuori dalla finestra")
        if not v["passo_in_vista"]:
            errori.append(f"{dove}: l'inizio del passo e' fuori dalla finestra")
        if v["valori"] != atteso:
            errori.append(f"{dove}: valori {v['valori']}, non {atteso}")
    return errori


def controlla(pagina, registro, cartella):
    """Gli errori della pagina, una riga ciascuno: il confronto con quella rifatta, i
    disegni, che cosa mostra Chromium."""
    rifatta = os.path.join(cartella, "rifatta.html")
    subprocess.run([sys.executable, GENERA, rifatta], check=True)
    with open(pagina, encoding="utf-8") as a, open(rifatta, encoding="utf-8") as b:
        vecchia, nuova = a.read(), b.read()
    errori = []
    if vecchia != nuova:
        diff = "".join(list(difflib.unified_diff(vecchia.splitlines(True), nuova.splitlines(True), "nel progetto",
                                                 "dal registro", n=1))[:40])
        errori.append("la pagina non e' quella del registro: rifalla con tools/genera/passo-passo.py\n" + diff)
    passi = registro["passi"]
    tutti = scenari(passi)
    # I disegni dei passi della procedura: il puntatore deve finire su quoz, come nelle figure.
    disegni = re.findall(r'<section class="passo" data-passo="(\d+)" data-riga="\d+" data-funzione="QuozienteP".*?'
                             r'(<svg class="disegno".*?</svg>)', vecchia, re.S)
    attesi = sum(p["funzione"] == "QuozienteP" for p in passi)
    if len(disegni) != attesi:
        errori.append(f"{len(disegni)} disegni dei passi in QuozienteP, non {attesi}")
    for n, svg in disegni:
        radice = ET.fromstring(svg.replace('<svg ', '<svg xmlns="http://www.w3.org/2000/svg" ', 1))
        errori += [f"passo {n}: {e}" for e in disegno.puntatori_sbagliati(radice)]
    # Ogni passo mostra i valori di prima della sua riga: la casella di quoz e' evidenziata
    # (appena scritta) solo nel passo dopo una riga che la scrive: *q = a / b; o
    # l'assegnamento quoz = ..., che si compie al passo del valore restituito.
    riempimenti = dict(re.findall(r'<section class="passo" data-passo="(\d+)".*?'
                                  r'<rect [^>]*fill="([^"]*)"[^>]*data-variabile="main\.quoz"', vecchia, re.S))
    for n in range(1, len(passi) + 1):
        scritta = n > 1 and ("restituito" in passi[n - 2] or passi[n - 2]["codice"].startswith("*q = "))
        evidenziata = riempimenti.get(str(n), "#ffffff") != "#ffffff"
        if evidenziata != scritta:
            errori.append(f"passo {n}: quoz " + ("evidenziata come appena scritta, ma la riga del passo prima non la scrive"
                                                 if evidenziata else "non evidenziata, ma la riga del passo prima la scrive")
                          + f" (riga {passi[n - 1]['riga']}: {passi[n - 1]['codice']})")
    for w, h in MISURE:
        usati = [s for s in tutti if not s.get("solo_largo") or w <= 400]
        prova = os.path.join(cartella, f"cornice-{w}.html")
        with open(prova, "w", encoding="utf-8") as f:
            f.write(CORNICE.format(url=pathlib.Path(pagina).as_uri(), w=w, h=h, totale=len(passi),
                                   scenari=json.dumps(usati), collegato=COLLEGATO))
        dom = chromium.dom(pathlib.Path(prova).as_uri(), w + 20, h + 100)
        testo = dom.split('<pre id="esito">', 1)[-1].split("</pre>", 1)[0]
        try:
            visto = json.loads(testo.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">"))
        except ValueError:
            errori.append(f"{w} x {h}: la pagina di prova non ha finito: {testo[:200]}")
            continue
        errori += errori_dell_apertura(visto["apertura"], (w, h))
        errori += errori_della_vista(list(zip(visto["viste"], usati)), passi, (w, h))
        errori += errori_della_vista([(visto["collegata"], {"atteso": COLLEGATO})], passi, (w, h))
    return errori


def prova(registro, cartella):
    """Le pagine sbagliate apposta: ognuna deve essere rifiutata con il suo messaggio.
    Valori, righe e frame vengono dal registro."""
    with open(PAGINA, encoding="utf-8") as f:
        buona = f.read()
    passi = registro["passi"]
    finale = corsa.per_nome(passi[-1])["main"]["quoz"]["valore"]
    entrata = next(i for i, p in enumerate(passi, 1) if p["funzione"] == "QuozienteP")
    frame = " ".join(f["funzione"] for f in passi[entrata - 1]["frame"])
    # Il primo puntatore di un passo della procedura spostato al centro della casella di x.
    casella_x = re.search(r'<rect x="([\d.]+)" y="[^"]*" width="([\d.]+)"[^>]*data-variabile="main\.x"', buona)
    centro_x = float(casella_x.group(1)) + float(casella_x.group(2)) / 2
    # La regola spostata in fondo alla pagina, dopo i passi.
    regola = re.search(r'<p id="regola">.*?</p>\n', buona, re.S).group(0)
    regola_in_fondo = buona.replace(regola, "", 1).replace("</main>", "</main>\n" + regola, 1)
    restituito = next(i for i, p in enumerate(passi, 1) if "restituito" in p)
    # Il caso: la pagina sbagliata e il messaggio che deve dare.
    sbagliate = {
        "un commento in piu'": (buona.replace("</body>", "<!-- a mano -->\n</body>", 1),
                                "la pagina non e' quella del registro"),
        "un valore cambiato a mano": (buona.replace(f'<td class="valore">{finale}</td>',
                                                    f'<td class="valore">{finale}1</td>'), "valori"),
        "il puntatore spostato su x": (re.sub(r'(<line class="puntatore"[^>]* x2=")[\d.]+"', rf'\g<1>{centro_x:g}"',
                                              buona, count=1), "finisce su main.x"),
        "nessun disegno della procedura": (buona.replace('data-funzione="QuozienteP"', 'data-funzione="Quoziente"'),
                                           "disegni dei passi in QuozienteP"),
        "tutti i passi in vista": (buona.replace("p.hidden = !qui;", "p.hidden = false;"), "si vedono i passi"),
        "un altro frame": (buona.replace(f'data-passo="{entrata}" data-riga="{passi[entrata - 1]["riga"]}" '
                                         f'data-funzione="QuozienteP" data-frame="{frame}"',
                                         f'data-passo="{entrata}" data-riga="{passi[entrata - 1]["riga"]}" '
                                         f'data-funzione="QuozienteP" data-frame="main"'), ": frame main"),
        "la riga evidenziata sbagliata": (buona.replace("getAttribute('data-riga');", "getAttribute('data-passo');", 1),
                                          "#passo-1: riga evidenziata "),
        "la riga del passo non scorre in vista": (buona.replace("listato.scrollTop = ", "void "),
                                                  "la riga evidenziata e' fuori dalla finestra"),
        "l'inizio del passo non in vista": (buona.replace("window.scrollTo(0, ", "window.scrollTo(0, 100000 + "),
                                            "l'inizio del passo e' fuori dalla finestra"),
        "lo scorrimento all'apertura": (buona.replace("dallIndirizzo(false);", "dallIndirizzo(true);"),
                                        "all'apertura: la pagina e' scesa a scrollY"),
        "la regola in fondo alla pagina": (regola_in_fondo, "la regola dei valori (id=\"regola\") e' fuori"),
        "quoz scritta al passo del valore restituito": (re.sub(
            rf'(<section class="passo" data-passo="{restituito}".*?<rect [^>]*fill=")#ffffff("[^>]*data-variabile="main\.quoz")',
            rf'\g<1>{disegno.AZZURRO}\2', buona, count=1, flags=re.S), f"passo {restituito}: quoz evidenziata"),
        "il listato di quattro righe": (buona.replace("max-height: 14em;", "max-height: 5em;", 1),
                                        "380 x 700, all'apertura: si vedono"),
        "lo schermo sotto la piega": (buona.replace("</style>", ".passo .frase { margin-bottom: 700px; }\n</style>", 1),
                                      "1280 x 800, all'apertura: \"Lo schermo\" del passo e' fuori"),
        "il collegamento a un passo che apre il primo": (buona.replace("dallIndirizzo(false);", "mostra(1, false);"),
                                                         f"aperta su #passo-{COLLEGATO}: si vedono i passi ['1']"),
        "la pagina larga": (buona.replace("</style>", "body { min-width: 600px; }\n</style>", 1), "esce di lato"),
    }
    esito = 0
    for nome, (testo, perche) in sbagliate.items():
        assert testo != buona, nome
        finta = os.path.join(cartella, "finta", "passo-passo.html")
        os.makedirs(os.path.dirname(finta), exist_ok=True)
        with open(finta, "w", encoding="utf-8") as f:
            f.write(testo)
        esito |= prove.riferisci("passo-passo", nome, controlla(finta, registro, cartella), perche)
    return esito


if __name__ == "__main__":
    registro = corsa.leggi()
    prove.esegui("passo-passo", lambda tmp: prova(registro, tmp), lambda tmp: controlla(PAGINA, registro, tmp),
                 f"la pagina e' quella del registro ({len(registro['passi'])} passi); in Chromium a "
                 + " e a ".join(f"{w} x {h}" for w, h in MISURE)
                 + " ogni passo provato mostra la sua riga in vista e i suoi valori")
