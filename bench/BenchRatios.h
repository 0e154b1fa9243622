#pragma once

// A console reporter that, after the usual table, prints each goal of a benchmark with its figure and whether it
// held: a ratio of two cases, a limit on one, or a counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace mera::bench {

// Collects each case's median time (or its one run) and prints the goals goals() names. Times are CPU times unless
// real is set (for actions that wait on the disk, whose wall time is what the user meets).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool real = false)
        : m_real(real)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const double ms = (m_real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * unitMs(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    m_median[name] = ms;
                else if (run.aggregate_name == "stddev")
                    m_spread[name] = ms;
            } else if (!m_median.count(name) || run.repetition_index == 0) {
                m_median[name] = ms;
            }
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median") {
                for (const auto& [counter, value] : run.counters)
                    m_counters[name + " " + counter] = value;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (%s time, medians; spread is one standard deviation when repeated):\n",
                    m_real ? "real" : "CPU");
        goals();
    }

protected:
    virtual void goals() = 0;

    void ratio(const char* what, const std::string& action, const std::string& yardstick, double most)
    {
        if (!m_median.count(action) || !m_median.count(yardstick))
            return;
        const double r = m_median[action] / m_median[yardstick];
        std::printf("  %-44s %6.2fx (limit %gx) %s   [%s against %s]\n", what, r, most, r <= most ? "ok" : "OVER",
                    withSpread(action).c_str(), withSpread(yardstick).c_str());
    }
    void limit(const char* what, const std::string& action, double most)
    {
        if (!m_median.count(action))
            return;
        const double v = m_median[action];
        std::printf("  %-44s %6.2f (limit %g) %s   [%s]\n", what, v, most, v <= most ? "ok" : "OVER",
                    withSpread(action).c_str());
    }
    void counter(const char* what, const std::string& key, double most)
    {
        if (!m_counters.count(key))
            return;
        const double v = m_counters[key];
        std::printf("  %-44s %6.2fx (limit %gx) %s\n", what, v, most, v <= most ? "ok" : "OVER");
    }

    std::map<std::string, double> m_median;
    std::map<std::string, double> m_spread;
    std::map<std::string, double> m_counters;

private:
    static double unitMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1e3;
        default:
            return 1;
        }
    }
    std::string withSpread(const std::string& name) const
    {
        char text[96];
        const auto spread = m_spread.find(name);
        if (spread == m_spread.end())
            std::snprintf(text, sizeof text, "%.3f ms", m_median.at(name));
        else
            std::snprintf(text, sizeof text, "%.3f ms +- %.3f", m_median.at(name), spread->second);
        return text;
    }

    bool m_real;
};

} // namespace mera::bench
