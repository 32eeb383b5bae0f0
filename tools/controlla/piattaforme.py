#!/usr/bin/env python3
"""La verifica sulle piattaforme della scuola, come le avvia ciascuna.

GitHub Classroom: per ogni esercizio, il flusso di
piattaforme/github-classroom/ESERCIZIO/ (letto con un lettore YAML) ha il nome, il
lavoro e il reporter che la piattaforma vuole, un test del command grader per
controllo della verifica (verifica --controlli), da un punto; i suoi passi si
eseguono uno dopo l'altro in un clone nuovo del repository dello studente, come
fa il runner: "run" con bash -eo pipefail, il command grader (setup-command, poi
command, ciascuno in una shell nuova, con il suo timeout) che da' i punti se il
comando esce con 0, il reporter che somma i punti dei runners.
VPL: piattaforme/vpl/vpl_evaluate.sh si avvia in una cartella con il solo file
consegnato e i file di chi insegna, con le variabili del modulo; deve scrivere
vpl_execution, il cui output ha i commenti e l'ultima riga "Grade :=>>".
Ogni esercizio si prova con la soluzione della guida, se e' un blocco cpp, e con il
file da completare: i punti e il voto devono essere quelli dei controlli giusti
della verifica avviata da sola (--macchina). La guida dice i punti del primo
esercizio e le intestazioni di comune/ per VPL come stanno nel codice.
Uso: tools/controlla/piattaforme.py [--prova]   (da qualunque cartella; pacchetti
     g++, git, python3-yaml)
     --prova: prima, copie di piattaforme/ e della guida guastate apposta che deve
     rifiutare.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import yaml

radice = pathlib.Path(__file__).resolve().parents[2]
piattaforme = pathlib.Path(os.environ.get("QUOZIENTE_PIATTAFORME", radice / "piattaforme"))
guida = pathlib.Path(os.environ.get("QUOZIENTE_GUIDA", radice / "GUIDA-INSEGNANTI.md"))
errori = []


def no(messaggio):
    errori.append(messaggio)
    print(f"piattaforme: NO, {messaggio}", file=sys.stderr)


def esegui(comando, cartella, secondi, ambiente=None, **altro):
    return subprocess.run(comando, cwd=cartella, timeout=secondi, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, env=ambiente, **altro)


def soluzione(numero):
    """Il primo blocco cpp della soluzione N. della guida; None se non c'e'."""
    testo = guida.read_text(encoding="utf-8")
    m = re.search(rf"^### {numero}\. .*?$(.*?)(?=^### |^## )", testo, re.M | re.S)
    b = m and re.search(r"^```cpp\n(.*?)^```", m.group(1), re.M | re.S)
    return b.group(1) if b else None


def esercizio_con(t, esercizio, file, contenuto):
    """Una copia dell'esercizio, con comune/ accanto e il file dello studente."""
    shutil.copytree(esercizio.parent / "comune", t / "esercizi/comune")
    copia = shutil.copytree(esercizio, t / "esercizi" / esercizio.name)
    (copia / file).write_text(contenuto, encoding="utf-8")
    return copia


def diretti(esercizio, file, contenuto):
    """I controlli giusti e tutti, dalla verifica avviata da sola."""
    with tempfile.TemporaryDirectory() as t:
        copia = esercizio_con(pathlib.Path(t), esercizio, file, contenuto)
        esegui(["g++", "-o", "verifica", "verifica.cpp"], copia, 120, check=True)
        controlli = [r.split("\t")[0] for r in esegui(["./verifica", "--controlli"], copia, 30).stdout.splitlines()]
        esiti = [r.split("\t") for r in esegui(["./verifica", "--macchina"], copia, 300).stdout.splitlines()]
    giusti = {e[1] for e in esiti if len(e) in (6, 7) and e[0] == "ok"}
    return controlli, len(giusti & set(controlli))


def leggi_flusso(percorso, controlli):
    """Il flusso, se ha la forma che GitHub Classroom vuole; None se no."""
    f = yaml.safe_load(percorso.read_text(encoding="utf-8"))
    lavori = f.get("jobs", {})
    if f.get("name") != "Autograding Tests" or list(lavori) != ["run-autograding-tests"]:
        no(f"{percorso}: il flusso deve chiamarsi Autograding Tests, con il solo lavoro run-autograding-tests")
        return None
    passi = lavori["run-autograding-tests"].get("steps", [])
    test = [p for p in passi if str(p.get("uses", "")).startswith("classroom-resources/autograding-command-grader@")]
    reporter = [p for p in passi if str(p.get("uses", "")).startswith("classroom-resources/autograding-grading-reporter@")]
    ids = [p.get("id") for p in test]
    if ids != controlli:
        no(f"{percorso}: i test {ids} non sono i controlli della verifica {controlli} "
           "(il flusso si rifa' con tools/genera/classroom.py)")
        return None
    if any(str(p["with"].get("max-score")) != "1" for p in test):
        no(f"{percorso}: ogni test vale un punto")
        return None
    if len(reporter) != 1 or passi[-1] is not reporter[0]:
        no(f"{percorso}: l'ultimo passo e' il reporter, uno solo")
        return None
    r = reporter[0]
    runners = str(r.get("with", {}).get("runners", "")).split(",")
    attese = {f"{i.upper()}_RESULTS": f"${{{{steps.{i}.outputs.result}}}}" for i in ids}
    if runners != ids or r.get("env") != attese:
        no(f"{percorso}: il reporter non raccoglie i test: runners {runners}, env {r.get('env')}")
        return None
    return passi


def corsa_classroom(percorso, esercizio, file, contenuto, controlli):
    """I punti e il massimo del flusso, eseguito in un clone nuovo del repository."""
    passi = leggi_flusso(percorso, controlli)
    if passi is None:
        return None
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        origine = t / "studente"
        esercizio_con(origine, esercizio, file, contenuto)
        shutil.rmtree(origine / "esercizi" / esercizio.name / "verifica-lavoro", ignore_errors=True)
        (origine / ".github/workflows").mkdir(parents=True)
        shutil.copy(percorso, origine / ".github/workflows/classroom.yml")
        git = ["git", "-c", "user.name=Studente", "-c", "user.email=studente@example.org"]
        for c in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "consegna"]):
            esegui(git + c, origine, 60, check=True)
        lavoro = t / "runner"
        punti = massimo = 0
        risultati = {}
        for p in passi:
            uses = str(p.get("uses", ""))
            if uses.startswith("actions/checkout@"):
                esegui(["git", "clone", "-q", str(origine), str(lavoro)], t, 60, check=True)
            elif "run" in p:
                r = esegui(["bash", "--noprofile", "--norc", "-eo", "pipefail", "-c", p["run"]], lavoro,
                           60 * float(p.get("timeout-minutes", 360)))
                if r.returncode != 0:
                    no(f"{percorso}: il passo {p.get('name')} esce con {r.returncode}: {r.stderr.strip()}")
                    return None
            elif uses.startswith("classroom-resources/autograding-command-grader@"):
                w = p["with"]
                secondi = 60 * float(w.get("timeout", 10))
                giusto = True
                for comando in (w.get("setup-command"), w["command"]):
                    if comando:
                        try:
                            giusto = giusto and esegui(["bash", "-c", comando], lavoro, secondi).returncode == 0
                        except subprocess.TimeoutExpired:
                            giusto = False
                risultati[p["id"]] = int(w.get("max-score", 0)) if giusto else 0
            elif uses.startswith("classroom-resources/autograding-grading-reporter@"):
                for i in p["with"]["runners"].split(","):
                    punti += risultati.get(i, 0)
                    massimo += 1
            else:
                no(f"{percorso}: un passo che qui non si sa eseguire: {p}")
                return None
    return punti, massimo


def corsa_vpl(esercizio, file, contenuto, da_consegnare):
    """Il voto e i commenti di VPL: la cartella con il file consegnato e quelli di chi
    insegna (l'esercizio senza i file dello studente e i progetti, le intestazioni di
    comune/, lo script), le variabili del modulo in vpl_environment.sh."""
    with tempfile.TemporaryDirectory() as t:
        t = pathlib.Path(t)
        for f in list(esercizio.iterdir()) + list((esercizio.parent / "comune").glob("*.h")):
            if f.is_file() and f.name not in da_consegnare and f.suffix != ".cbp":
                shutil.copy(f, t)
        shutil.copy(piattaforme / "vpl/vpl_evaluate.sh", t)
        (t / file).write_text(contenuto, encoding="utf-8")
        variabili = {"VPL_SUBFILES": file, "VPL_GRADEMIN": "0", "VPL_GRADEMAX": "10"}
        (t / "vpl_environment.sh").write_text(
            "".join(f"export {k}='{v}'\n" for k, v in variabili.items()), encoding="utf-8")
        ambiente = dict(os.environ, **variabili)
        r = esegui(["bash", "vpl_evaluate.sh"], t, 300, ambiente)
        if not os.access(t / "vpl_execution", os.X_OK):
            no(f"VPL, {esercizio.name}: vpl_evaluate.sh non scrive vpl_execution: {r.stdout}{r.stderr}")
            return None
        inizio = (t / "vpl_execution").read_bytes()[:10]
        if not inizio.startswith((b"#!/bin/sh\n", b"\x7fELF")):
            no(f"VPL, {esercizio.name}: vpl_execution non comincia con #!/bin/sh e non e' un eseguibile")
        uscita = esegui(["./vpl_execution"], t, 300, ambiente).stdout
    voti = [r[len("Grade :=>>"):] for r in uscita.splitlines() if r.startswith("Grade :=>>")]
    return (float(voti[-1]) if voti else None), uscita


def guida_come_il_codice(esercizio):
    """La guida dice i punti del primo esercizio e le intestazioni di comune/ che vanno
    in VPL: quelli del codice."""
    testo = " ".join(guida.read_text(encoding="utf-8").split())
    controlli, _ = diretti(esercizio, "nessuno.cpp", "")
    m = re.search(r"per il primo esercizio, (\d+) punti", testo)
    if not m or int(m.group(1)) != len(controlli):
        no(f"la guida dice {m and m.group(1)} punti per il primo esercizio, che ha {len(controlli)} controlli")
    intestazioni = sorted(f.name for f in (esercizio.parent / "comune").glob("*.h"))
    m = re.search(r"le \w+ intestazioni di `esercizi/comune/` \(([^)]*)\)", testo)
    dette = sorted(re.findall(r"`([^`]+)`", m.group(1))) if m else []
    if dette != intestazioni:
        no(f"la guida dice le intestazioni di comune/ per VPL {dette}, ma sono {intestazioni}")


def prova_esercizio(esercizio):
    with tempfile.TemporaryDirectory() as t:
        esegui(["g++", "-o", f"{t}/verifica", "verifica.cpp"], esercizio, 120, check=True)
        da_consegnare = esegui([f"{t}/verifica", "--file"], t, 30).stdout.split()
    file = da_consegnare[0]
    casi = [("il file da completare", (esercizio / file).read_text(encoding="utf-8"))]
    giusta = soluzione(esercizio.name.split("-")[0]) if file.endswith(".cpp") else None
    if giusta is not None:
        casi.insert(0, ("la soluzione della guida", giusta))
    for caso, contenuto in casi:
        controlli, giusti = diretti(esercizio, file, contenuto)
        if (giusti == len(controlli)) != caso.startswith("la soluzione"):
            no(f"{esercizio.name}, {caso}: la verifica da sola ne da' giusti {giusti} su {len(controlli)}")
        flusso = piattaforme / "github-classroom" / esercizio.name / ".github/workflows/classroom.yml"
        if not flusso.is_file():
            no(f"{esercizio.name}: manca {flusso}")
        else:
            c = corsa_classroom(flusso, esercizio, file, contenuto, controlli)
            if c is not None and c != (giusti, len(controlli)):
                no(f"GitHub Classroom, {esercizio.name}, {caso}: {c[0]} punti su {c[1]}, "
                   f"la verifica {giusti} su {len(controlli)}")
        voto, uscita = corsa_vpl(esercizio, file, contenuto, da_consegnare) or (None, "")
        atteso = round(10 * giusti / len(controlli), 2)
        if voto is None or abs(voto - atteso) > 0.005:
            no(f"VPL, {esercizio.name}, {caso}: voto {voto} invece di {atteso}:\n{uscita}")
        elif not all(r.startswith(("Comment :=>>", "Grade :=>>", "<|--", "--|>", "-", ">", "  "))
                     for r in uscita.splitlines()):
            no(f"VPL, {esercizio.name}, {caso}: righe fuori dai commenti:\n{uscita}")
        print(f"piattaforme: {esercizio.name}, {caso}: {giusti} controlli su {len(controlli)}, "
              f"su GitHub Classroom e in VPL (voto {voto})")


# Le prove: una copia di piattaforme/ con un file guastato, e cio' che il controllo deve
# dire per rifiutarla.
PROVE = [
    ("il voto di VPL senza i controlli giusti", "vpl/vpl_evaluate.sh", "                giusti++\n", "", "invece di"),
    ("un controllo senza test", "github-classroom/1-quoziente-resto/.github/workflows/classroom.yml",
     "      - name: firma\n        id: firma\n", "      - name: firma\n        id: firma-tolta\n",
     "non sono i controlli"),
    ("un test che passa sempre", "github-classroom/1-quoziente-resto/.github/workflows/classroom.yml",
     '\\"scrive\\" { print; giusto = $1 == \\"ok\\" } END { exit !giusto }',
     '\\"scrive\\" { print; giusto = $1 == \\"ok\\" } END { exit 0 }', "punti su"),
    ("gli esiti scritti fuori dal clone", "github-classroom/1-quoziente-resto/.github/workflows/classroom.yml",
     "./verifica --macchina > esiti.tsv", "./verifica --macchina > /dev/null", "punti su"),
    ("i punti del primo esercizio cambiati nella guida", "GUIDA-INSEGNANTI.md",
     "per il\nprimo esercizio, 6 punti", "per il\nprimo esercizio, 7 punti", "punti per il primo esercizio"),
    ("un'intestazione di comune/ tolta dalla guida", "GUIDA-INSEGNANTI.md",
     "`verifica.h`, `esegui.h`,", "`verifica.h`,", "le intestazioni di comune/"),
]


def prova():
    esito = 0
    for caso, file, prima, dopo, perche in PROVE:
        with tempfile.TemporaryDirectory() as t:
            copia = shutil.copytree(radice / "piattaforme", pathlib.Path(t) / "piattaforme")
            (copia / "GUIDA-INSEGNANTI.md").write_bytes(guida.read_bytes())
            testo = (copia / file).read_text(encoding="utf-8")
            if prima not in testo:
                print(f"piattaforme: NO, prova \"{caso}\": il guasto non cambia {file}", file=sys.stderr)
                esito = 1
                continue
            (copia / file).write_text(testo.replace(prima, dopo, 1), encoding="utf-8")
            r = subprocess.run([sys.executable, __file__, "--uno"], capture_output=True, text=True,
                               env=dict(os.environ, QUOZIENTE_PIATTAFORME=str(copia),
                                        QUOZIENTE_GUIDA=str(copia / "GUIDA-INSEGNANTI.md")), timeout=900)
        if r.returncode == 1 and perche in r.stderr:
            print(f"piattaforme: prova \"{caso}\": rifiutata ({perche})")
        else:
            print(f"piattaforme: NO, prova \"{caso}\": stato {r.returncode}, senza \"{perche}\":\n{r.stderr}",
                  file=sys.stderr)
            esito = 1
    return esito


def main():
    argomenti = sys.argv[1:]
    if argomenti not in ([], ["--prova"], ["--uno"]):
        sys.exit("piattaforme: uso: tools/controlla/piattaforme.py [--prova]")
    if argomenti == ["--prova"] and prova() != 0:
        sys.exit(1)
    esercizi = sorted((radice / "esercizi").glob("[0-9]*-*"))
    # Le prove guastano il primo esercizio e lo script comune: basta quello.
    guida_come_il_codice(esercizi[0])
    for esercizio in esercizi[:1] if argomenti == ["--uno"] else esercizi:
        prova_esercizio(esercizio)
    if errori:
        sys.exit(1)
    print("piattaforme: GitHub Classroom e VPL danno i punti della verifica")


main()
