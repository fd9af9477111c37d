#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Benchmarks named X and X_Raw do the same work, through the engine and through the library
// directly. Besides the usual output this prints engine/raw for every such pair, from the median
// CPU time per iteration (run with --benchmark_repetitions=N, and
// --benchmark_enable_random_interleaving=true to alternate them, for a steadier figure).
constexpr const char* kRawSuffix = "_Raw";

class PairingReporter final : public benchmark::BenchmarkReporter {
public:
    PairingReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner, std::ostream& table)
        : m_Inner(std::move(inner)), m_Table(table)
    {
    }

    bool ReportContext(const Context& context) override { return m_Inner->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Seconds per iteration, as the console shows it.
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                m_Times[run.run_name.function_name].push_back(seconds);
            } else if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime) {
                // With only aggregates reported, the library's median stands for the runs.
                m_Medians[run.run_name.function_name] = seconds;
            }
        }
        m_Inner->ReportRuns(runs);
    }

    void Finalize() override
    {
        m_Inner->Finalize();
        for (const auto& [name, value] : m_Medians) {
            auto& times = m_Times[name];
            if (times.empty()) times.push_back(value);
        }
        bool header = false;
        for (const auto& [name, raw] : m_Times) {
            if (name.size() <= std::strlen(kRawSuffix) || !name.ends_with(kRawSuffix)) continue;
            const std::string engineName = name.substr(0, name.size() - std::strlen(kRawSuffix));
            const auto engine = m_Times.find(engineName);
            if (engine == m_Times.end() || engine->second.empty() || raw.empty()) continue;
            const double e = Median(engine->second);
            const double r = Median(raw);
            // The fastest runs too: on a busy machine noise only ever adds time.
            const double eBest = *std::min_element(engine->second.begin(), engine->second.end());
            const double rBest = *std::min_element(raw.begin(), raw.end());
            if (!header) {
                m_Table << "\nengine / raw library, CPU time per iteration: median (and fastest run)\n";
                header = true;
            }
            char line[256];
            std::snprintf(line, sizeof line, "%-40s %9.4f ms %9.4f ms   ratio %.3f  (fastest %.3f)\n",
                          engineName.c_str(), e * 1e3, r * 1e3, r > 0.0 ? e / r : 0.0,
                          rBest > 0.0 ? eBest / rBest : 0.0);
            m_Table << line;
        }
        m_Table.flush();
    }

private:
    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::unique_ptr<benchmark::BenchmarkReporter> m_Inner;
    std::ostream& m_Table;
    std::map<std::string, std::vector<double>> m_Times;
    std::map<std::string, double> m_Medians;
};

std::string FormatArgument(int argc, char** argv)
{
    constexpr const char* kFlag = "--benchmark_format=";
    std::string format = "console";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) format = argv[i] + std::strlen(kFlag);
    }
    return format;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string format = FormatArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
    if (format == "json") {
        inner = std::make_unique<benchmark::JSONReporter>();
    } else if (format != "console") {
        // Other formats as the library writes them, without the table.
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    } else {
        const bool color = isatty(STDOUT_FILENO) != 0;
        inner = std::make_unique<benchmark::ConsoleReporter>(color ? benchmark::ConsoleReporter::OO_Color
                                                                   : benchmark::ConsoleReporter::OO_None);
    }
    // Machine-readable output keeps stdout to itself; the table goes to stderr then.
    PairingReporter reporter(std::move(inner), format == "console" ? std::cout : std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
