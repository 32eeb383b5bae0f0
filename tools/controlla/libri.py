#!/usr/bin/env python3
"""Controlla i fatti che il README, la guida per chi insegna e CONTRIBUTING.md scrivono
nella prosa, ognuno contro la sua fonte:
- i collegamenti: ogni file relativo esiste, e ogni #ancora (anche FILE.md#ancora) e'
  un titolo di quel file, con le regole di GitHub per le ancore;
- i messaggi del programma (ogni `quoziente: ...`, con il suo "(o `DIVISORE`)") sono
  quelli che il programma scrive davvero, compilato con la riga del README; uno che
  finisce con ": " e' l'inizio di un messaggio, e una causa che qui non si vede
  (Broken pipe) e' un testo del sistema;
- gli esiti citati ("`3` diviso `40` stampa `0.08`", "`10 3x` stampa 3.33") sono
  quelli del programma con quell'input, un "divisore nullo" fa ripetere la domanda,
  una riga "nessun messaggio, stato N" di una tabella ha comandi e input che
  finiscono proprio cosi', e le write contate con 10^6 divisori nulli sono quelle
  che strace conta (su due corse corte, una write per divisore in piu');
- ogni espansione decimale lunga (3,3333332538604736328125, 0,07500000298…) e' quella
  esatta del float o del double (il tipo nominato prima) piu' vicino al numero
  nominato prima (10/3, 0,075), intera o tagliata con "…", e sta sotto o sopra
  come dice il testo;
- le risposte di una corsa (10, poi 0, poi 3) e quelle scritte in "Una sessione"
  sono quelle del registro, lezione/corsa.json;
- i numeri del progetto: la versione di CMake (CMakeLists.txt, CMakePresets.json), i
  test alla volta dei preset, i casi per seme di test/casuale.cpp, le opzioni di
  valgrind, i limiti di un'esecuzione dei test (test/esecuzione.cpp), i limiti di un
  caso (esercizi/comune/verifica.h) e di una consegna (correggi/correggi.cpp), gli
  standard di standard.sh,
  le versioni dei compilatori di sbagli.sh, le misure di figure.py e passo-passo.py,
  le versioni di Code::Blocks e Geany (i pacchetti installati, intere dove la frase
  le dice provate);
- i pacchetti: quelli dell'avvio rapido del README sono fra quelli di CONTRIBUTING e
  danno i programmi che l'avvio rapido avvia, un pacchetto nominato nella prosa e'
  fra quelli, e ogni programma che gli strumenti avviano (anche per mezzo di una
  variabile, come "$cxx" o "${tidy[@]}") viene da un pacchetto della lista (o da
  cio' da cui dipende, o da uno che Debian ha sempre).
Il controllo vero viene prima delle prove: un fatto gia' sbagliato si dice con il
suo nome.

Uso: tools/controlla/libri.py [--prova]   (da qualunque cartella; pacchetti g++,
     strace, codeblocks, geany)
     --prova: poi, copie dei libri sbagliate apposta che deve rifiutare.
"""
import fcntl
import json
import os
import re
import shlex
import subprocess
import struct
import sys
import tempfile
from decimal import Decimal
from fractions import Fraction

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import corsa_gdb as corsa  # noqa: E402
import prove  # noqa: E402

RADICE = corsa.RADICE
BLOCCO = os.path.join(QUI, "..", "comune", "blocco.sh")
LIBRI = ("README.md", "GUIDA-INSEGNANTI.md", "CONTRIBUTING.md")
CODICE = re.compile(r"(`+)(.+?)\1", re.S)
RECINTO = re.compile(r"^ {0,3}```")


# --- Il Markdown, come lo legge GitHub -------------------------------------------------

def senza_blocchi(testo):
    """Il testo con le righe dei blocchi di codice vuote: restano prosa e titoli."""
    out, dentro = [], False
    for riga in testo.split("\n"):
        if RECINTO.match(riga):
            dentro = not dentro
            out.append("")
        else:
            out.append("" if dentro else riga)
    return "\n".join(out)


def paragrafi(testo):
    """I paragrafi della prosa, ognuno su una riga: un a capo vale uno spazio."""
    return [re.sub(r"\s*\n\s*", " ", p.strip()) for p in re.split(r"\n\s*\n", senza_blocchi(testo)) if p.strip()]


def frasi(paragrafo):
    return re.split(r"(?<=[.;:])\s+(?=[A-Z*`(])", paragrafo)


def titoli(testo):
    return [m.group(1) for m in re.finditer(r"^#{1,6} +(.*?) *#*$", senza_blocchi(testo), re.M)]


def ancora(titolo):
    """L'ancora che GitHub da' a un titolo: il testo che si vede, in minuscolo, senza
    punteggiatura, con un trattino per ogni spazio."""
    t = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", titolo)
    t = t.replace("`", "").replace("*", "")
    t = re.sub(r"[^\w\- ]", "", t.lower())
    return t.replace(" ", "-")


def ancore(testo):
    viste, out = {}, set()
    for t in titoli(testo):
        a = ancora(t)
        n = viste.get(a, 0)
        viste[a] = n + 1
        out.add(a if n == 0 else f"{a}-{n}")
    return out


def errori_dei_collegamenti(testi):
    errori = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            # Il codice fra backtick non ha collegamenti.
            p = CODICE.sub(lambda m: m.group(0) if "](" not in m.group(2) else "", p)
            for m in re.finditer(r"!?\[((?:[^\]\[]|`[^`]*`)*)\]\(([^)\s]+)(?: \"[^\"]*\")?\)", p):
                meta = m.group(2)
                if re.match(r"[a-z]+:", meta):
                    continue
                file, _, anc = meta.partition("#")
                bersaglio = os.path.normpath(os.path.join(os.path.dirname(nome), file)) if file else nome
                if file and not os.path.exists(os.path.join(RADICE, bersaglio)):
                    errori.append(f"{nome}: il collegamento [{m.group(1)}]({meta}) porta a {file}, che non c'e'")
                elif anc:
                    if bersaglio in testi:
                        destinazione = testi[bersaglio]
                    elif bersaglio.endswith(".md"):
                        with open(os.path.join(RADICE, bersaglio), encoding="utf-8") as f:
                            destinazione = f.read()
                    else:
                        continue
                    if anc not in ancore(destinazione):
                        errori.append(f"{nome}: il collegamento [{m.group(1)}]({meta}): in {bersaglio} nessun "
                                      f"titolo ha l'ancora #{anc}")
    return errori


# --- Il programma, compilato con la riga del README ------------------------------------

def blocco(*argomenti, testo=None):
    """blocco.sh, su un libro o su un testo (una copia guastata)."""
    if testo is not None:
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".md") as f:
            f.write(testo)
            f.flush()
            return blocco(*argomenti, f.name)
    esito = subprocess.run([BLOCCO, *argomenti], capture_output=True, text=True, cwd=RADICE)
    if esito.returncode != 0:
        raise Errore(esito.stderr.strip())
    return esito.stdout


class Errore(Exception):
    pass


def compila(tmp):
    riga = blocco("Con una riga di comando", "sh", "1", os.path.join(RADICE, "README.md")).split("\n")[0]
    compila_solo = riga.split(" && ")[0]
    cartella = os.path.join(tmp, "programma")
    os.makedirs(cartella, exist_ok=True)
    with open(os.path.join(RADICE, "main.cpp"), encoding="utf-8") as f, \
            open(os.path.join(cartella, "main.cpp"), "w", encoding="utf-8") as g:
        g.write(f.read())
    esito = subprocess.run(["bash", "-c", compila_solo], cwd=cartella, capture_output=True, text=True)
    if esito.returncode != 0:
        raise SystemExit(f"libri: {compila_solo}:\n{esito.stderr}")
    return os.path.join(cartella, "quoziente")


def avvia(programma, ingresso="", stdin=None, stdout=subprocess.PIPE):
    esito = subprocess.run([programma], input=None if stdin is not None else ingresso.encode(), stdin=stdin,
                           stdout=stdout, stderr=subprocess.PIPE, timeout=10)
    uscita = esito.stdout.decode() if esito.stdout is not None else ""
    return uscita, esito.stderr.decode()


def pipe_vuota_a_meta(testo):
    """Una pipe non bloccante che, letto il testo, resta vuota: la lettura fallisce (EAGAIN)."""
    r, w = os.pipe()
    os.write(w, testo.encode())
    fcntl.fcntl(r, fcntl.F_SETFL, fcntl.fcntl(r, fcntl.F_GETFL) | os.O_NONBLOCK)
    return r, w


def messaggi_del_programma(programma, tmp):
    """Le righe di errore che il programma scrive davvero, con gli input che le danno."""
    messaggi = set()
    for ingresso in ("", "10\n", "dieci\n", "10\ndieci\n", "3,5\n", "10\n3,5\n"):
        messaggi.add(avvia(programma, ingresso)[1])
    cartella = os.open(tmp, os.O_RDONLY)
    messaggi.add(avvia(programma, stdin=cartella)[1])
    os.close(cartella)
    # Dentro un numero troppo grande per un float la conversione copre la causa.
    r, w = pipe_vuota_a_meta("1e39")
    messaggi.add(avvia(programma, stdin=r)[1])
    os.close(r)
    os.close(w)
    with open("/dev/full", "wb") as pieno:
        messaggi.add(avvia(programma, "10 3\n", stdout=pieno)[1])
    return {m.rstrip("\n") for m in messaggi if m}


CAUSE = {os.strerror(n) for n in range(1, 134)} | {"causa non indicata dal sistema"}


def causa(messaggio):
    m = re.match(r"quoziente: errore di (?:lettura|scrittura): (.*)$", messaggio)
    return m.group(1) if m else None


def errori_dei_messaggi(testi, messaggi):
    errori = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for m in re.finditer(r"`((?:quoziente: )?errore di (?:lettura|scrittura): [^`]+|quoziente: [^`]*)`"
                                 r"(?: \(o `([A-Z]+)`\))?", p):
                citato, altro = m.group(1), m.group(2)
                if not citato.startswith("quoziente: "):
                    citato = "quoziente: " + citato
                varianti = [citato]
                if altro:
                    parola = re.search(r"\b[A-Z]{2,}\b", citato)
                    if not parola:
                        errori.append(f"{nome}: il messaggio `{citato}` (o `{altro}`) non ha una parola da cambiare")
                        continue
                    varianti.append(citato.replace(parola.group(0), altro))
                if citato.endswith(": ") and causa(citato) == "":
                    # La riga di una tabella con l'inizio di un messaggio d'errore: le cause
                    # fra parentesi (`No space left on device`) sono testi del sistema.
                    riga = next((r for r in testo.split("\n") if r.startswith("|") and m.group(0) in r), "")
                    for c in re.findall(r"\(`([A-Z][a-z/]+(?: [a-z/]+)+)`\)", riga):
                        if c not in CAUSE:
                            errori.append(f"{nome}: la causa \"{c}\" di \"{citato}\" non e' un testo del sistema")
                for v in varianti:
                    inizio = v.endswith(": ")
                    c = causa(v)
                    if not inizio and v not in messaggi and c is not None:
                        # Una causa che qui non si vede (Broken pipe, Invalid argument su Windows)
                        # e' un testo del sistema dopo l'inizio di un messaggio vero.
                        if c not in CAUSE:
                            errori.append(f"{nome}: nel messaggio \"{v}\" la causa \"{c}\" non e' un testo del sistema")
                            continue
                        v, inizio = v[:len(v) - len(c)], True
                    if not any(x.startswith(v) if inizio else x == v for x in messaggi):
                        errori.append(f"{nome}: il programma non scrive il messaggio \"{v}\""
                                      f"{' (come inizio)' if inizio else ''}")
    return errori


def esiti_citati(testi):
    """(libro, input, stampa, frase) per ogni "`A` diviso `B` stampa `R`" e "`INPUT` stampa R"."""
    out = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for m in re.finditer(r"`([^`]+)` diviso `([^`]+)` stampa `([^`]+)`", p):
                out.append((nome, f"{m.group(1)}\n{m.group(2)}\n", m.group(3), m.group(0)))
            for m in re.finditer(r"(?<!diviso )`([^`]+)` stampa `?(-?[0-9][0-9.]*[0-9])`?", p):
                out.append((nome, m.group(1) + "\n", m.group(2), m.group(0)))
    return out


def errori_degli_esiti(testi, programma):
    errori = []
    for nome, ingresso, atteso, frase in esiti_citati(testi):
        uscita, _ = avvia(programma, ingresso)
        stampati = re.findall(r"e': (\S+)$", uscita, re.M)
        if stampati != [atteso, atteso]:
            errori.append(f"{nome}: \"{frase}\", ma con l'input {ingresso!r} il programma stampa "
                          f"{' e '.join(stampati) or 'altro'}:\n{uscita}")
    return errori


def errori_dei_divisori_nulli(testi, programma):
    """"`-0` e' un divisore nullo, e cosi' `1e-50`": con quel divisore il programma chiede
    di nuovo il divisore."""
    errori = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for m in re.finditer(r"`([^`]+)` è un divisore nullo(?:, e così `([^`]+)`)?", p):
                for nullo in filter(None, m.groups()):
                    uscita, _ = avvia(programma, f"1\n{nullo}\n2\n")
                    if uscita.count("Inserisci il DIVISORE") != 2 or "e': 0.50" not in uscita:
                        errori.append(f"{nome}: `{nullo}` non e' un divisore nullo: con 1, {nullo}, 2 il programma "
                                      f"scrive\n{uscita}")
    return errori


def errori_degli_stati(testi, programma):
    """Le righe "nessun messaggio, stato N" delle tabelle: ogni comando con quoziente in
    una pipe, e ogni input che "stampa", finiscono con lo stato N e senza messaggi."""
    errori = []
    for nome, testo in testi.items():
        for riga in re.findall(r"^\| nessun messaggio, stato (\d+) \|(.*)$", senza_blocchi(testo), re.M):
            stato, resto = int(riga[0]), riga[1]
            prove_della_riga = []
            for c in re.findall(r"`([^`]*\bquoziente\b[^`]*)`", resto):
                pezzi = [x.strip() for x in c.replace("\\|", "|").split("|")]
                i = next(k for k, x in enumerate(pezzi) if x == "quoziente")
                pezzi[i] = shlex.quote(programma)
                prove_della_riga.append((c, ["bash", "-c", " | ".join(pezzi) + f"; exit ${{PIPESTATUS[{i}]}}"], ""))
            for c in re.findall(r"`([^`]+)` stampa", resto):
                prove_della_riga.append((c, [programma], c + "\n"))
            if not prove_della_riga:
                errori.append(f"{nome}: la riga \"nessun messaggio, stato {stato}\" non ha un comando o un input da provare")
            for citato, comando, ingresso in prove_della_riga:
                esito = subprocess.run(comando, input=ingresso.encode(), capture_output=True, timeout=10)
                if esito.returncode != stato or esito.stderr:
                    errori.append(f"{nome}: con `{citato}` il programma finisce con lo stato {esito.returncode}"
                                  f"{' e il messaggio ' + esito.stderr.decode().strip() if esito.stderr else ''}, "
                                  f"non con lo stato {stato} senza messaggi")
    return errori


def scritture(programma, zeri, tmp):
    """Le write del programma (contate da strace) con le risposte della corsa, il divisore
    nullo ripetuto zeri volte."""
    conta = os.path.join(tmp, "write")
    dividendo, nullo, divisore = corsa.RISPOSTE
    ingresso = dividendo + "\n" + (nullo + "\n") * zeri + divisore + "\n"
    # Il riassunto di strace -c ha i decimali della lingua del sistema: in italiano con la virgola.
    subprocess.run(["strace", "-c", "-e", "trace=write", "-o", conta, programma], input=ingresso.encode(),
                   capture_output=True, timeout=60, check=True, env=dict(os.environ, LC_ALL="C"))
    with open(conta, encoding="utf-8") as f:
        return int(re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$", f.read(), re.M).group(1))


def errori_delle_scritture(testi, programma, tmp):
    """"Con 10^6 divisori nulli il programma fa 1000003 `write` (un prompt del dividendo,
    1000001 del divisore, ...)": le write crescono di una per divisore, e si contano su
    due corse piccole invece che su quella lunga."""
    errori, visti = [], 0
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for m in re.finditer(r"Con 10\^(\d+) divisori nulli il programma fa (\d+) `write` \(un prompt del "
                                 r"dividendo, (\d+) del divisore", p):
                visti += 1
                n, totale, divisore = 10 ** int(m.group(1)), int(m.group(2)), int(m.group(3))
                w1, w2 = scritture(programma, 100, tmp), scritture(programma, 200, tmp)
                atteso = w1 + (w2 - w1) // 100 * (n - 100)
                if (w2 - w1) != 100 or totale != atteso or divisore != n + 1:
                    errori.append(f"{nome}: con 10^{m.group(1)} divisori nulli il programma fa {atteso} write "
                                  f"({w1} con 100, {w2} con 200), con {n + 1} prompt del divisore: il testo dice "
                                  f"{totale} e {divisore}")
    if not visti:
        errori.append("i libri non dicono piu' quante write fa il programma (\"Con 10^N divisori nulli il programma "
                      "fa M `write` (un prompt del dividendo, K del divisore ...\")")
    return errori


# --- I decimali ------------------------------------------------------------------------

def piu_vicino(v, tipo):
    """Il float (o double) piu' vicino al razionale v, pari nei pareggi."""
    d = float(v)
    if tipo == "double":
        candidati = [d, _accanto(d, -1, "d"), _accanto(d, 1, "d")]
    else:
        f = struct.unpack("f", struct.pack("f", d))[0]
        candidati = [f, _accanto(f, -1, "f"), _accanto(f, 1, "f")]
    return min(candidati, key=lambda c: (abs(Fraction(c) - v), _dispari(c, tipo)))


def _accanto(x, verso, formato):
    intero = "I" if formato == "f" else "Q"
    bit = struct.unpack(intero, struct.pack(formato, x))[0]
    bit += verso if x >= 0 else -verso
    return struct.unpack(formato, struct.pack(intero, bit))[0]


def _dispari(x, tipo):
    formato, intero = ("f", "I") if tipo == "float" else ("d", "Q")
    return struct.unpack(intero, struct.pack(formato, x))[0] & 1


def espansione(x):
    """Le cifre esatte di un float binario, con la virgola."""
    s = format(Decimal(x), "f")
    return s.replace(".", ",")


LUNGO = re.compile(r"(?<![\d,])(\d+,\d{6,})(…)?")
BREVE = re.compile(r"(?<![\d,./])(\d+)(?:/(\d+)|,(\d{1,5}))(?![\d/]|,\d)")


def errori_dei_decimali(testi):
    errori = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            fuori = CODICE.sub(lambda m: " " * len(m.group(0)) if not m.group(2) in ("float", "double") else m.group(0), p)
            for m in LUNGO.finditer(fuori):
                prima = fuori[:m.start()]
                tipi = list(re.finditer(r"`(float|double)`", prima))
                brevi = list(BREVE.finditer(prima))
                if not tipi or not brevi:
                    errori.append(f"{nome}: prima di {m.group(0)} il testo non dice di quale numero e tipo e' "
                                  "l'espansione (`float` o `double`, e un numero come 10/3 o 0,075)")
                    continue
                tipo, b = tipi[-1].group(1), brevi[-1]
                v = Fraction(int(b.group(1)), int(b.group(2))) if b.group(2) else Fraction(f"{b.group(1)}.{b.group(3)}")
                x = piu_vicino(v, tipo)
                esatta, scritta = espansione(x), m.group(1)
                giusta = esatta.startswith(scritta) and esatta != scritta if m.group(2) else esatta == scritta
                if not giusta:
                    errori.append(f"{nome}: {m.group(0)} non e' il {tipo} piu' vicino a {b.group(0)}, che vale "
                                  f"esattamente {esatta}")
                verso = fuori[tipi[-1].end():m.start()]
                for parola, giusto in (("sotto", x < v), ("sopra", x > v)):
                    if re.search(rf"\b{parola}\b", verso) and not giusto:
                        errori.append(f"{nome}: il {tipo} piu' vicino a {b.group(0)} ({esatta}) non sta {parola}")
    return errori


# --- Le risposte della corsa -----------------------------------------------------------

TERNA = re.compile(r"\b(\d+), (?:poi )?(\d+),? (?:poi |e )?(\d+)\b")


def errori_delle_risposte(testi, registro):
    errori = []
    risposte = registro["risposte"]
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for f in frasi(p):
                # "i descrittori 0, 1 e 2" non sono risposte.
                if not re.search(r"rispo|dialog|corsa|esecuzion|session|F9", f) or "descrittor" in f:
                    continue
                for m in TERNA.finditer(f):
                    if list(m.groups()) != risposte:
                        intorno = f[max(0, m.start() - 50):m.end() + 10]
                        errori.append(f"{nome}: le risposte \"{m.group(0)}\" (\"…{intorno}…\"): quelle del "
                                      "registro sono " + ", ".join(risposte))
    try:
        sessione = blocco("Una sessione", "text", "1", testo=testi["README.md"])
    except Errore as e:
        return errori + [f"README.md: {e}"]
    scritte = re.findall(r"^Inserisci il [^:]*: (\S+)$", sessione, re.M)
    if scritte != risposte:
        errori.append(f"README.md: in \"Una sessione\" le risposte sono {', '.join(scritte) or 'nessuna'}, "
                      f"quelle del registro {', '.join(risposte)}")
    return errori



# --- I pacchetti -----------------------------------------------------------------------

def errori_dei_pacchetti(testi, chiamati):
    errori = []
    try:
        riga = blocco("Che cosa serve", "sh", "1", testo=testi["CONTRIBUTING.md"]).replace("\\\n", " ").split()
    except Errore as e:
        return [f"CONTRIBUTING.md: {e}"]
    if " ".join(riga[:3]) != "sudo apt-get install":
        return ["CONTRIBUTING.md: il blocco di \"Che cosa serve\" non e' una riga sudo apt-get install"]
    lista = riga[3:]
    # Un pacchetto che la prosa nomina ("(pacchetto `gdb`)", `libgtest-dev`) e' nella lista.
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for m in re.finditer(r"\(pacchetto `([^`]+)`\)|`(lib[\w.+-]+-dev)`", p):
                pacchetto = m.group(1) or m.group(2)
                if pacchetto not in lista:
                    errori.append(f"{nome}: nomina il pacchetto {pacchetto}, che non e' fra quelli di \"Che cosa serve\"")
    programmi, (dipende, sempre), avvio = chiamati
    per_l_avvio = []
    for p in paragrafi(testi["README.md"]):
        for m in re.finditer(r"`sudo apt-get install ([^`]*)`", p):
            per_l_avvio += m.group(1).split()
            for pacchetto in m.group(1).split():
                if pacchetto not in lista:
                    errori.append(f"README.md: fa installare {pacchetto}, che non e' fra i pacchetti di CONTRIBUTING.md")
    if not per_l_avvio:
        errori.append("README.md: non dice piu' quali pacchetti installare per l'avvio rapido (`sudo apt-get install ...`)")
    for programma, pacchetto in sorted(avvio.items()):
        if pacchetto not in chiusura(per_l_avvio, dipende) | chiusura(sempre, dipende):
            errori.append(f"README.md: l'avvio rapido avvia {programma}, del pacchetto {pacchetto}, che la riga "
                          "sudo apt-get install del README non installa")
    installati = chiusura(lista, dipende) | chiusura(sempre, dipende)
    for programma, pacchetto in sorted(programmi.items()):
        if pacchetto not in installati:
            errori.append(f"CONTRIBUTING.md: gli strumenti avviano {programma}, del pacchetto {pacchetto}, che "
                          "non e' fra quelli da installare")
    return errori


INVOLUCRI = {"env", "timeout", "xvfb-run", "sudo", "exec", "command", "nice", "then", "do", "else", "if", "elif",
             "while", "until", "!", "time", "unshare"}


def comandi_della_shell(testo):
    """Le parole al posto di un comando in uno script: a inizio riga o dopo | && || ; $( ( {,
    oltre gli involucri (env, timeout, xvfb-run...), le loro opzioni e le assegnazioni; e
    i valori di una variabile che sta al posto di un comando ("$cxx", "${tidy[@]}"), da
    un'assegnazione (cxx=clang++, tidy=(clang-tidy ...)) o da un for (for c in g++ clang++).
    Le stringhe fra virgolette (messaggi, programmi di awk e sed, anche su piu' righe) e i
    commenti non contano."""
    out, in_apici = set(), False
    valori, come_comando = {}, set()
    for riga in testo.split("\n"):
        if in_apici:
            if "'" not in riga:
                continue
            riga, in_apici = riga.split("'", 1)[1], False
        if re.match(r"\s*#", riga):
            continue
        riga = re.sub(r"\"\$\{?(\w+)(?:\[@\])?\}?\"|\$\{?(\w+)(?:\[@\])?\}?",
                      lambda m: " VAR_" + (m.group(1) or m.group(2)) + " ", riga)
        riga = re.sub(r"'[^']*'|\"(?:[^\"\\]|\\.)*\"", " S ", riga)
        riga = re.sub(r"(^|\s)#.*", "", riga)
        if "'" in riga:  # un programma di awk che continua sulle righe seguenti
            riga, in_apici = riga.split("'", 1)[0], True
        for nome, valore in re.findall(r"(?:^|\s)(\w+)=\(?\s*([\w+.-]+)(?=[\s;)]|$)", riga):
            valori.setdefault(nome, set()).add(valore)
        for nome, parole in re.findall(r"\bfor (\w+) in ([^;]*);", riga):
            valori.setdefault(nome, set()).update(parole.split())
        for pezzo in re.split(r"\|\||&&|[|;({]|\$\(", riga):
            parole = pezzo.split()
            while parole and (parole[0] in INVOLUCRI or parole[0].startswith("-") or "=" in parole[0]
                              or parole[0].isdigit()):
                out.add(parole.pop(0))  # anche un involucro e' un programma (xvfb-run)
            if parole and parole[0].startswith("VAR_"):
                come_comando.add(parole[0][4:])
            elif parole:
                out.add(parole[0])
    for nome in come_comando:
        out |= valori.get(nome, set())
    return out


def comandi_di_python(testo):
    """Il primo elemento di una lista ("["gdb", "-q", ...]") e la prima parola di una
    costante che e' un comando (COMPILA = "g++ -g ...")."""
    return ({m.group(1) for m in re.finditer(r"\[\s*\"([\w+.-]+)\"\s*[,\]]", testo)}
            | {m.group(1) for m in re.finditer(r"^[A-Z_]+ = \"([\w+.-]+) ", testo, re.M)})


def programmi_chiamati():
    """I programmi che gli strumenti avviano, con il pacchetto da cui vengono."""
    nomi = set()
    for cartella, _, file in os.walk(os.path.join(RADICE, "tools")):
        for n in file:
            if not n.endswith((".py", ".sh")):
                continue  # i .pyc di __pycache__, le configurazioni
            with open(os.path.join(cartella, n), encoding="utf-8") as f:
                testo = f.read()
            if n.endswith(".py"):
                nomi |= comandi_di_python(testo)
            elif n.endswith(".sh"):
                nomi |= comandi_della_shell(testo)
    with open(os.path.join(RADICE, ".ci", "run"), encoding="utf-8") as f:
        nomi |= comandi_della_shell(f.read())
    with open(os.path.join(RADICE, "CMakePresets.json"), encoding="utf-8") as f:
        nomi |= {m.group(1) for m in re.finditer(r'"(?:CMAKE_CXX_COMPILER|QUOZIENTE_LAUNCHER)": "([^";]+)', f.read())}
    for n in os.listdir(os.path.join(RADICE, "cmake")):
        with open(os.path.join(RADICE, "cmake", n), encoding="utf-8") as f:
            nomi |= set(re.findall(r"^set\(CMAKE_CXX_COMPILER (\S+)\)", f.read(), re.M))
    return pacchetti_di(nomi)


def pacchetti_di(nomi):
    """Il pacchetto di ogni programma (nel PATH di sistema) dei nomi."""
    percorsi = {}
    for nome in nomi:
        for cartella in ("/usr/bin", "/bin", "/usr/sbin", "/sbin"):
            p = os.path.join(cartella, nome)
            if nome.startswith("/"):
                p = nome
            if os.path.isfile(p) and os.access(p, os.X_OK):
                percorsi[nome] = os.path.realpath(p)
                break
    esito = subprocess.run(["dpkg", "-S", *sorted(set(percorsi.values()))], capture_output=True, text=True)
    di = {}
    for riga in esito.stdout.splitlines():
        pacchetti, _, percorso = riga.partition(": ")
        di[percorso] = pacchetti.split(", ")[0].split(":")[0]
    return {nome: di[p] for nome, p in percorsi.items() if p in di}


def dipendenze():
    """Per ogni pacchetto installato, quelli da cui dipende (anche attraverso un pacchetto
    virtuale), e i pacchetti che Debian ha sempre (priorita' required o important)."""
    righe = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Priority}\t${Provides}\t${Depends}, ${Pre-Depends}\n"],
                           capture_output=True, text=True).stdout.splitlines()
    dipende, fornisce, sempre = {}, {}, set()
    for riga in righe:
        nome, priorita, forniti, dip = (riga.split("\t") + ["", "", ""])[:4]
        if priorita in ("required", "important"):
            sempre.add(nome)
        for v in re.findall(r"([\w+.-]+)", re.sub(r"\([^)]*\)|:any", "", forniti)):
            fornisce.setdefault(v, set()).add(nome)
        dipende[nome] = set(re.findall(r"(?:^|[,|]\s*)([\w+.-]+)", re.sub(r"\([^)]*\)|:any", "", dip)))
    return {n: {x for d in ds for x in ({d} | fornisce.get(d, set()))} for n, ds in dipende.items()}, sempre


def chiusura(pacchetti, dipende):
    visti, da_fare = set(), list(pacchetti)
    while da_fare:
        p = da_fare.pop()
        if p not in visti:
            visti.add(p)
            da_fare += dipende.get(p, ())
    return visti


# --- I numeri del progetto ------------------------------------------------------------

NUMERI = {"uno": 1, "due": 2, "tre": 3, "quattro": 4, "cinque": 5, "sei": 6, "sette": 7, "otto": 8, "nove": 9,
          "dieci": 10, "dodici": 12, "sedici": 16}


def fonti_del_progetto():
    """I numeri che i libri dicono del progetto, presi dai file che li decidono."""
    def leggi(*percorso):
        with open(os.path.join(RADICE, *percorso), encoding="utf-8") as f:
            return f.read()

    def cerca(forma, *percorso):
        m = re.search(forma, leggi(*percorso), re.M | re.S)
        if not m:
            raise Errore(f"in {os.path.join(*percorso)} non trovo {forma}, da cui i libri prendono un numero")
        return m.groups() if len(m.groups()) > 1 else m.group(1)

    preset = json.loads(leggi("CMakePresets.json"))
    minimo = preset["cmakeMinimumRequired"]
    lanciatori = " ".join(p["cacheVariables"].get("QUOZIENTE_LAUNCHER", "").replace(";", " ")
                          for p in preset["configurePresets"] if "cacheVariables" in p)
    return {
        "cmake": cerca(r"cmake_minimum_required\(VERSION (\d+\.\d+)", "CMakeLists.txt"),
        "cmake dei preset": f"{minimo['major']}.{minimo['minor']}",
        "test alla volta": {str(t["execution"]["jobs"]) for t in preset["testPresets"] if "jobs" in t.get("execution", {})},
        # I limiti di un caso, che mette la verifica (confinata), e della verifica di una
        # consegna, che mette correggi (MiB, processi), e il tempo della compilazione del
        # file dello studente, nella verifica.
        "limiti di un caso": cerca(r"^const unsigned long MEMORIA_CASO = (\d+)UL << 20;$.*?"
                                   r"^const unsigned PROCESSI_CASO = (\d+);$", "esercizi", "comune", "verifica.h"),
        "limiti di una consegna": cerca(r"^const std::uintmax_t memoria_consegna = (\d+)ULL << 20;$.*?"
                                        r"^const unsigned processi_consegna = (\d+);$", "correggi", "correggi.cpp"),
        # Il disco di un caso e di una consegna (MiB).
        "disco di un caso": cerca(r"^const unsigned long DISCO_CASO = (\d+)UL << 20;$", "esercizi", "comune",
                                  "verifica.h"),
        "disco di una consegna": cerca(r"^const std::uintmax_t disco_consegna = (\d+)ULL << 20;$", "correggi",
                                       "correggi.cpp"),
        "secondi di compilazione": cerca(r"^const int SECONDI_COMPILAZIONE = (\d+);$", "esercizi", "comune",
                                         "verifica.h"),
        "casi per seme": cerca(r"QUOZIENTE_CASI.*?: (\d+);", "test", "casuale.cpp"),
        # I limiti di ogni esecuzione dei test: il tempo da solo (ms), le volte sotto un
        # lanciatore e con un altro comando davanti, e l'output (MiB).
        "limiti dei test": cerca(r"da_solo\((\d+)\);\s*return da_solo \* \(lanciatore\(\) == Lanciatore::Nessuno \? 1 : "
                                 r"(\d+)\) \*\s*\(parole\.front\(\) == comando\.front\(\) \? 1 : (\d+)\)",
                                 "test", "esecuzione.cpp")
        + (cerca(r"troppo_output = (\d+) << 20;", "test", "esecuzione.cpp"),),
        "lanciatori": lanciatori.split(),
        # Gli standard con cui standard.sh compila main.cpp, e i compilatori di cui sbagli.sh cita i messaggi.
        "standard": cerca(r"^standard=\(([^)]*)\)", "tools", "controlla", "standard.sh").split(),
        "compilatori": dict(re.findall(r'"(g\+\+|clang\+\+) (\d+)"', leggi("tools", "controlla", "sbagli.sh"))),
        # Le misure che controllano le figure e la pagina passo passo.
        "figure": cerca(r"^PUNTI_MINIMI, PIXEL_MINIMI, MARGINE_MM = ([\d.]+), (\d+), (\d+)$", "tools", "controlla",
                        "figure.py"),
        "proiettore": cerca(r"^PROIETTORE, PIXEL_PROIETTORE = \((\d+), (\d+)\), (\d+)$", "tools", "controlla",
                            "figure.py"),
        "finestre": re.findall(r"\((\d+), (\d+)\)", cerca(r"^MISURE = (.*?)$", "tools", "controlla", "passo-passo.py")),
        # Gli IDE con cui si provano il progetto e le schermate: i pacchetti installati.
        "ide": {nome: subprocess.run(["dpkg-query", "-W", "-f", "${Version}", pacchetto], capture_output=True,
                                     text=True).stdout
                for nome, pacchetto in (("Code::Blocks", "codeblocks"), ("Geany", "geany"))},
    }


# I nomi provvisori degli standard, prima che siano usciti.
PROVVISORI = {"0x": "11", "1y": "14", "1z": "17", "2a": "20", "2b": "23", "2c": "26"}


def nome_dello_standard(opzione):
    n = opzione.removeprefix("c++").removeprefix("gnu++")
    return "C++" + PROVVISORI.get(n, n)


# Una frase che dice provato (non "non provato", "non e' ancora provato").
PROVATO = re.compile(r"(?<!non )(?<!non è )(?<!non sono )(?<!ancora )\bprovat[oaie]\b")


def _ide(m, f, s):
    """La versione di un IDE e' quella del pacchetto installato; dove la frase la dice
    provata, intera come la scrive chi l'ha fatta (20.03+svn13046, senza la revisione di
    Debian dopo il trattino)."""
    versione = s["ide"][m.group(1)]
    intera = versione.split(":")[-1].rsplit("-", 1)[0]
    if PROVATO.search(f):
        return m.group(2) == intera, (f"la frase dice provato, e il pacchetto con cui si prova e' {m.group(1)} "
                                      f"{intera or '(nessuno)'}")
    return versione.startswith(m.group(2)), f"il pacchetto con cui si prova e' {m.group(1)} {versione or '(nessuno)'}"


def _limiti_dei_test(m, f, s):
    """I limiti di un'esecuzione dei test, in test/esecuzione.cpp: l'output, il tempo da
    solo, sotto un lanciatore, e con un altro comando davanti (le volte, e i secondi)."""
    ms, lanciatore, davanti, mib = (int(x) for x in s["limiti dei test"])
    attesi = (mib, Fraction(ms, 1000), Fraction(ms * lanciatore, 1000), davanti, Fraction(ms * davanti, 1000))
    scritti = (int(m.group(1)), int(m.group(2)), int(m.group(3)), int(NUMERI.get(m.group(4), m.group(4))),
               int(m.group(5)))
    return scritti == attesi, ("test/esecuzione.cpp ferma un'esecuzione a {} MiB di output, {} s da solo, {} "
                               "sotto un lanciatore, {} volte tanto con un altro comando davanti ({} s)".format(*attesi))


def _limiti_di_correggi(m, f, s):
    """La memoria e i processi di un caso (in MB, in verifica.h) o di una consegna (in GB, in correggi.cpp)."""
    caso_mib, caso_processi = (int(x) for x in s["limiti di un caso"])
    consegna_mib, consegna_processi = (int(x) for x in s["limiti di una consegna"])
    attesi = (caso_mib, caso_processi) if m.group(2) == "MB" else (consegna_mib // 1024, consegna_processi)
    return (int(m.group(1)), int(m.group(3))) == attesi, (
        f"esercizi/comune/verifica.h da' a un caso {caso_mib} MB e {caso_processi} processi, "
        f"correggi/correggi.cpp a una consegna {consegna_mib // 1024} GB e {consegna_processi} processi")


# Ogni numero del progetto che i libri scrivono: la sua forma nel testo, e una funzione
# che dal testo trovato (m), dalla frase (f) e dalle fonti (s) dice se e' giusto e
# che cosa dice la fonte.
CONFRONTI = (
    (r"CMake (\d+\.\d+) o successivo", lambda m, f, s: (
        m.group(1) == s["cmake dei preset" if "preset" in f.lower() else "cmake"],
        f"CMakeLists.txt chiede CMake {s['cmake']}, CMakePresets.json {s['cmake dei preset']}")),
    (r"esegue (\w+) test alla volta", lambda m, f, s: (
        str(NUMERI.get(m.group(1), m.group(1))) in s["test alla volta"],
        "i preset di test ne eseguono " + ", ".join(sorted(s["test alla volta"])))),
    (r"limite di (\d+) MiB di output e di tempo: (\d+) secondi per il programma da solo.*?, (\d+) sotto un "
     r"lanciatore.*?, (\w+) volte tanto con un altro comando davanti \(`strace`: (\d+) secondi\)", _limiti_dei_test),
    (r"\b(\d+) (MB|GB) di memoria e (\d+) processi", _limiti_di_correggi),
    (r"\b(\d+) MB di file|oltre i (\d+) MB si ferma|compilatore non supera i (\d+) MB|in memoria\s+\((\d+) MB",
     lambda m, f, s: (
         (m.group(1) or m.group(2), m.group(3) or m.group(4)) in ((s["disco di un caso"], None),
                                                                 (None, s["disco di una consegna"])),
         "esercizi/comune/verifica.h da' alla cartella di un caso {} MB, correggi/correggi.cpp a un file del "
         "compilatore e alla tmpfs {} MB".format(s["disco di un caso"], s["disco di una consegna"]))),
    (r"compilazione del file ha (\d+) secondi|compilatore non ha finito in (\d+) s\b", lambda m, f, s: (
        (m.group(1) or m.group(2)) == s["secondi di compilazione"],
        f"in esercizi/comune/verifica.h SECONDI_COMPILAZIONE e' {s['secondi di compilazione']}")),
    (r"`QUOZIENTE_CASI`.*?\((\d+) di solito\)", lambda m, f, s: (
        m.group(1) == s["casi per seme"], f"test/casuale.cpp ne prova {s['casi per seme']}")),
    (r"\bda C\+\+(\d+) a C\+\+(\d+)\b", lambda m, f, s: (
        m.group(0) == "da {} a {}".format(*(nome_dello_standard(s["standard"][i]) for i in (0, -1))),
        "tools/controlla/standard.sh compila con " + " ".join(s["standard"]))),
    (r"\bGCC (\d+)(?:,| e)(?: di)? Clang (\d+)\b", lambda m, f, s: (
        m.groups() == (s["compilatori"].get("g++"), s["compilatori"].get("clang++")),
        "tools/controlla/sbagli.sh confronta i messaggi di GCC {} e Clang {}".format(
            s["compilatori"].get("g++"), s["compilatori"].get("clang++")))),
    (r"margini (?:sono )?di (\d+) mm", lambda m, f, s: (
        m.group(1) == s["figure"][2], f"tools/controlla/figure.py vuole margini di {s['figure'][2]} mm")),
    (r"sotto i (\d+) pixel a (\d+) × (\d+)", lambda m, f, s: (
        m.groups() == (s["proiettore"][2], *s["proiettore"][:2]),
        "tools/controlla/figure.py vuole sul proiettore almeno {2} pixel a {0} × {1}".format(*s["proiettore"]))),
    (r"sotto i (\d+) pixel(?! a \d)", lambda m, f, s: (
        m.group(1) == s["figure"][1], f"tools/controlla/figure.py vuole almeno {s['figure'][1]} pixel")),
    (r"sotto gli (\d+(?:,\d+)?) punti", lambda m, f, s: (
        m.group(1).replace(",", ".") == s["figure"][0], f"tools/controlla/figure.py vuole almeno {s['figure'][0]} punti")),
    (r"Chromium[^.]* a (\d+) × (\d+) e a (\d+) × (\d+)", lambda m, f, s: (
        [m.groups()[:2], m.groups()[2:]] == [tuple(x) for x in s["finestre"]],
        "tools/controlla/passo-passo.py apre la pagina a " + " e a ".join(" × ".join(x) for x in s["finestre"]))),
    # La 20.03 "per Windows" non e' un pacchetto di qui.
    (r"(Code::Blocks|Geany) (\d+\.\d+(?:\+svn\d+)?)\b(?! per Windows)", _ide),
    (r"`(--error-exitcode=\d+)`", lambda m, f, s: (
        m.group(1) in s["lanciatori"], "i lanciatori dei preset sono " + " ".join(s["lanciatori"]))),
)


def errori_del_progetto(testi, fonti):
    errori = []
    for nome, testo in testi.items():
        for p in paragrafi(testo):
            for f in frasi(p.replace("*", "")):
                for forma, confronta in CONFRONTI:
                    for m in re.finditer(forma, f):
                        giusto, fonte = confronta(m, f, fonti)
                        if not giusto:
                            errori.append(f"{nome}: \"{m.group(0)}\", ma {fonte}")
    return errori


# --- Tutto -----------------------------------------------------------------------------

def leggi_libri():
    testi = {}
    for nome in LIBRI:
        with open(os.path.join(RADICE, nome), encoding="utf-8") as f:
            testi[nome] = f.read()
    return testi


def controlla(testi, registro, programma, messaggi, chiamati, tmp):
    try:
        progetto = errori_del_progetto(testi, fonti_del_progetto())
    except Errore as e:
        progetto = [str(e)]
    return (errori_dei_collegamenti(testi) + progetto
            + errori_dei_messaggi(testi, messaggi) + errori_degli_esiti(testi, programma)
            + errori_degli_stati(testi, programma) + errori_dei_divisori_nulli(testi, programma)
            + errori_delle_scritture(testi, programma, tmp) + errori_dei_decimali(testi)
            + errori_delle_risposte(testi, registro) + errori_dei_pacchetti(testi, chiamati))


# Copie dei libri sbagliate apposta: il libro, il guasto (un'espressione regolare, che
# deve trovare qualcosa, e il testo nuovo) e le parole che l'errore deve contenere.
SBAGLIATI = {
    "un'ancora senza titolo": ("README.md", (r"\]\(#[\w-]+\)", "](#nessun-titolo)"), "l'ancora #nessun-titolo"),
    "un titolo rinominato": ("GUIDA-INSEGNANTI.md", (r"^## Vederlo nel debugger$", "## Vederlo in gdb"),
                             "nessun titolo ha l'ancora #vederlo-nel-debugger"),
    "un file che non c'e'": ("README.md", (r"\]\(lezione/([\w.-]+)\)", r"](lezione/nessun-\1)"), "che non c'e'"),
    "un messaggio cambiato": ("CONTRIBUTING.md", (re.escape("`quoziente: input terminato prima del"),
                                                  "`quoziente: input finito prima del"),
                              "non scrive il messaggio \"quoziente: input finito"),
    "l'alternativa di un messaggio cambiata": ("CONTRIBUTING.md", (r"\)` \(o `DIVISORE`\)", ")` (o `DIVIDENDI`)"),
                                               "il DIVIDENDI non e' un numero"),
    "l'inizio di un messaggio cambiato": ("CONTRIBUTING.md", (re.escape("`quoziente: errore di scrittura: `"),
                                                              "`quoziente: errore in scrittura: `"),
                                          "errore in scrittura: \" (come inizio)"),
    "una causa che il sistema non scrive": ("CONTRIBUTING.md", (r"`errore di scrittura: Broken pipe`",
                                                                "`errore di scrittura: Pipe broken`"),
                                            "la causa \"Pipe broken\" non e' un testo del sistema"),
    "una causa della tabella cambiata": ("CONTRIBUTING.md", (r"\(`No space left on device`\)", "(`No space left`)"),
                                         "la causa \"No space left\""),
    "un esito cambiato": ("GUIDA-INSEGNANTI.md", (r"(`3` diviso\s+`40` stampa\s+)`0\.08`", r"\1`0.07`"),
                          "\"`3` diviso `40` stampa `0.07`\", ma"),
    "l'esito di un input cambiato": ("CONTRIBUTING.md", (r"(`10 3x` stampa\s+)3\.33", r"\g<1>3.34"),
                                     "\"`10 3x` stampa 3.34\", ma"),
    "uno stato cambiato": ("CONTRIBUTING.md", (r"^\| nessun messaggio, stato 141 ", "| nessun messaggio, stato 143 "),
                           "non con lo stato 143 senza messaggi"),
    "un input che non finisce senza messaggi": ("CONTRIBUTING.md", (r"`10 3x` stampa", "`10 x3` stampa"),
                                                "con `10 x3` il programma finisce con lo stato 1"),
    "le write contate cambiate": ("CONTRIBUTING.md", (r"fa 1000003 `write`", "fa 1000002 `write`"),
                                  "il testo dice 1000002"),
    "un divisore nullo che non lo e'": ("GUIDA-INSEGNANTI.md", (r"e così `1e-50`", "e così `1e-30`"),
                                        "`1e-30` non e' un divisore nullo"),
    "un'espansione cambiata": ("README.md", (re.escape("3,3333332538604736328125"),
                                             "3,3333333333333332593184650249895639717578887939453125"),
                               "non e' il float piu' vicino a 10/3"),
    "un'espansione tagliata male": ("GUIDA-INSEGNANTI.md", (re.escape("0,07499999999999999722…"),
                                                            "0,07499999999999999723…"),
                                    "non e' il double piu' vicino a 0,075"),
    "sotto al posto di sopra": ("GUIDA-INSEGNANTI.md", (r"sotto(\s+\(0,22499999403…\))", r"sopra\1"), "non sta sopra"),
    "le risposte di una corsa cambiate": ("README.md", (r"\b10, poi 0, poi 3\b", "10, poi 0, poi 4"),
                                          "\"10, poi 0, poi 4\""),
    "una risposta della sessione cambiata": (
        "README.md", (r"(^## Una sessione\n(?:.*\n)*?Inserisci il DIVISORE \(non nullo\): )3$", r"\g<1>4"),
        "in \"Una sessione\" le risposte sono 10, 0, 4"),
    "la versione di CMake cambiata": ("CONTRIBUTING.md", (r"CMake 3\.21 o successivo", "CMake 3.20 o successivo"),
                                      "\"CMake 3.20 o successivo\", ma CMakeLists.txt"),
    "i test alla volta cambiati": ("CONTRIBUTING.md", (r"esegue otto\s+test alla volta", "esegue sei test alla volta"),
                                   "\"esegue sei test alla volta\""),
    "il limite dei test sotto un lanciatore cambiato": ("CONTRIBUTING.md", (r"\b60 sotto un\s+lanciatore", "90 sotto un lanciatore"),
                                                        "test/esecuzione.cpp ferma un'esecuzione a 8 MiB"),
    "il disco di un caso di correggi cambiato": ("GUIDA-INSEGNANTI.md", (r"\b16 MB di file", "32 MB di file"),
                                                 "alla cartella di un caso 16 MB"),
    "i processi di un caso di correggi cambiati": ("GUIDA-INSEGNANTI.md", (r"512 MB di memoria e 16 processi",
                                                                            "512 MB di memoria e 32 processi"),
                                                    "\"512 MB di memoria e 32 processi\", ma esercizi/comune/verifica.h"),
    "la memoria di una consegna di correggi cambiata": ("GUIDA-INSEGNANTI.md", (r"2 GB di memoria e 64 processi",
                                                                                "4 GB di memoria e 64 processi"),
                                                        "\"4 GB di memoria e 64 processi\", ma"),
    "il tempo di compilazione cambiato": ("GUIDA-INSEGNANTI.md", (r"compilazione del file ha 20 secondi",
                                                                  "compilazione del file ha 30 secondi"),
                                          "SECONDI_COMPILAZIONE e' 20"),
    "i casi per seme cambiati": ("CONTRIBUTING.md", (r"\(500 di solito\)", "(600 di solito)"),
                                 "(600 di solito)\", ma test/casuale.cpp"),
    "lo stato di valgrind cambiato": ("CONTRIBUTING.md", (r"--error-exitcode=99", "--error-exitcode=98"),
                                      "`--error-exitcode=98`\", ma"),
    "un pacchetto che l'avvio rapido usa e non installa": (
        "README.md", (r"(`sudo apt-get install )cmake ", r"\1"), "l'avvio rapido avvia cmake, del pacchetto cmake"),
    "gli standard cambiati": ("README.md", (r"da C\+\+98 a C\+\+23", "da C++98 a C++26"),
                              "\"da C++98 a C++26\", ma tools/controlla/standard.sh"),
    "la versione di Clang cambiata": ("GUIDA-INSEGNANTI.md", (r"GCC 12 e di Clang 14", "GCC 12 e di Clang 15"),
                                      "\"GCC 12 e di Clang 15\", ma tools/controlla/sbagli.sh"),
    "i margini cambiati": ("README.md", (r"margini sono di 10 mm", "margini sono di 12 mm"),
                           "\"margini sono di 12 mm\", ma"),
    "le finestre di Chromium cambiate": ("CONTRIBUTING.md", (r"a 380 × 700", "a 360 × 700"), "apre la pagina a"),
    "Code::Blocks provato senza la sua build": ("README.md", (r"provato su Linux con Code::Blocks 20\.03\+svn13046",
                                                              "provato su Linux con Code::Blocks 20.03"),
                                               "\"Code::Blocks 20.03\", ma la frase dice provato"),
    "la versione di Geany cambiata": ("CONTRIBUTING.md", (r"Geany 1\.38", "Geany 1.40"), "\"Geany 1.40\", ma"),
    "un pacchetto nominato che la lista non ha": (
        "GUIDA-INSEGNANTI.md", (r"\(pacchetto\s+`gdb`\)", "(pacchetto `gdb-multiarch`)"), "nomina il pacchetto gdb-multiarch"),
    "un pacchetto tolto dalla lista": ("CONTRIBUTING.md", (r" jq ", " "), "del pacchetto jq"),
    # pyflakes3 si avvia solo come "${pyflakes[@]}", da pyflakes=(pyflakes3) in analisi.sh.
    "il pacchetto di un programma avviato da una variabile tolto dalla lista": (
        "CONTRIBUTING.md", (r" pyflakes3 ", " "), "avviano pyflakes3, del pacchetto pyflakes3"),
    "un pacchetto dell'avvio rapido che la lista non ha": (
        "README.md", (r"(`sudo apt-get install [^`]*)libgtest-dev", r"\1googletest"), "fa installare googletest"),
}


def prova(testi, registro, programma, messaggi, chiamati):
    esito = 0
    for caso, (nome, (vecchio, nuovo), perche) in SBAGLIATI.items():
        guasti = dict(testi)
        guasti[nome], n = re.subn(vecchio, nuovo, testi[nome], count=1,
                                  flags=re.M)
        if n == 0:
            print(f"libri: NO, prova \"{caso}\": il guasto non trova nulla in {nome}", file=sys.stderr)
            esito = 1
            continue
        errori = controlla(guasti, registro, programma, messaggi, chiamati, os.path.dirname(programma))
        esito |= prove.riferisci("libri", caso, errori, perche)
    return esito


if __name__ == "__main__":
    registro, testi, stato = corsa.leggi(), leggi_libri(), {}

    def prepara(tmp):
        if not stato:
            stato["programma"] = compila(tmp)
            stato["messaggi"] = messaggi_del_programma(stato["programma"], tmp)
            avvio = comandi_della_shell(blocco("Avvio rapido", "sh", "1", os.path.join(RADICE, "README.md")))
            stato["chiamati"] = programmi_chiamati(), dipendenze(), pacchetti_di(avvio)
        return stato["programma"], stato["messaggi"], stato["chiamati"]

    prove.esegui("libri", lambda tmp: prova(testi, registro, *prepara(tmp)),
                 lambda tmp: controlla(testi, registro, *prepara(tmp), tmp),
                 "collegamenti, messaggi, esiti, decimali, risposte, numeri del progetto e pacchetti dei libri "
                 "come le loro fonti")
