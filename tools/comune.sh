# Quello che piu' strumenti leggono, preso da dove sta gia': si include con
# "source tools/comune.sh" dalla radice del progetto.

# Il g++ di MinGW-w64, come lo nomina il file della compilazione incrociata.
mingw_gxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' cmake/mingw-w64.cmake)

# Le variabili d'ambiente del preset di test wine, per wine avviato fuori da ctest.
esporta_ambiente_wine() {
    local v
    while IFS= read -r v; do
        export "${v?}"
    done < <(jq -r '.testPresets[] | select(.name == "wine") | .environment | to_entries[] | "\(.key)=\(.value)"' \
        CMakePresets.json)
}
