#!/usr/bin/env bash
# La pagina passo-passo.html, dalla corsa vera di main.cpp in gdb con le risposte 10, 0, 3.
# Senza argomenti la rifà con gli indirizzi di questo computer (chi insegna la puo'
# rifare sul suo). Con --controlla (la CI):
# - la corsa registrata da capo deve dare gli stessi passi della pagina: le righe, i
#   frame, le variabili, i valori, lo schermo; gli indirizzi possono cambiare, ma in
#   ogni passo della procedura q deve essere &quoz;
# - la pagina deve essere proprio quella che tools/passo-passo.py fa dalla sua registrazione;
# - Chromium senza schermo la apre su alcuni passi (#passo-N) e ogni passo deve
#   mostrare la sua riga, i suoi frame e i suoi valori; a 380 pixel nessun passo
#   esce dalla pagina di lato; le schermate a 380 e 1280 pixel sono in build-passo-passo/.
# Uso: tools/passo-passo.sh [--controlla]   (dalla radice del progetto; pacchetti gdb, chromium)
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# La corsa in gdb, registrata in $1.
registra() {
    cp main.cpp "$tmp/main.cpp"
    printf '10\n0\n3\n' > "$tmp/risposte"
    (cd "$tmp" && g++ -g -O0 -o quoziente main.cpp &&
        QUOZIENTE_INPUT=risposte QUOZIENTE_REGISTRO="$1" gdb -q -batch -nx -x "$OLDPWD/tools/registra.py" ./quoziente \
            > gdb.log 2>&1) || { cat "$tmp/gdb.log" >&2; exit 1; }
}

if [[ ${1:-} != --controlla ]]; then
    registra "$tmp/registro.json"
    python3 tools/passo-passo.py "$tmp/registro.json" > passo-passo.html
    echo "passo-passo: passo-passo.html rifatta da una corsa in gdb"
    exit 0
fi

registra "$tmp/nuovo.json"
python3 tools/passo-passo.py --registro passo-passo.html > "$tmp/pagina.json"
python3 tools/passo-passo.py "$tmp/pagina.json" | cmp -s - passo-passo.html ||
    { echo "passo-passo: passo-passo.html non e' quella di tools/passo-passo.py: rifalla con tools/passo-passo.sh" >&2; exit 1; }
python3 - "$tmp/nuovo.json" "$tmp/pagina.json" <<'FINE'
import json, sys
nuovo, pagina = (json.load(open(f))["passi"] for f in sys.argv[1:])

def senza_indirizzi(p):
    """Il passo senza gli indirizzi, che cambiano; al loro posto le relazioni."""
    frame = []
    quoz = p["frame"][0]["variabili"][2]["indirizzo"]
    for f in p["frame"]:
        vs = []
        for v in f["variabili"]:
            valore = v["valore"]
            if v["tipo"].endswith("*"):
                valore = "&quoz" if valore == quoz else "un altro indirizzo"
            vs.append((v["nome"], v["tipo"], valore))
        frame.append((f["funzione"], vs))
    return (p["funzione"], p["riga"], p["testo"], p.get("restituito"), p["schermo"], frame)

errori = 0
if len(nuovo) != len(pagina):
    print(f"passo-passo: NO, la corsa ha {len(nuovo)} passi, la pagina {len(pagina)}", file=sys.stderr)
    errori += 1
for n, (a, b) in enumerate(zip(nuovo, pagina), 1):
    if senza_indirizzi(a) != senza_indirizzi(b):
        print(f"passo-passo: NO, il passo {n} e' cambiato:\n  corsa:  {senza_indirizzi(a)}\n  pagina: {senza_indirizzi(b)}",
              file=sys.stderr)
        errori += 1
procedura = [p for p in nuovo if any(f["funzione"] == "QuozienteP" for f in p["frame"])]
for p in procedura:
    if dict((v[0], v[2]) for v in senza_indirizzi(p)[5][1][1])["q"] != "&quoz":
        print(f"passo-passo: NO, alla riga {p['riga']} q non e' &quoz", file=sys.stderr)
        errori += 1
if not procedura:
    print("passo-passo: NO, la corsa non entra mai in QuozienteP", file=sys.stderr)
    errori += 1
sys.exit(1 if errori else 0)
FINE
echo "passo-passo: la corsa in gdb da capo da' i passi della pagina ($(grep -c '"riga"' "$tmp/nuovo.json")), con q == &quoz"

# Chromium senza schermo, con un profilo nuovo e senza i collegamenti di sottofondo.
chromium_() {
    local opzioni=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
        --disable-sync --hide-scrollbars "--user-data-dir=$tmp/profilo")
    ((EUID == 0)) && opzioni+=(--no-sandbox) # da root Chromium non parte senza
    chromium "${opzioni[@]}" "$@" 2> "$tmp/chromium.log"
}
pagina="file://$PWD/passo-passo.html"
totale=$(grep -c '"riga"' "$tmp/pagina.json")
entrata=$(python3 -c "import json,sys; p=json.load(open(sys.argv[1]))['passi']; print(next(i for i,x in enumerate(p,1) if x['funzione']=='QuozienteP'))" "$tmp/pagina.json")
ritorno=$(python3 -c "import json,sys; p=json.load(open(sys.argv[1]))['passi']; print(next(i for i,x in enumerate(p,1) if 'restituito' in x))" "$tmp/pagina.json")
for n in 1 "$entrata" $((entrata + 1)) "$ritorno" "$totale"; do
    chromium_ --dump-dom "$pagina#passo-$n" > "$tmp/dom.html"
    python3 - "$tmp/dom.html" "$tmp/pagina.json" "$n" <<'FINE'
import json, sys
from html.parser import HTMLParser
dom, registro, n = open(sys.argv[1]).read(), json.load(open(sys.argv[2]))["passi"], int(sys.argv[3])
p = registro[n - 1]

class Passo(HTMLParser):
    """Che cosa mostra la pagina: il passo visibile, la riga evidenziata, i valori."""
    def __init__(self):
        super().__init__()
        self.visibili, self.riga, self.valori, self.cella, self.sezione = [], None, {}, None, None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classi = (a.get("class") or "").split()
        if tag == "section" and "passo" in classi:
            self.sezione = a if "hidden" not in a else None
            if self.sezione is not None:
                self.visibili.append(a)
        if tag == "li" and "attuale" in classi:
            self.riga = a.get("data-riga")
        if tag == "tr" and self.sezione is not None and "data-variabile" in a:
            self.variabile = a["data-variabile"]
        if tag == "td" and self.sezione is not None and "valore" in classi:
            self.cella = self.variabile
    def handle_data(self, data):
        if self.cella:
            self.valori[self.cella] = data
            self.cella = None

v = Passo()
v.feed(dom)
atteso = {f"{f['funzione']}.{x['nome']}": (x["valore"] if x["valore"] is not None else "?")
          for f in p["frame"] for x in f["variabili"]}
errori = []
if len(v.visibili) != 1 or v.visibili[0].get("data-passo") != str(n) or "attuale" not in v.visibili[0].get("class", ""):
    errori.append(f"si vedono i passi {[x.get('data-passo') for x in v.visibili]}, non solo il {n}")
elif v.visibili[0].get("data-frame") != " ".join(f["funzione"] for f in p["frame"]):
    errori.append(f"frame {v.visibili[0].get('data-frame')}")
if v.riga != str(p["riga"]):
    errori.append(f"riga evidenziata {v.riga}, non {p['riga']}")
if v.valori != atteso:
    errori.append(f"valori {v.valori}, non {atteso}")
if errori:
    sys.exit(f"passo-passo: NO, Chromium al passo {n}: " + "; ".join(errori))
print(f"passo-passo: Chromium, passo {n}: riga {p['riga']}, {' e '.join(f['funzione'] for f in p['frame'])}, "
      + ", ".join(f"{k} {x}" for k, x in atteso.items()))
FINE
done

# A 380 pixel: ogni passo, uno dopo l'altro, dentro una cornice larga 380 (la pagina
# la misura lei stessa: scrollWidth non deve superare la larghezza).
cat > "$tmp/larghezza.html" <<FINE
<!DOCTYPE html>
<html><body style="margin:0">
<iframe id="f" src="$pagina#passo-1" style="width:380px;height:800px;border:0"></iframe>
<pre id="esito">in corso</pre>
<script>
var f = document.getElementById('f'), esito = [], k = 1;
function misura() {
  var d = f.contentDocument.documentElement;
  if (d.scrollWidth > d.clientWidth) esito.push('passo ' + k + ': ' + d.scrollWidth + ' > ' + d.clientWidth);
  if (k === $totale) { document.getElementById('esito').textContent = esito.length ? esito.join('\n') : 'nessuno'; return; }
  k += 1;
  f.contentWindow.location.hash = '#passo-' + k;
}
f.addEventListener('load', function () { f.contentWindow.addEventListener('hashchange', misura); misura(); });
</script>
</body></html>
FINE
chromium_ --allow-file-access-from-files --virtual-time-budget=20000 --window-size=400,900 --dump-dom \
    "file://$tmp/larghezza.html" > "$tmp/larghezza.dom"
esito=$(python3 -c 'import re, sys; m = re.search(r"<pre id=\"esito\">(.*?)</pre>", open(sys.argv[1]).read(), re.S); print(m.group(1) if m else "")' "$tmp/larghezza.dom")
[[ $esito == nessuno ]] || { echo "passo-passo: NO, a 380 pixel escono di lato: ${esito:-nessuna misura}" >&2; exit 1; }
echo "passo-passo: a 380 pixel nessuno dei $totale passi esce di lato"

mkdir -p build-passo-passo
for larghezza in 380 1280; do
    chromium_ --window-size="$larghezza,1400" --screenshot="build-passo-passo/passo-$entrata-$larghezza.png" \
        "$pagina#passo-$entrata"
done
echo "passo-passo: schermate in build-passo-passo/ (passo $entrata, 380 e 1280 pixel)"
