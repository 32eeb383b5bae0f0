#!/usr/bin/env python3
"""Controlla il registro della corsa (lezione/corsa.json) e cio' che il README ne cita:
- il registro e' quello di una corsa fatta ora in gdb: gli stessi passi, righe, frame,
  tipi, valori, schermo e la stessa sessione, riga per riga; gli indirizzi possono
  cambiare, ma quelli uguali nel registro devono essere uguali anche nella corsa;
- in ogni passo della procedura q e' &quoz; nella sessione print q e print &quoz
  danno lo stesso indirizzo, e la q della funzione ne ha un altro;
- la sessione di gdb, lezione/gdb.txt, e' quella del registro, byte per byte, e la
  guida per chi insegna la collega in "Vederlo nel debugger";
- ogni indirizzo che il README e la guida scrivono e' del registro;
- un indirizzo scritto accanto a una variabile (`quoz` sta all'indirizzo `0x...`) e'
  quello di quella variabile, nel registro, e cosi' un valore (`a=10`, e `a` 10 accanto
  al debugger); un numero con sei decimali o piu' (3.33333325) e' un valore del registro;
- la soluzione della tabella di traccia (nella guida) e' quella del registro, e
  l'esercizio (nel README) ha le stesse righe; una variabile che esiste, senza valore,
  e la cui dichiarazione non e' ancora stata eseguita ha due segni, "? (o –)".

Uso: tools/controlla/corsa.py [--prova]   (da qualunque cartella; pacchetti g++, gdb)
     --prova: poi, registri e README sbagliati apposta che deve rifiutare.
"""
import copy
import difflib
import os
import re
import subprocess
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(QUI, "..", "comune"))
import corsa_gdb as corsa  # noqa: E402
import prove  # noqa: E402

BLOCCO = os.path.join(QUI, "..", "comune", "blocco.sh")
README = os.path.join(corsa.RADICE, "README.md")
GUIDA = os.path.join(corsa.RADICE, "GUIDA-INSEGNANTI.md")
SESSIONE = "Vederlo nel debugger"
TRACCIA, ESERCIZI = "3. La tabella di traccia", "Esercizi"
INDIRIZZO_INTERO = re.compile(r"0x[0-9a-f]{10,}")


def differenze(a, b, nome_a, nome_b):
    righe = difflib.unified_diff(a.splitlines(True), b.splitlines(True), nome_a, nome_b, n=1)
    return "".join(list(righe)[:40])


def blocco(*argomenti, file=README):
    esito = subprocess.run([BLOCCO, *argomenti, file], capture_output=True, text=True)
    if esito.returncode != 0:
        raise SystemExit(esito.stderr.strip())
    return esito.stdout


def errori_del_registro(registro):
    errori = []
    for n, p in enumerate(registro["passi"], 1):
        v = corsa.per_nome(p)
        quoz = v["main"]["quoz"]["indirizzo"]
        if "QuozienteP" in v and v["QuozienteP"]["q"]["valore"] != quoz:
            errori.append(f"al passo {n} la q di QuozienteP non e' &quoz ({quoz})")
        if "QuozienteF" in v and v["QuozienteF"]["q"]["indirizzo"] == quoz:
            errori.append(f"al passo {n} la q di QuozienteF sta all'indirizzo di quoz")
    for routine in ("QuozienteP", "QuozienteF"):
        if not any(routine in corsa.per_nome(p) for p in registro["passi"]):
            errori.append(f"la corsa non entra mai in {routine}")
    stampa = dict(re.findall(r"^\(gdb\) print (\S+)\n\$\d+ = (?:\([^)]*\) )?(\S+)$", registro["sessione"], re.M))
    if not (stampa.get("q") and stampa.get("q") == stampa.get("&quoz")):
        errori.append(f"nella sessione print q da' {stampa.get('q')} e print &quoz {stampa.get('&quoz')}")
    if stampa.get("&q") in (None, stampa.get("&quoz")):
        errori.append(f"nella sessione la q della funzione sta a {stampa.get('&q')}, come quoz")
    return errori


def errori_della_corsa(registro, nuova):
    a, b = (corsa.senza_indirizzi(corsa.in_json(r)) for r in (registro, nuova))
    if a == b:
        return []
    return ["la corsa fatta ora non e' quella del registro (gli indirizzi sono @1, @2... nell'ordine in cui "
            "compaiono): rifai il registro con tools/genera/corsa.py, poi le figure e la pagina\n"
            + differenze(a, b, "registro", "corsa di ora")]


def errori_degli_indirizzi_nominati(registro, nome, testo):
    """Un indirizzo scritto dopo il nome di una variabile, nello stesso paragrafo, e'
    l'indirizzo di una variabile con quel nome."""
    di = {}
    for p in registro["passi"]:
        for f in p["frame"]:
            for v in f["variabili"]:
                di.setdefault(v["nome"], set()).add(v["indirizzo"])
    errori = []
    for paragrafo in re.split(r"\n\s*\n", testo):
        variabile = None
        for m in re.finditer(r"`(0x[0-9a-f]{10,})`|`&?(\w+)`", paragrafo):
            if m.group(2) in di:
                variabile = m.group(2)
            elif m.group(1) and variabile and m.group(1) not in di[variabile]:
                errori.append(f"{nome} scrive l'indirizzo {m.group(1)} accanto a `{variabile}`, che nel registro sta a "
                              + ", ".join(sorted(di[variabile])))
    return errori


def errori_dei_valori_nominati(registro, nome, testo):
    """I valori che il testo attribuisce a una variabile: "a=10" in un codice, "`a` 10"
    accanto al debugger, e ogni numero con sei decimali o piu' (3.33333325), che e' un
    valore che gdb ha mostrato."""
    di = {}
    for p in registro["passi"]:
        for f in p["frame"]:
            for v in f["variabili"]:
                if v["valore"] is not None:
                    di.setdefault(v["nome"], set()).add(v["valore"])
    tutti = set().union(*di.values()) | {p["restituito"] for p in registro["passi"] if "restituito" in p}
    errori = []
    # Un paragrafo, o una voce di un elenco: "`x` 1.5" di un esercizio non e' il debugger
    # della voce dopo.
    for paragrafo in re.split(r"\n\s*\n|\n(?= *(?:\d+\.|-) )", testo):
        paragrafo = re.sub(r"\s+", " ", paragrafo)
        for v in re.findall(r"(?<![\w.])\d+\.\d{6,}\b", paragrafo):
            if v not in tutti:
                errori.append(f"{nome} scrive {v}, che nessuna variabile ha nel registro")
        coppie = [m.groups() for c in re.findall(r"`([^`]*)`", paragrafo)
                  for m in re.finditer(r"\b(\w+)=(0x[0-9a-f]+…?|-?[\d.]+)", c)]
        if re.search(r"Watches|gdb|debugger|Call stack", paragrafo):
            coppie += re.findall(r"`(\w+)` (-?\d[\d.]*\d|\d)\b", paragrafo)
        for var, v in coppie:
            if var in di and not any(x == v or v.endswith("…") and x.startswith(v[:-1]) for x in di[var]):
                errori.append(f"{nome} scrive che `{var}` vale {v}; nel registro vale " + ", ".join(sorted(di[var])))
    return errori


def errori_del_readme(registro, readme, guida, sessione_gdb=corsa.SESSIONE_GDB):
    errori = []
    with open(sessione_gdb, encoding="utf-8") as f:
        sessione = f.read()
    attesa = corsa.blocco_guida(registro)
    if sessione != attesa:
        errori.append("la sessione di lezione/gdb.txt non e' quella del registro: rifalla con tools/genera/corsa.py\n"
                      + differenze(sessione, attesa, "lezione/gdb.txt", "registro"))
    collegamento = "(" + os.path.relpath(corsa.SESSIONE_GDB, corsa.RADICE) + ")"
    if collegamento not in blocco("--testo", SESSIONE, file=guida):
        errori.append(f"la guida, in \"{SESSIONE}\", non collega la sessione di gdb {collegamento}")
    # Un indirizzo intero ha almeno dieci cifre esadecimali; "0x7fffffff…" e' uno tagliato.
    noti, visti = corsa.indirizzi(registro), 0
    for nome, percorso in (("il README", readme), ("la guida", guida)):
        with open(percorso, encoding="utf-8") as f:
            testo = f.read().replace(sessione, "")
        trovati = set(INDIRIZZO_INTERO.findall(testo))
        visti += len(trovati)
        for a in sorted(trovati - noti):
            errori.append(f"{nome} scrive l'indirizzo {a}, che non e' del registro")
        errori += errori_degli_indirizzi_nominati(registro, nome, testo) + errori_dei_valori_nominati(registro, nome, testo)
    if not visti:
        errori.append("il README e la guida, fuori dalla sessione, non scrivono nessun indirizzo da controllare")
    intestazione, righe = corsa.righe_della_tabella(blocco("--testo", TRACCIA, file=guida))
    soluzione = righe
    if not soluzione:
        errori.append(f"in \"{TRACCIA}\" manca la tabella")
        return errori
    nomi = [c.strip("`") for c in intestazione[1:]]
    attesa = corsa.traccia(registro, nomi, soluzione)
    for r, a in zip(soluzione, attesa):
        if r != a:
            errori.append(f"tabella di traccia, riga {r[0]}: | {' | '.join(r[1:])} |, dal registro "
                          f"| {' | '.join(a[1:])} |")
    _, esercizio = corsa.righe_della_tabella(blocco("--testo", ESERCIZI, file=readme))
    if [r[0] for r in esercizio] != [r[0] for r in soluzione] or any(c for r in esercizio for c in r[1:]):
        errori.append(f"la tabella dell'esercizio in \"{ESERCIZI}\" non ha le righe vuote della soluzione")
    return errori


def sessione_cambiata(registro, cambia):
    """Un registro la cui sessione e' cambiata da cambia (che deve cambiarla)."""
    sbagliato = copy.deepcopy(registro)
    sbagliato["sessione"] = cambia(registro["sessione"])
    assert sbagliato["sessione"] != registro["sessione"]
    return sbagliato


def prova(registro, tmp):
    """Registri, README e guide sbagliati apposta: ognuno deve essere rifiutato con il
    suo messaggio. Righe, indirizzi e valori vengono dal registro e dai documenti."""
    esito = 0
    passi = registro["passi"]
    main = corsa.per_nome(passi[0])["main"]
    quoz, x, y = (main[n]["indirizzo"] for n in ("quoz", "x", "y"))
    # Il divisore che la procedura riceve e il quoziente finale, come li mostra gdb, e
    # un valore che non hanno.
    b = corsa.per_nome(next(p for p in passi if p["funzione"] == "QuozienteP"))["QuozienteP"]["b"]["valore"]
    altro_b = str(int(b) + 1)
    quoziente = corsa.per_nome(passi[-1])["main"]["quoz"]["valore"]
    altro_quoziente = quoziente[:-1] + ("6" if quoziente[-1] != "6" else "7")
    # Un indirizzo che il registro non ha: quello di quoz con una cifra cambiata.
    estraneo = quoz[:-1] + ("0" if quoz[-1] != "0" else "1")
    while estraneo in corsa.indirizzi(registro):
        estraneo = hex(int(estraneo, 16) + 16)

    def passi_cambiati(cambia):
        sbagliato = copy.deepcopy(registro)
        cambia(sbagliato["passi"])
        return sbagliato

    def primo(passi_, funzione):
        return corsa.per_nome(next(p for p in passi_ if funzione in corsa.per_nome(p)))[funzione]

    def senza_procedura(ps):
        ps[:] = [p for p in ps if "QuozienteP" not in corsa.per_nome(p)]

    sbagliati_registro = {
        "q che non e' &quoz": (passi_cambiati(lambda ps: primo(ps, "QuozienteP")["q"].update(valore=x)),
                               "la q di QuozienteP non e' &quoz"),
        "la q della funzione all'indirizzo di quoz": (
            passi_cambiati(lambda ps: primo(ps, "QuozienteF")["q"].update(indirizzo=quoz)),
            "la q di QuozienteF sta all'indirizzo di quoz"),
        "una corsa che non entra in QuozienteP": (passi_cambiati(senza_procedura), "non entra mai in QuozienteP"),
        "nella sessione print q diverso da print &quoz": (
            sessione_cambiata(registro, lambda t: re.sub(r"(print q\n\$\d+ = \(float \*\) )0x[0-9a-f]+",
                                                         rf"\g<1>{estraneo}", t, count=1)),
            "nella sessione print q da'"),
        "nella sessione la q della funzione dove sta quoz": (
            sessione_cambiata(registro, lambda t: re.sub(r"(print &q\n\$\d+ = \(float \*\) )0x[0-9a-f]+",
                                                         rf"\g<1>{quoz}", t, count=1)),
            "come quoz"),
    }
    for nome, (sbagliato, perche) in sbagliati_registro.items():
        esito |= prove.riferisci("corsa", nome, errori_del_registro(sbagliato), perche)

    # La corsa di ora diversa dal registro: un valore, o un indirizzo che era uguale a un altro.
    def valore_cambiato(ps):
        ultimo = corsa.per_nome(ps[-1])["main"]
        ultimo["quoz"]["valore"] = ultimo["x"]["valore"]

    def indirizzo_separato(ps):
        primo(ps, "QuozienteP")["q"]["valore"] = estraneo

    for nome, cambia in (("un valore cambiato", valore_cambiato), ("un indirizzo non piu' uguale", indirizzo_separato)):
        sbagliato = passi_cambiati(cambia)
        assert sbagliato != registro, nome
        esito |= prove.riferisci("corsa", nome, errori_della_corsa(registro, sbagliato),
                                 "la corsa fatta ora non e' quella del registro")

    testi = {}
    for qui, percorso in (("README", README), ("guida", GUIDA), ("gdb", corsa.SESSIONE_GDB)):
        with open(percorso, encoding="utf-8") as f:
            testi[qui] = f.read()
    entrata = next(p for p in passi if p["funzione"] == "QuozienteP")["riga"]
    riga_soluzione = corsa.righe_della_tabella(blocco("--testo", TRACCIA, file=GUIDA))[1][0]
    riga_esercizio = next(r for r in testi["README"].split("\n") if r.strip().startswith("| ")
                          and r.strip().split("|")[1].strip() == riga_soluzione[0])

    def cella_cambiata(t):
        # La prima cella di valore della prima riga: un valore che nessuna variabile ha.
        vecchia = next(r for r in t.split("\n") if r.startswith(f"| {riga_soluzione[0]} |"))
        celle = vecchia.split(" | ")
        celle[1] = celle[1] + "1"
        return t.replace(vecchia, " | ".join(celle), 1)

    def senza_tabella(t):
        prima, dopo = t.split(f"# {TRACCIA}\n", 1)
        return f"{prima}# {TRACCIA}\n" + re.sub(r"^\|.*\n", "", dopo, flags=re.M)

    sbagliati = {
        "la sessione con &quoz diverso": ("gdb", lambda t: re.sub(
            r"(print &quoz\n\$\d+ = \(float \*\) )0x[0-9a-f]+", rf"\g<1>{estraneo}", t),
            "la sessione di lezione/gdb.txt non e' quella del registro"),
        "la sessione con un altro numero di riga": ("gdb", lambda t: t.replace(
            f"at main.cpp:{entrata}\n", f"at main.cpp:{entrata + 1}\n", 1),
            "la sessione di lezione/gdb.txt non e' quella del registro"),
        "la guida senza il collegamento alla sessione": ("guida", lambda t: t.replace("(lezione/gdb.txt)", "(gdb.txt)"),
                                                         "non collega la sessione di gdb"),
        "un indirizzo del README cambiato": ("README", lambda t: t.replace(f"`{quoz}`", f"`{estraneo}`", 1),
                                             f"il README scrive l'indirizzo {estraneo}"),
        "nessun indirizzo nel README": ("README", lambda t: INDIRIZZO_INTERO.sub("0x…", t),
                                        "non scrivono nessun indirizzo"),
        "una cella della traccia cambiata": ("guida", cella_cambiata, f"tabella di traccia, riga {riga_soluzione[0]}"),
        "una riga dell'esercizio di traccia tolta": ("README", lambda t: t.replace(riga_esercizio + "\n", "", 1),
                                                     "non ha le righe vuote della soluzione"),
        "la tabella di traccia tolta": ("guida", senza_tabella, "manca la tabella"),
        "l'indirizzo di quoz con quello di y": ("README", lambda t: re.sub(
            f"(`quoz`[^`\n]*)`{quoz}`", f"\\1`{y}`", t, count=1), "accanto a `quoz`"),
        "un valore del debugger cambiato": ("README", lambda t: re.sub(
            rf"(Watches(?:.*\n)*?.*`b`) {b}\b", rf"\g<1> {altro_b}", t, count=1), f"`b` vale {altro_b}"),
        "un valore di gdb cambiato": ("README", lambda t: t.replace(quoziente, altro_quoziente, 1),
                                      f"{altro_quoziente}, che nessuna variabile"),
        "la seconda scelta della traccia tolta": ("guida", lambda t: t.replace(corsa.DA_DICHIARARE, "?", 1),
                                                  f"{corsa.DA_DICHIARARE} |"),
    }
    for nome, (qui, cambia, perche) in sbagliati.items():
        t = cambia(testi[qui])
        if t == testi[qui]:
            print(f"corsa: NO, prova \"{nome}\": il guasto non trova nulla da cambiare in {qui}", file=sys.stderr)
            esito = 1
            continue
        finto = os.path.join(tmp, f"{qui}.md")
        with open(finto, "w", encoding="utf-8") as f:
            f.write(t)
        documenti = {"README": README, "guida": GUIDA, "gdb": corsa.SESSIONE_GDB, qui: finto}
        esito |= prove.riferisci("corsa", nome, errori_del_readme(registro, documenti["README"], documenti["guida"],
                                                                  documenti["gdb"]), perche)
    return esito


def controlla_tutto(registro):
    try:
        nuova = corsa.registra()
    except corsa.Errore as e:
        return [str(e)]
    return errori_del_registro(registro) + errori_della_corsa(registro, nuova) + errori_del_readme(registro, README, GUIDA)


if __name__ == "__main__":
    registro = corsa.leggi()
    prove.esegui("corsa", lambda tmp: prova(registro, tmp), lambda tmp: controlla_tutto(registro),
                 f"il registro e' la corsa di ora ({len(registro['passi'])} passi e la sessione), q == &quoz; la "
                 "sessione, gli indirizzi, i valori e la tabella di traccia del README e della guida sono quelli del registro")
