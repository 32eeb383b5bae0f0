#!/usr/bin/env python3
"""Scrive passo-passo.html dalla registrazione di una corsa in gdb (tools/registra.py):
una pagina sola, senza rete, che mostra la corsa una riga alla volta. Ogni passo e'
anche testo (le variabili in una tabella, lo schermo, una frase), per chi legge con
un lettore di schermo e per la stampa; il disegno usa le frecce della figura.

Uso: tools/passo-passo.py registro.json > passo-passo.html
     tools/passo-passo.py --registro passo-passo.html   (stampa la registrazione della pagina)
"""
import json
import os
import re
import sys
from html import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import disegna as d  # noqa: E402  le stesse caselle, frecce e colori della figura

# Che cosa fa ogni riga, con le parole della lezione.
FRASI = {
    ("main", 'std::printf("Inserisci il DIVIDENDO: ");'): "main scrive la domanda del dividendo.",
    ("main", 'leggi(&x, "DIVIDENDO");'):
        "leggi riceve l'indirizzo di x (&x) e vi scrive il numero letto: la risposta alla domanda.",
    ("main", 'std::printf("Inserisci il DIVISORE (non nullo): ");'): "main scrive la domanda del divisore.",
    ("main", 'leggi(&y, "DIVISORE");'): "leggi riceve l'indirizzo di y (&y) e vi scrive il numero letto.",
    ("main", "} while (y == 0.0f);"): "Se y vale zero il ciclo ripete la domanda; altrimenti si va avanti.",
    ("main", "QuozienteP(x, y, &quoz);"):
        "La chiamata della procedura: gli argomenti x, y e &quoz si copiano nei parametri a, b e q.",
    ("QuozienteP", "*q = a / b;"):
        "L'operatore di dereferenziazione: *q è la variabile a cui q punta, cioè quoz, e l'assegnamento "
        "vi scrive a / b.",
    ("QuozienteP", "}"): "La procedura finisce senza restituire nulla: a, b e q spariscono, quoz conserva "
                         "il quoziente.",
    ("main", 'std::printf("Il quoziente calcolato con la PROCEDURA QuozienteP() e\': %.2f\\n", '
             'static_cast<double>(quoz));'): "main stampa quoz, che la procedura ha scritto attraverso il "
                                             "puntatore.",
    ("main", "quoz = QuozienteF(x, y);"): "La chiamata della funzione: gli argomenti x e y si copiano nei "
                                          "parametri a e b.",
    ("QuozienteF", "float q = a / b;"): "La funzione calcola a / b nella sua variabile q, un float: un'altra q, "
                                        "che non è un puntatore.",
    ("QuozienteF", "return q;"): "return q; restituisce a main il valore di q.",
    ("QuozienteF", "}"): "La funzione finisce: a, b e q spariscono; il valore restituito resta.",
    ("main", 'std::printf("Il quoziente calcolato con la FUNZIONE QuozienteF() e\': %.2f\\n", '
             'static_cast<double>(quoz));'): "main stampa quoz, che ora contiene il valore restituito dalla "
                                             "funzione.",
    ("main", "svuota_stdout(); // i risultati partono qui: se stdout non si puo' scrivere, lo si dice"):
        "Le righe dei risultati partono verso lo schermo.",
    ("main", "return 0;"): "main restituisce 0: il programma finisce con stato di uscita 0.",
    ("main", "}"): "Fine di main e del programma.",
}
RITORNO = "QuozienteF ha restituito {v}: l'assegnamento, la seconda metà della riga, lo scrive in quoz."
NESSUN_VALORE = "?"


def frase(p):
    if "restituito" in p:
        return RITORNO.format(v=p["restituito"])
    chiave = (p["funzione"], p["testo"])
    if chiave not in FRASI:
        raise SystemExit(f"passo-passo: nessuna frase per la riga {p['riga']} di {p['funzione']}: {p['testo']}")
    return FRASI[chiave]


def per_nome(p):
    """Le variabili del passo per sottoprogramma e per nome: frame["main"]["quoz"]."""
    return {f["funzione"]: {v["nome"]: v for v in f["variabili"]} for f in p["frame"]}


def valore(v):
    return NESSUN_VALORE if v["valore"] is None else v["valore"]


def disegno(p, prima):
    """Il disegno del passo, come un momento della figura: (elementi, altezza)."""
    frame = per_nome(p)
    main = frame["main"]
    routine = next((f for f in frame if f != "main"), None)
    entrata = routine is not None and prima is not None and prima["funzione"] == "main"
    chip = routine == "QuozienteP" or p["testo"] == "QuozienteP(x, y, &quoz);"
    T, alto = 8, 148 if chip else 102
    e = [d.cornice(T, alto, "#eef2f7"), d.t(22, T + 24, "main", mono=True, bold=True)]
    e += d.casella(d.X, T + 56, "x", valore(main["x"]))
    e += d.casella(d.Y, T + 56, "y", valore(main["y"]))
    e += d.casella(d.Q, T + 56, "quoz", valore(main["quoz"]), d.GRIGIO if main["quoz"]["valore"] is None else d.TESTO)
    if chip:
        e.append(d.t(330, T + 114, "&quoz", d.FM, d.TESTO, mono=True, bold=True))
        e.append(d.t(330, T + 136, main["quoz"]["indirizzo"], d.FM, d.ROSSO, mono=True, bold=True))
    fine = T + alto
    if routine:
        r = frame[routine]
        R = T + alto + 90
        e.append(d.cornice(R, 126, "#fdf2e9", d.CORNICE))
        e += d.casella(d.X, R + 32, "a", valore(r["a"]))
        e += d.casella(d.Y, R + 32, "b", valore(r["b"]))
        e += d.casella(d.Q, R + 32, "q", valore(r["q"]), d.ROSSO if routine == "QuozienteP" else d.BLU)
        e.append(d.t(22, R + 92, routine, mono=True, bold=True))
        e.append(d.t(140, R + 92, "solo durante la chiamata", d.F, d.GRIGIO, extra=' font-style="italic"'))
        nota = ("q contiene l'indirizzo di quoz: q punta a quoz" if routine == "QuozienteP"
                else f"un'altra q, un float, all'indirizzo {r['q']['indirizzo']}")
        e.append(d.t(22, R + 114, nota, d.F, d.GRIGIO))
        if entrata:
            e += d.copia(65, T + 91, 65, R + 31)
            e += d.copia(195, T + 91, 195, R + 31)
            if routine == "QuozienteP":
                e += d.copia(430, T + 142, 430, R + 31)
        if routine == "QuozienteP":
            e += d.puntatore(312, R + 32, T + 92)
        fine = R + 126
    if "restituito" in p:
        e += d.gettone(400, T + alto + 18, p["restituito"])
        e += d.valore(400, T + alto + 17, 400, T + 94)
        e.append(d.t(320, T + alto + 40, "il valore restituito", d.F, d.BLU, anchor="end"))
        fine = T + alto + 60
    return e, fine + 8


def sezione(n, totale, p, prima):
    frame = " ".join(f["funzione"] for f in p["frame"])
    e, alto = disegno(p, prima)
    # Nessun id="passo-N": l'indirizzo #passo-N lo legge lo script, e il browser non
    # scorre la pagina verso un passo che lo script sta per spostare.
    righe = [f'<section class="passo" data-passo="{n}" data-riga="{p["riga"]}" data-funzione="{p["funzione"]}" '
             f'data-frame="{frame}" aria-labelledby="titolo-{n}">',
             f'<h2 id="titolo-{n}">Passo {n} di {totale}: riga {p["riga"]}, in <code>{p["funzione"]}</code></h2>',
             f'<p class="riga"><code>{escape(p["testo"])}</code></p>',
             f'<p class="frase">{escape(frase(p))}</p>',
             f'<svg class="disegno" viewBox="0 0 500 {alto}" role="img" aria-label="La memoria al passo {n}: '
             f'{escape(descrizione(p))}" font-family="sans-serif" font-size="{d.F}">',
             *["  " + x for x in e], "</svg>",
             ]
    for f in p["frame"]:
        chi = "main" if f["funzione"] == "main" else f"{f['funzione']}, solo durante la chiamata"
        righe.append(f'<table class="variabili" data-frame="{f["funzione"]}"><caption>Le variabili di '
                     f'<code>{escape(chi)}</code>, come le mostra gdb</caption>'
                     '<thead><tr><th scope="col">nome e tipo</th><th scope="col">valore</th>'
                     '<th scope="col">indirizzo</th></tr></thead><tbody>')
        for v in f["variabili"]:
            righe.append(f'<tr data-variabile="{f["funzione"]}.{v["nome"]}"><th scope="row"><code>{v["nome"]}</code> '
                         f'<span class="tipo">{escape(v["tipo"])}</span></th>'
                         f'<td class="valore">{escape(valore(v))}</td><td><code>{v["indirizzo"]}</code></td></tr>')
        righe.append("</tbody></table>")
    righe.append(f'<p class="relazione">{escape(descrizione(p))}</p>')
    righe.append(f'<h3>Lo schermo</h3><pre class="schermo">{escape(p["schermo"])}</pre>')
    righe.append("</section>")
    return "\n".join(righe)


def descrizione(p):
    frame = per_nome(p)
    quoz = frame["main"]["quoz"]
    parti = [f"in main x vale {valore(frame['main']['x'])}, y {valore(frame['main']['y'])}, "
             f"quoz {valore(quoz)} (all'indirizzo {quoz['indirizzo']})"]
    if "QuozienteP" in frame:
        q = frame["QuozienteP"]["q"]
        uguale = "lo stesso indirizzo di &quoz" if q["valore"] == quoz["indirizzo"] else "non &quoz"
        parti.append(f"in QuozienteP a vale {valore(frame['QuozienteP']['a'])}, b {valore(frame['QuozienteP']['b'])}, "
                     f"e q contiene {valore(q)}, {uguale}: q punta a quoz")
    if "QuozienteF" in frame:
        r = frame["QuozienteF"]
        parti.append(f"in QuozienteF a vale {valore(r['a'])}, b {valore(r['b'])}, q {valore(r['q'])} "
                     f"(all'indirizzo {r['q']['indirizzo']})")
    if "restituito" in p:
        parti.append(f"il valore restituito è {p['restituito']}")
    return "; ".join(parti) + "."


def listato():
    righe = open("main.cpp", encoding="utf-8").read().split("\n")
    inizio = next(i for i, r in enumerate(righe) if r.startswith("int main("))
    fine = next(i for i, r in enumerate(righe) if r.startswith("// Da qui in poi"))
    while not righe[fine - 1].strip():
        fine -= 1
    return "\n".join(f'<li data-riga="{i + 1}"><code>{escape(righe[i]) or " "}</code></li>' for i in range(inizio, fine)), inizio + 1


CSS = """
:root { color-scheme: light; --testo: #1b2631; --grigio: #3d4a57; --bordo: #5d6d7e; --rosso: #b03a2e; --blu: #1f5fa8; }
* { box-sizing: border-box; }
body { margin: 0; font-family: sans-serif; color: var(--testo); background: #ffffff; line-height: 1.45; }
header, main { max-width: 1240px; margin: 0 auto; padding: 0 12px; }
h1 { font-size: 1.5rem; margin: 16px 0 4px; }
p, li, td, th, pre { overflow-wrap: anywhere; }
nav { position: sticky; top: 0; background: #ffffff; border-bottom: 1px solid var(--bordo); padding: 8px 12px;
      display: flex; gap: 8px; align-items: center; flex-wrap: wrap; z-index: 1; }
nav button { font-size: 1rem; padding: 8px 14px; border: 2px solid var(--blu); background: #e3edf8; color: var(--testo);
             border-radius: 6px; cursor: pointer; }
nav button:disabled { opacity: 0.4; cursor: default; }
#numero { font-weight: bold; }
main { display: grid; grid-template-columns: minmax(0, 1fr); gap: 16px; padding-bottom: 24px; }
@media (min-width: 900px) { main { grid-template-columns: minmax(0, 1fr) minmax(0, 1fr); } .listato { order: 0; } }
.passi { order: 1; }
.listato { order: 2; margin: 0; padding: 8px 0 8px 3.2em; font-size: 0.9rem; background: #f7f9fb; border: 1px solid var(--bordo);
           border-radius: 8px; align-self: start; }
.listato li { white-space: pre-wrap; padding: 0 6px; }
.listato li.attuale { background: #fff3c4; outline: 2px solid var(--testo); font-weight: bold; }
.listato code, .passo code, pre { font-family: monospace; }
.passo { border-top: 2px solid var(--bordo); padding-top: 8px; }
.passo h2 { font-size: 1.15rem; margin: 4px 0; }
.passo .riga { font-size: 1.05rem; background: #fff3c4; padding: 4px 8px; border-radius: 4px; }
.passo .frase { font-size: 1.1rem; }
.disegno { width: 100%; max-width: 500px; height: auto; display: block; }
.variabili { border-collapse: collapse; width: 100%; font-size: 0.9rem; margin: 8px 0; }
.variabili caption { text-align: left; font-weight: bold; }
.variabili th, .variabili td { border: 1px solid #aab7c4; padding: 2px 6px; text-align: left; }
.variabili .tipo { font-weight: normal; color: var(--grigio); font-size: 0.85em; }
.relazione { color: var(--grigio); }
pre.schermo { white-space: pre-wrap; background: #1b2631; color: #ffffff; padding: 8px; border-radius: 6px; min-height: 3em; }
.js .passo[hidden] { display: none; }
@media print { nav { display: none; } .passo, .js .passo[hidden] { display: block; break-inside: avoid; } main { display: block; } .listato { display: none; } }
"""

JS = """
(function () {
  var passi = Array.prototype.slice.call(document.querySelectorAll('.passo'));
  var righe = Array.prototype.slice.call(document.querySelectorAll('.listato li'));
  var numero = document.getElementById('numero');
  var prima = document.getElementById('prima');
  var dopo = document.getElementById('dopo');
  var attuale = 1;
  document.documentElement.className = 'js';
  function mostra(k) {
    attuale = Math.max(1, Math.min(passi.length, k));
    passi.forEach(function (p, i) {
      var qui = i + 1 === attuale;
      p.hidden = !qui;
      p.classList.toggle('attuale', qui);
    });
    var riga = passi[attuale - 1].getAttribute('data-riga');
    righe.forEach(function (li) {
      var qui = li.getAttribute('data-riga') === riga;
      li.classList.toggle('attuale', qui);
      if (qui) li.setAttribute('aria-current', 'step'); else li.removeAttribute('aria-current');
    });
    numero.textContent = 'Passo ' + attuale + ' di ' + passi.length;
    prima.disabled = attuale === 1;
    dopo.disabled = attuale === passi.length;
    if (location.hash !== '#passo-' + attuale) history.replaceState(null, '', '#passo-' + attuale);
  }
  function dallIndirizzo() {
    var m = /^#passo-(\\d+)$/.exec(location.hash);
    mostra(m ? parseInt(m[1], 10) : 1);
  }
  prima.addEventListener('click', function () { mostra(attuale - 1); });
  dopo.addEventListener('click', function () { mostra(attuale + 1); });
  document.addEventListener('keydown', function (e) {
    if (e.key === 'ArrowRight' || e.key === 'ArrowDown') { mostra(attuale + 1); e.preventDefault(); }
    if (e.key === 'ArrowLeft' || e.key === 'ArrowUp') { mostra(attuale - 1); e.preventDefault(); }
  });
  window.addEventListener('hashchange', dallIndirizzo);
  dallIndirizzo();
})();
"""


def pagina(registro):
    passi = registro["passi"]
    codice, inizio = listato()
    sezioni = [sezione(i + 1, len(passi), p, passi[i - 1] if i else None) for i, p in enumerate(passi)]
    dati = json.dumps(registro, ensure_ascii=False, indent=1).replace("</", "<\\/")
    risposte = ", poi ".join(registro["input"])
    return f"""<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>quoziente, passo passo</title>
<!-- Fatta da tools/passo-passo.py con la registrazione di una corsa vera in gdb: si rifà, non si cambia a mano. -->
<style>{CSS}</style>
</head>
<body>
<svg width="0" height="0" aria-hidden="true" style="position: absolute">
{d.DEFS}
</svg>
<header>
<h1>quoziente, passo passo</h1>
<p>La corsa di <code>main.cpp</code> con le risposte {escape(risposte)}, una riga alla volta, come l'ha
eseguita gdb: la riga evidenziata è quella che sta per essere eseguita. Le frecce sono quelle della
figura: tratteggiata la copia di un argomento in un parametro, con il pallino il puntatore, spessa il
valore restituito. Un <code>{NESSUN_VALORE}</code> è una variabile che esiste ma non ha ancora un valore.
Gli indirizzi sono quelli del computer su cui la pagina è stata fatta. Torna alla
<a href="README.md#che-cosa-succede-in-memoria">lezione</a>.</p>
</header>
<nav aria-label="Passi">
<button type="button" id="prima">&#8592; Indietro</button>
<button type="button" id="dopo">Avanti &#8594;</button>
<span id="numero" aria-live="polite">{len(passi)} passi</span>
<span>(anche con i tasti freccia)</span>
</nav>
<main>
<ol class="listato" start="{inizio}" aria-label="main.cpp, le righe della lezione">
{codice}
</ol>
<div class="passi">
{chr(10).join(sezioni)}
</div>
</main>
<script type="application/json" id="registro">
{dati}
</script>
<script>{JS}</script>
</body>
</html>
"""


if __name__ == "__main__":
    if sys.argv[1] == "--registro":
        testo = open(sys.argv[2], encoding="utf-8").read()
        m = re.search(r'<script type="application/json" id="registro">\n(.*?)\n</script>', testo, re.S)
        print(m.group(1).replace("<\\/", "</"))
    else:
        sys.stdout.write(pagina(json.load(open(sys.argv[1], encoding="utf-8"))))
