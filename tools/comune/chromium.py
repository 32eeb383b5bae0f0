"""Chromium senza schermo, con un profilo nuovo e la sua HOME in una cartella temporanea
che poi si cancella: nulla resta nella HOME di chi lo avvia."""
import os
import shutil
import subprocess
import tempfile

LIMITE = 300  # i secondi di una pagina, poi Chromium si ferma


def dom(url, larghezza=1280, altezza=800, attesa_ms=20000):
    """Il DOM della pagina dopo che i suoi script hanno finito (al piu' attesa_ms di tempo
    virtuale: non e' un'attesa vera, Chromium salta avanti quando la pagina e' ferma)."""
    casa = tempfile.mkdtemp(prefix="chromium-")
    try:
        opzioni = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic", "--hide-scrollbars",
                   "--allow-file-access-from-files", f"--user-data-dir={casa}/profilo",
                   f"--window-size={larghezza},{altezza}", f"--virtual-time-budget={attesa_ms}", "--dump-dom", url]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            opzioni.append("--no-sandbox")  # da root Chromium non parte senza
        ambiente = dict(os.environ, HOME=casa, XDG_CONFIG_HOME=f"{casa}/config", XDG_CACHE_HOME=f"{casa}/cache",
                        TMPDIR=casa)
        # I caratteri della pagina sono i DejaVu, qualunque altro abbia la macchina.
        caratteri = os.path.join(os.path.dirname(os.path.abspath(__file__)), "caratteri.sh")
        try:
            esito = subprocess.run([caratteri, "chromium"] + opzioni, capture_output=True, text=True, env=ambiente,
                                   timeout=LIMITE)
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"chromium: non ha finito in {LIMITE} s con {url}, fermato") from None
        if esito.returncode != 0:
            raise RuntimeError(f"chromium: stato {esito.returncode}\n{esito.stderr[-2000:]}")
        return esito.stdout
    finally:
        shutil.rmtree(casa, ignore_errors=True)
