#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on a copy of its seed corpus, in a
# build of its own (clang with libFuzzer and the address and undefined
# behaviour sanitizers). Never part of the tests.
#
#   fuzz/executa_fuzz.sh fuzz_importacao importacao 60
#   fuzz/executa_fuzz.sh fuzz_conferencia_importacao importacao 600
#   fuzz/executa_fuzz.sh fuzz_copia_seguranca copia 60
#
# A crash leaves its input under build-fuzz/crashes/: turn it into a test file
# of the reader's tests before mending it. fuzz_conferencia_importacao keeps
# two frames of each allocation's and free's stack while it runs (see its
# __asan_default_options): run it on the input alone for the whole stacks, e.g.
#   ASAN_OPTIONS=malloc_context_size=30 build-fuzz/fuzz/fuzz_conferencia_importacao build-fuzz/crashes/<file>
set -euo pipefail

alvo="${1:?the fuzz target}"
corpus="${2:?the seed folder under fuzz/corpus}"
segundos="${3:-60}"
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVA_FUZZ_BUILD:-$raiz/build-fuzz}"

# The top CMakeLists.txt compiles through ccache where it is installed.
cmake -S "$raiz" -B "$build" -G Ninja -DKOVA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$alvo" -j "${KOVA_FUZZ_JOBS:-4}"

# libFuzzer adds what it finds to the folder it is given: the seeds stay as they are.
# KOVA_FUZZ_CORPUS names a new folder to work in and keep (to replay the corpus
# later, e.g. with another build: <target> -runs=0 <folder>).
if [ -n "${KOVA_FUZZ_CORPUS:-}" ]; then
    trabalho="$KOVA_FUZZ_CORPUS"
    mkdir "$trabalho"
else
    trabalho="$(mktemp -d)"
    trap 'rm -rf "$trabalho"' EXIT
fi
cp -r "$raiz/fuzz/corpus/$corpus/." "$trabalho/"
mkdir -p "$build/crashes"
"$build/fuzz/$alvo" -max_total_time="$segundos" -max_len=100000 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/" "$trabalho"
