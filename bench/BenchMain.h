#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace mera::bench {
// Work for the end of the run, while the application object still exists: a window kept for the whole
// process closed, and with it the temporary folder under it (a month file of a million records and the
// backups of its saves), which would otherwise stay on the disk after every run.
inline std::vector<std::function<void()>>& atEnd()
{
    static std::vector<std::function<void()>> work;
    return work;
}
} // namespace mera::bench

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
        for (auto& work : mera::bench::atEnd())                                                                        \
            work();                                                                                                    \
        return 0;                                                                                                      \
    }
