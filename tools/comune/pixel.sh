# shellcheck shell=bash
# Quanto due schermate si somigliano, per chi le rifà (tools/genera/schermate.sh) e per
# chi le controlla (tools/controlla/schermate.sh): cambiano da una corsa all'altra solo
# gli indirizzi, i tempi e poco altro. Includerlo definisce soltanto.

# Stampa la frazione di pixel diversi fra due immagini, per mille (compare di
# ImageMagick, con una tolleranza del 5% sul colore).
per_mille() {
    local diversi w h
    diversi=$(compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 || true)
    read -r w h < <(identify -format '%w %h\n' "$1")
    [[ $diversi =~ ^[0-9]+$ ]] || { echo 1000; return; } # misure diverse: tutto diverso
    echo $((diversi * 1000 / (w * h)))
}
# Una schermata nuova e' uguale alla vecchia, per chi la guarda, se meno di
# SOGLIA_PER_MILLE per mille dei suoi pixel sono diversi.
SOGLIA_PER_MILLE=10
attuale() { (($(per_mille "$1" "$2") < SOGLIA_PER_MILLE)); }
