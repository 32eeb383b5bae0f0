#!/usr/bin/env python3
"""Il flusso di GitHub Classroom di ogni esercizio, dalla sua verifica.

Per ogni esercizio di esercizi/ compila la verifica, le chiede i controlli
(verifica --controlli) e scrive
piattaforme/github-classroom/ESERCIZIO/.github/workflows/classroom.yml: un passo
che compila la verifica e ne scrive gli esiti (verifica --macchina), un test del
command grader per controllo, da un punto, e il reporter. Il repository dello
studente ha esercizi/comune/ ed esercizi/ESERCIZIO/ come il progetto.
Uso: tools/genera/classroom.py   (da qualunque cartella; pacchetti g++, python3)
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

radice = pathlib.Path(__file__).resolve().parents[2]


def controlli(esercizio):
    """I controlli della verifica, (nome, titolo), nell'ordine in cui li fa."""
    with tempfile.TemporaryDirectory() as t:
        # In una copia: la verifica scrive accanto a se' verifica-lavoro/.
        shutil.copytree(esercizio.parent / "comune", os.path.join(t, "comune"))
        copia = shutil.copytree(esercizio, os.path.join(t, esercizio.name))
        subprocess.run(["g++", "-o", "verifica", "verifica.cpp"], cwd=copia, check=True, timeout=120)
        uscita = subprocess.run(["./verifica", "--controlli"], cwd=copia, check=True, timeout=30,
                                capture_output=True, text=True).stdout
    return [tuple(r.split("\t", 1)) for r in uscita.splitlines() if "\t" in r]


def flusso(nome, lista):
    cartella = f"esercizi/{nome}"
    righe = [
        f"# La verifica di {nome} su GitHub Classroom: un punto per controllo.",
        "# Fatto da tools/genera/classroom.py: non si modifica a mano.",
        "name: Autograding Tests",
        "'on':",
        "  - push",
        "  - repository_dispatch",
        "permissions:",
        "  checks: write",
        "  actions: read",
        "  contents: read",
        "jobs:",
        "  run-autograding-tests:",
        "    runs-on: ubuntu-latest",
        "    if: github.actor != 'github-classroom[bot]'",
        "    steps:",
        "      - name: Checkout code",
        "        uses: actions/checkout@v4",
        "      - name: La verifica",
        "        timeout-minutes: 5",
        f"        run: cd {cartella} && g++ -o verifica verifica.cpp && {{ ./verifica --macchina > esiti.tsv || true; }}",
    ]
    for n, titolo in lista:
        comando = (f"awk -F'\\t' '$2 == \"{n}\" {{ print; giusto = $1 == \"ok\" }} END {{ exit !giusto }}' "
                   f"{cartella}/esiti.tsv")
        righe += [
            f"      - name: {n}",
            f"        id: {n}",
            "        uses: classroom-resources/autograding-command-grader@v1",
            "        with:",
            f"          test-name: \"{titolo.replace(chr(34), chr(39))}\"",
            f"          command: \"{comando.replace(chr(92), chr(92) * 2).replace(chr(34), chr(92) + chr(34))}\"",
            "          timeout: 1",
            "          max-score: 1",
        ]
    righe += [
        "      - name: Autograding Reporter",
        "        uses: classroom-resources/autograding-grading-reporter@v1",
        "        env:",
    ]
    righe += [f"          {n.upper()}_RESULTS: \"${{{{steps.{n}.outputs.result}}}}\"" for n, _ in lista]
    righe += ["        with:", "          runners: " + ",".join(n for n, _ in lista)]
    return "\n".join(righe) + "\n"


def main():
    if len(sys.argv) > 1:
        sys.exit("classroom: uso: tools/genera/classroom.py")
    for esercizio in sorted((radice / "esercizi").glob("[0-9]*-*")):
        lista = controlli(esercizio)
        if not lista:
            sys.exit(f"classroom: la verifica di {esercizio.name} non dice i suoi controlli")
        dove = radice / "piattaforme/github-classroom" / esercizio.name / ".github/workflows/classroom.yml"
        dove.parent.mkdir(parents=True, exist_ok=True)
        provvisorio = dove.with_suffix(".provvisorio")
        provvisorio.write_text(flusso(esercizio.name, lista), encoding="utf-8")
        provvisorio.replace(dove)
        print(f"classroom: {dove.relative_to(radice)}, {len(lista)} controlli")


main()
