#!/usr/bin/env bash
# Compila quoziente per Linux su ARM a 64 bit (statico) e gli fa tutti i test
# del dialogo sotto qemu-aarch64 (pacchetti g++-aarch64-linux-gnu, qemu-user).
# Uso: tools/controlla/arm.sh   (da qualunque cartella)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
blocca_preset aarch64 qemu

cmake --preset aarch64 > /dev/null
cmake --build --preset aarch64 --parallel
cmake --preset qemu > /dev/null
cmake --build --preset qemu --parallel
ctest --preset qemu --parallel "$(nproc)"
