// velmora-bench: Google Benchmark's console output, then every benchmark's cost as a multiple of
// BM_CopyImage (one plain copy of a map image) measured in the same run, beside its target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A target: `name` (a whole benchmark name, or the family before the first '/') may cost at most
// `limit` times `baseline`.
struct Target {
    const char* name;
    const char* baseline;
    double limit;
};

constexpr const char* kCopy = "BM_CopyImage";

constexpr Target kTargets[] = {
    {"BM_ApplyRelief", kCopy, 10.0},
    {"BM_ApplyWater", kCopy, 3.0},
    {"BM_DragStep", kCopy, 2.5},
    {"BM_MarkerStep", kCopy, 1.5},
    {"BM_WaterStep", kCopy, 6.0},
    {"BM_OpenRaw", kCopy, 30.0},
    {"BM_TrueProfile", kCopy, 20.0},
    // The chart shown over a 16385² terrain against the window's drag without it.
    {"BM_WindowDragStepChart", "BM_WindowDragStep", 5.0},
    {"BM_LoadTerrain/16385", "BM_PreadNeededRows/16385", 1.2},
    // The height field after the open against a plain read of the rows it keeps.
    {"BM_LoadField/ter/8193", "BM_PreadFieldRows/ter/8193", 1.3},
    {"BM_LoadField/ter/16385", "BM_PreadFieldRows/ter/16385", 1.3},
    {"BM_LoadField/r16/8193", "BM_PreadFieldRows/r16/8193", 1.3},
    // Every byte of a PNG's image data must be inflated: that is the floor.
    {"BM_LoadPng/8193", "BM_InflateOnly/8193", 1.3},
    {"BM_LoadPng/16385", "BM_InflateOnly/16385", 1.3},
};

std::string FamilyOf(const std::string& name)
{
    return name.substr(0, name.find('/'));
}

// Collects the CPU time per iteration of every run (the lowest over repetitions, the least
// disturbed by other processes) and prints the ratios after the usual console table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto [it, fresh] = seconds_.try_emplace(name, seconds);
            if (fresh)
                order_.push_back(name);
            else
                it->second = std::min(it->second, seconds);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        const auto copy = seconds_.find(kCopy);
        if (copy == seconds_.end()) {
            std::fprintf(out, "\n%s did not run: no ratios.\n", kCopy);
            return;
        }
        std::fprintf(out, "\nCPU time per iteration against a baseline measured in this run\n");
        std::fprintf(out, "%-44s %12s %-26s %9s %7s\n", "benchmark", "time (us)", "baseline", "ratio",
                     "target");
        for (const std::string& name : order_)
            PrintRow(out, name, FindTarget(name, kCopy));
        // Targets against another baseline than the copy get a row of their own.
        for (const Target& target : kTargets)
            if (std::string(target.baseline) != kCopy && seconds_.count(target.name))
                PrintRow(out, target.name, &target);
    }

private:
    // The target of `name` whose baseline is `baseline`, exact names before families.
    static const Target* FindTarget(const std::string& name, const std::string& baseline)
    {
        for (const Target& target : kTargets)
            if (name == target.name && baseline == target.baseline)
                return &target;
        for (const Target& target : kTargets)
            if (FamilyOf(name) == target.name && baseline == target.baseline)
                return &target;
        return nullptr;
    }

    void PrintRow(std::FILE* out, const std::string& name, const Target* target) const
    {
        const std::string baseline = target ? target->baseline : kCopy;
        const auto base = seconds_.find(baseline);
        if (base == seconds_.end())
            return;
        const double seconds = seconds_.at(name);
        const double ratio = seconds / base->second;
        std::fprintf(out, "%-44s %12.2f %-26s %8.2fx", name.c_str(), seconds * 1e6, baseline.c_str(),
                     ratio);
        if (target)
            std::fprintf(out, " %6.2fx %s", target->limit, ratio <= target->limit ? "met" : "MISSED");
        std::fprintf(out, "\n");
    }

    std::map<std::string, double> seconds_;
    std::vector<std::string> order_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
