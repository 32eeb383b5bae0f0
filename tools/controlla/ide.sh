#!/usr/bin/env bash
# Le strade degli IDE del laboratorio, come le prende uno studente, senza schermo:
# - Code::Blocks compila quoziente.cbp (Debug e Release) da una configurazione
#   preparata (tools/comune/codeblocks.conf: senza, alla prima apertura compare la
#   finestra "Compilers auto-detection" e Code::Blocks aspetta); il suo stato di
#   uscita segue il compilatore, e una copia rotta di main.cpp lo fa fallire;
# - i programmi che ne escono fanno il dialogo 10, 0, 3;
# - il Debug, in gdb, si ferma in QuozienteP con q uguale a &quoz;
# - il comando Build di Geany, letto dalla sua configurazione installata, compila main.cpp.
# Uso: tools/controlla/ide.sh   (da qualunque cartella; pacchetti codeblocks, xvfb, xauth, geany, gdb)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Il dialogo 10, 0, 3, come lo scrivono i test (test/attesi.h).
D=$(sed -n 's/^inline const std::string D = "\(.*\)";$/\1/p' test/attesi.h)
V=$(sed -n 's/^inline const std::string V = "\(.*\)";$/\1/p' test/attesi.h)
atteso="$D$V$V$(printf "Il quoziente calcolato con la PROCEDURA QuozienteP() e': 3.33\nIl quoziente calcolato con la FUNZIONE QuozienteF() e': 3.33")"
dialogo() { # programma
    local uscita
    uscita=$(printf '10\n0\n3\n' | "$1")
    [[ $uscita == "$atteso" ]] || { echo "ide: $1 non fa il dialogo atteso:" >&2; echo "$uscita" >&2; exit 1; }
    echo "ide: $1 fa il dialogo 10, 0, 3"
}

# Code::Blocks in un HOME nuovo, con la configurazione preparata, in una copia del
# progetto: vi scrive bin/, obj/ e quoziente.layout. Un .cbp che manca lo farebbe aspettare.
export HOME=$tmp/home
mkdir -p "$HOME/.config/codeblocks"
cp tools/comune/codeblocks.conf "$HOME/.config/codeblocks/default.conf"
codeblocks() { # cartella, target
    [[ -f $1/quoziente.cbp ]] || { echo "ide: manca $1/quoziente.cbp" >&2; exit 1; }
    (cd "$1" && timeout 120 xvfb-run -a codeblocks --no-splash-screen --no-ipc --multiple-instance \
        --build --target="$2" quoziente.cbp > build.log 2>&1)
}
mkdir "$tmp/cbp" "$tmp/rotto"
cp main.cpp quoziente.cbp "$tmp/cbp"
for target in Debug Release; do
    codeblocks "$tmp/cbp" "$target" || { cat "$tmp/cbp/build.log" >&2; exit 1; }
    # Un target sconosciuto darebbe solo un avviso: il programma deve esserci davvero.
    programma=$tmp/cbp/bin/$target/quoziente
    [[ -x $programma ]] || { echo "ide: Code::Blocks non ha fatto $programma" >&2; cat "$tmp/cbp/build.log" >&2; exit 1; }
    grep -F -- "-Wall -Wextra" "$tmp/cbp/build.log" | grep -F -- "main.cpp" || { echo "ide: $target senza -Wall -Wextra" >&2; exit 1; }
    dialogo "$programma"
done

# Una copia con un errore: Code::Blocks deve fallire con il compilatore.
sed 's|^    \*q = a / b;$|    *q = a / b|' main.cpp > "$tmp/rotto/main.cpp"
cp quoziente.cbp "$tmp/rotto"
if codeblocks "$tmp/rotto" Debug; then
    echo "ide: Code::Blocks ha finito bene con un main.cpp che non si compila" >&2
    exit 1
fi
grep -m1 'error:' "$tmp/rotto/build.log"
echo "ide: con un main.cpp rotto Code::Blocks fallisce"

# Il Debug in gdb: fermo sulla riga di *q = a / b;, q e' l'indirizzo di quoz in main.
riga=$(grep -n '^    \*q = a / b;$' main.cpp | cut -d: -f1)
uscita=$(cd "$tmp/cbp" && printf '10\n0\n3\n' | gdb -q -batch -ex "break main.cpp:$riga" -ex run \
    -ex 'frame function QuozienteP' -ex 'print q' -ex up -ex 'print &quoz' bin/Debug/quoziente 2>&1)
fermata=$(grep -c "^Breakpoint 1, QuozienteP (a=10, b=3, q=0x" <<< "$uscita" || true)
mapfile -t indirizzi < <(sed -n 's/^\$[0-9]* = (float \*) \(0x[0-9a-f]*\)$/\1/p' <<< "$uscita")
if [[ $fermata != 1 || ${#indirizzi[@]} != 2 || ${indirizzi[0]} != "${indirizzi[1]}" ]]; then
    echo "ide: il Debug di Code::Blocks in gdb non mostra q == &quoz:" >&2
    echo "$uscita" >&2
    exit 1
fi
echo "ide: il Debug si ferma in QuozienteP, e q == &quoz == ${indirizzi[0]}"

# Geany: il comando Build per il C++ della sua configurazione, con %e e %f.
build=$(sed -n 's/^FT_01_CM=//p' /usr/share/geany/filedefs/filetypes.cpp)
[[ -n $build ]] || { echo "ide: nella configurazione di Geany manca il comando Build" >&2; exit 1; }
build=${build//%e/main}
build=${build//%f/main.cpp}
mkdir "$tmp/geany"
cp main.cpp "$tmp/geany"
(cd "$tmp/geany" && bash -c "$build")
echo "ide: Geany, Build: $build"
dialogo "$tmp/geany/main"
