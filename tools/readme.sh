#!/usr/bin/env bash
# Prova il README come lo usa uno studente: il codice che cita e' quello di main.cpp, e
# la riga per Linux che compila il solo main.cpp, eseguita proprio come e' scritta,
# da' un programma che passa i test (quelli del preset gcc).
# Uso: tools/readme.sh   (dalla radice del progetto)
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Ogni riga del primo blocco di codice C++ e' in main.cpp.
sed -n '/^```cpp$/,/^```$/p' README.md | sed '1d;$d' | grep . | while IFS= read -r riga; do
    grep -qxF -- "$riga" main.cpp || { echo "readme: \"$riga\" non c'e' in main.cpp" >&2; exit 1; }
done

# Il primo blocco sh della sezione sul solo main.cpp: compila e avvia.
riga=$(sed -n '/^### Solo `main.cpp`/,/^### /p' README.md | sed -n '/^```sh$/,/^```$/p' | sed -n 2p)
[[ $riga == *main.cpp* ]] || { echo "readme: manca la riga che compila il solo main.cpp" >&2; exit 1; }
echo "readme: $riga"
cp main.cpp "$tmp"
# Il programma che ne esce deve passare i test: il dialogo, gli errori, tutto.
(cd "$tmp" && printf '10 3\n' | bash -c "$riga" > /dev/null)

cmake --preset gcc > /dev/null
cmake --build --preset gcc --target test_quoziente > /dev/null
build-gcc/test_quoziente --gtest_brief=1 "$tmp/quoziente"
