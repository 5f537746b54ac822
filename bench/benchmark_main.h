#pragma once

// The main() of a benchmark of the program's windows and drawing: the process set up as the
// program sets itself up at its start, then Google Benchmark with its own flags.
#include "app/font_substitutions.h"
#include "platform/freed_memory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#define QM_BENCHMARK_MAIN()                                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        KeepFreedMemory();                                                                                             \
        QApplication app(argc, argv);                                                                                  \
        RegisterFontSubstitutions();                                                                                   \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
    }
