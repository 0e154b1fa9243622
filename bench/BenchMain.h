#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// main() for benchmarks that touch widgets: an offscreen QApplication around the benchmark run.
// Qt sees only the program name, so every flag on the command line is the benchmark library's.
#define MERA_BENCHMARK_MAIN() MERA_BENCHMARK_MAIN_REPORTING(benchmark::ConsoleReporter)

// The same with a reporter of the benchmark's own (one that prints its goals at the end).
#define MERA_BENCHMARK_MAIN_REPORTING(Reporter)                                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        int qtArgc = 1;                                                                                                \
        QApplication application(qtArgc, argv);                                                                        \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        Reporter reporter;                                                                                             \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                                  \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
