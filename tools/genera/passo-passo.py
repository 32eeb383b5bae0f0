#!/usr/bin/env python3
"""Scrive lezione/passo-passo.html dal registro della corsa (lezione/corsa.json): una
pagina sola, senza rete, che mostra la corsa una riga alla volta con il disegno delle
figure (tools/comune/disegno.py). Ogni passo e' anche testo (le variabili in una
tabella, lo schermo, una frase), per chi legge con un lettore di schermo e per la stampa.

Uso: tools/genera/passo-passo.py [pagina.html]   (da qualunque cartella; predefinita
     lezione/passo-passo.html)
"""
import os
import string
import sys
from html import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "comune"))
import corsa_gdb as corsa  # noqa: E402
import disegno as d  # noqa: E402  le stesse caselle, frecce e colori delle figure

# Che cosa fa ogni riga, con le parole della lezione: la chiave e' il codice della riga
# senza il commento (il "codice" del registro).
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
    ("QuozienteF", "}"): "La funzione finisce: a, b e q spariscono; il valore restituito resta, in viaggio "
                         "verso main.",
    ("main", 'std::printf("Il quoziente calcolato con la FUNZIONE QuozienteF() e\': %.2f\\n", '
             'static_cast<double>(quoz));'): "main stampa quoz, che ora contiene il valore restituito dalla "
                                             "funzione.",
    ("main", "svuota_stdout();"):
        "svuota_stdout manda fuori ciò che resta dell'output e controlla che sia arrivato: qui, su un "
        "terminale, le due righe dei risultati sono già sullo schermo.",
    ("main", "return 0;"): "main restituisce 0: il programma finisce con codice di uscita 0.",
    ("main", "}"): "Fine di main e del programma.",
}
RITORNO = "QuozienteF ha restituito {v}, e ora si completa la riga: l'assegnamento scrive in quoz il valore restituito."


def frase(p):
    if "restituito" in p:
        return RITORNO.format(v=p["restituito"])
    chiave = (p["funzione"], p["codice"])
    if chiave not in FRASI:
        raise SystemExit(f"passo-passo: nessuna frase per la riga {p['riga']} di {p['funzione']}: {p['testo']}")
    return FRASI[chiave]


valore = d.valore_di


def sezione(n, totale, p, prima):
    frame = " ".join(f["funzione"] for f in p["frame"])
    e, alto = d.pannello(p, prima, prima_della_riga=True)
    alto += 8
    # Nessun id="passo-N": l'indirizzo #passo-N lo legge lo script, e il browser non
    # scorre la pagina verso un passo che lo script sta per spostare.
    righe = [f'<section class="passo" data-passo="{n}" data-riga="{p["riga"]}" data-funzione="{p["funzione"]}" '
             f'data-frame="{frame}" aria-labelledby="titolo-{n}">',
             f'<h2 id="titolo-{n}">Passo {n} di {totale}: riga {p["riga"]}, in <code>{p["funzione"]}</code></h2>',
             f'<p class="riga"><code>{escape(p["testo"])}</code></p>',
             f'<p class="frase">{escape(frase(p))}</p>',
             f'<h3>Lo schermo</h3><pre class="schermo">{escape(p["schermo"])}</pre>',
             f'<svg class="disegno" viewBox="0 -8 500 {alto + 8}" role="img" aria-label="La memoria al passo {n}: '
             f'{escape(descrizione(p))}" font-family="{d.SANS}" font-size="{d.F}">',
             *["  " + x for x in e], "</svg>",
             ]
    for f in p["frame"]:
        durata = "" if f["funzione"] == "main" else ", solo durante la chiamata"
        righe.append(f'<table class="variabili" data-frame="{f["funzione"]}"><caption>Le variabili di '
                     f'<code>{f["funzione"]}</code>{durata}, come le mostra gdb</caption>'
                     '<thead><tr><th scope="col">nome e tipo</th><th scope="col">valore</th>'
                     '<th scope="col">indirizzo</th></tr></thead><tbody>')
        for v in f["variabili"]:
            righe.append(f'<tr data-variabile="{f["funzione"]}.{v["nome"]}"><th scope="row"><code>{v["nome"]}</code> '
                         f'<span class="tipo">{escape(v["tipo"])}</span></th>'
                         f'<td class="valore">{escape(valore(v))}</td><td><code>{v["indirizzo"]}</code></td></tr>')
        righe.append("</tbody></table>")
    righe.append(f'<p class="relazione">{escape(descrizione(p))}</p>')
    righe.append("</section>")
    return "\n".join(righe)


def descrizione(p):
    frame = corsa.per_nome(p)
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
    """Le righe della lezione: da main alla fine di QuozienteF, l'ultima routine che la corsa esegue."""
    righe = open(os.path.join(corsa.RADICE, "main.cpp"), encoding="utf-8").read().split("\n")
    inizio = next(i for i, r in enumerate(righe) if r.startswith("int main("))
    funzione = next(i for i, r in enumerate(righe) if r.startswith("float QuozienteF(") and not r.endswith(";"))
    fine = righe.index("}", funzione) + 1
    return "\n".join(f'<li data-riga="{i + 1}"><code>{escape(righe[i]) or " "}</code></li>' for i in range(inizio, fine)), inizio + 1


# I colori sono quelli del disegno (disegno.py).
CSS = string.Template("""
:root { color-scheme: light; --testo: $testo; --grigio: $grigio; --bordo: $bordo; --rosso: $rosso; --blu: $blu; }
* { box-sizing: border-box; }
body { margin: 0; font-family: sans-serif; color: var(--testo); background: #ffffff; line-height: 1.45; }
header, main, footer { max-width: 1240px; margin: 0 auto; padding: 0 12px; }
h1 { font-size: 1.5rem; margin: 16px 0 4px; }
p, li, td, th, pre { overflow-wrap: anywhere; }
nav { position: sticky; top: 0; background: #ffffff; border-bottom: 1px solid var(--bordo); padding: 8px 12px;
      display: flex; gap: 8px; align-items: center; flex-wrap: wrap; z-index: 1; }
nav button { font-size: 1rem; padding: 8px 14px; border: 2px solid var(--blu); background: $azzurro; color: var(--testo);
             border-radius: 6px; cursor: pointer; }
nav button:disabled { opacity: 0.4; cursor: default; }
#numero { font-weight: bold; }
main { display: grid; grid-template-columns: minmax(0, 1fr); gap: 16px; padding-bottom: 24px; }
/* Il listato scorre da se': la riga del passo resta in vista accanto al passo (largo) o sopra (stretto). */
.listato { margin: 0; padding: 8px 0 8px 3.2em; font-size: 0.9rem; background: #f7f9fb; border: 1px solid var(--bordo);
           border-radius: 8px; align-self: start; position: relative; overflow-y: auto; max-height: 14em; }
@media (min-width: 900px) {
  main { grid-template-columns: minmax(0, 1fr) minmax(0, 1fr); }
  .listato { position: sticky; top: 4.5rem; max-height: calc(100vh - 5.5rem); }
}
/* Stretto, una riga di codice e' una riga del riquadro, che scorre anche di lato: cosi'
   all'apertura se ne leggono piu' di otto. Largo, le righe lunghe vanno a capo. */
.listato { overflow-x: auto; }
.listato li { white-space: pre; padding: 0 6px; }
@media (min-width: 900px) { .listato li { white-space: pre-wrap; } }
.listato li.attuale { background: $giallo; outline: 2px solid var(--testo); font-weight: bold; }
.listato code, .passo code, pre { font-family: monospace; }
.passo { border-top: 2px solid var(--bordo); padding-top: 8px; }
.passo h2 { font-size: 1.15rem; margin: 4px 0; }
.passo .riga { font-size: 1.05rem; background: $giallo; padding: 4px 8px; border-radius: 4px; }
.passo .frase { font-size: 1.1rem; }
.disegno { width: 100%; max-width: 500px; height: auto; display: block; }
.variabili { border-collapse: collapse; width: 100%; font-size: 0.9rem; margin: 8px 0; }
.variabili caption { text-align: left; font-weight: bold; }
.variabili th, .variabili td { border: 1px solid #aab7c4; padding: 2px 6px; text-align: left; }
.variabili .tipo { font-weight: normal; color: var(--grigio); font-size: 0.85em; }
.relazione { color: var(--grigio); }
pre.schermo { white-space: pre-wrap; background: $testo; color: #ffffff; padding: 8px; border-radius: 6px; min-height: 3em; }
.js .passo[hidden] { display: none; }
@media print { nav { display: none; } .passo, .js .passo[hidden] { display: block; break-inside: avoid; } main { display: block; } .listato { display: none; } }
""").substitute(testo=d.TESTO, grigio=d.GRIGIO, bordo=d.BORDO, rosso=d.ROSSO, blu=d.BLU, azzurro=d.AZZURRO,
                           giallo=d.GIALLO)

JS = """
(function () {
  var passi = Array.prototype.slice.call(document.querySelectorAll('.passo'));
  var righe = Array.prototype.slice.call(document.querySelectorAll('.listato li'));
  var numero = document.getElementById('numero');
  var prima = document.getElementById('prima');
  var dopo = document.getElementById('dopo');
  var listato = document.querySelector('.listato');
  var principale = document.querySelector('main');
  var nav = document.querySelector('nav');
  var attuale = 1;
  document.documentElement.className = 'js';
  // scorri: solo quando chi legge cambia passo; all'apertura si resta in cima, sul
  // titolo, sulla regola e sul codice, anche da un collegamento a un passo (#passo-N):
  // sopra il listato ci sono solo il titolo, la regola e i pulsanti.
  function mostra(k, scorri) {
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
    var li = document.querySelector('.listato li.attuale');
    if (li) listato.scrollTop = li.offsetTop - (listato.clientHeight - li.offsetHeight) / 2;
    if (scorri) window.scrollTo(0, Math.max(0, principale.offsetTop - nav.offsetHeight));
    numero.textContent = 'Passo ' + attuale + ' di ' + passi.length;
    prima.disabled = attuale === 1;
    dopo.disabled = attuale === passi.length;
    if (location.hash !== '#passo-' + attuale) history.replaceState(null, '', '#passo-' + attuale);
  }
  function dallIndirizzo(scorri) {
    var m = /^#passo-(\\d+)$/.exec(location.hash);
    mostra(m ? parseInt(m[1], 10) : 1, scorri);
  }
  prima.addEventListener('click', function () { mostra(attuale - 1, true); });
  dopo.addEventListener('click', function () { mostra(attuale + 1, true); });
  // Destra e sinistra cambiano passo; su e giu' restano al browser, che scorre la pagina.
  document.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.key === 'ArrowRight') { mostra(attuale + 1, true); e.preventDefault(); }
    if (e.key === 'ArrowLeft') { mostra(attuale - 1, true); e.preventDefault(); }
  });
  window.addEventListener('hashchange', function () { dallIndirizzo(true); });
  dallIndirizzo(false);
})();
"""


def pagina(registro):
    passi = registro["passi"]
    codice, inizio = listato()
    sezioni = [sezione(i + 1, len(passi), p, passi[i - 1] if i else None) for i, p in enumerate(passi)]
    risposte = ", poi ".join(registro["risposte"])
    return f"""<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>quoziente, passo passo</title>
<!-- Fatta da tools/genera/passo-passo.py con lezione/corsa.json, la corsa vera in gdb: si rifà, non si cambia a mano. -->
<style>{CSS}</style>
</head>
<body>
<svg width="0" height="0" aria-hidden="true" style="position: absolute">
{d.DEFS}
</svg>
<header>
<h1>quoziente, passo passo</h1>
<p id="regola"><strong>La riga evidenziata sta per essere eseguita: i valori sono quelli di prima.</strong>
Quelli di <em>dopo</em>, per la tabella di traccia dell'esercizio 3, sono al passo seguente.</p>
</header>
<nav aria-label="Passi">
<button type="button" id="prima">&#8592; Indietro</button>
<button type="button" id="dopo">Avanti &#8594;</button>
<span id="numero" aria-live="polite">{len(passi)} passi</span>
<span>(anche con i tasti &#8592; e &#8594;)</span>
</nav>
<main>
<ol class="listato" start="{inizio}" aria-label="main.cpp, le righe della lezione">
{codice}
</ol>
<div class="passi">
{chr(10).join(sezioni)}
</div>
</main>
<footer>
<p>L'esecuzione di <code>main.cpp</code> con le risposte {escape(risposte)}, una riga alla volta, come l'ha
eseguita gdb.</p>
<p>Le frecce sono quelle della
figura: tratteggiata la copia di un argomento in un parametro, con il pallino il puntatore, spessa il
valore restituito. Un <code>{d.NESSUN_VALORE}</code> è una variabile che esiste ma non ha ancora un valore.
Gli indirizzi sono quelli di una sessione di gdb su Linux x86-64: cambiano da un computer all'altro.</p>
<p>Per usarla senza rete, scarica la pagina (o tutta la cartella del progetto) e aprila con un doppio
clic: si apre nel browser. Aperta da un sito di codice si vede come testo: scaricala. La lezione è nel file
<code>README.md</code> della cartella principale del progetto, alla sezione «Che cosa succede in memoria»
(<a href="../README.md#che-cosa-succede-in-memoria">apri il file</a>).</p>
</footer>
<script>{JS}</script>
</body>
</html>
"""


if __name__ == "__main__":
    percorso = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(corsa.RADICE, "lezione",
                                                                                 "passo-passo.html")
    corsa.scrivi_intero(percorso, pagina(corsa.leggi()))
