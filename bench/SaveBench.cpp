/*
 * Measures what it costs to put save data on disk: one large file through the save layer, the same
 * size through the bare atomic write, and many small files either batched or written singly.
 * Comparing the first two shows what the save layer adds, and the third shows what sharing the
 * flushes gains. Each benchmark works in a temporary folder of its own, named with the process id
 * and removed before and after the run, so leftovers and parallel runs do not mix.
 */
#include "engine/platform/FileSystem.h"
#include "save/FileManager.h"
#include "save/SaveDataPathsGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// One 1 MiB save file written durably (main file and backup copy, each fsynced and renamed
// into place) and read back through the file layer.
void BM_SaveFile1MiBDurableWriteAndReadBack(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("quorvale-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Points the engine at the temporary folder before the save path is built, to keep the
    // benchmark away from the player's own data folder.
    Engine::FileSystem::SetDataFolder(folder);

    std::string record(1u << 20, ' ');
    // Fills the 1,048,576 bytes with a repeating alphabet: index 27 gives 27 % 26 = 1, the letter
    // b.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>('a' + i % 26);
    const bool withBackup = state.range(0) != 0;
    // The two runs differ in this one string, and filesPerIteration below relies on it: a backup
    // copy is counted exactly when the string is filled in.
    auto paths = SaveDataPathsGenerator::GetSavePath("wrldbldngs", std::make_shared<DataLoadType>(), Saving::SaveDataType::World, "Bench",
                                                     "Bench", withBackup ? "20261226043000123" : "", "", "");
    // The loop dereferences the result, so a missing path has to end the benchmark here.
    if (!paths) {
        state.SkipWithError("cannot build the save path");
        return;
    }
    for (auto _ : state) {
        // On failure the loop is left with break and not with return, so the temporary folder is
        // still removed at the end.
        if (!FileManager::SaveDataAtPath(*paths, record)) {
            state.SkipWithError("write failed");
            break;
        }
        std::string back = FileManager::ReadFileAsString(paths->DataPath);
        // Comparing sizes catches a failed or short read at almost no cost, while comparing the
        // whole text would add to the measured time.
        if (back.size() != record.size()) {
            state.SkipWithError("read back a different size");
            break;
        }
        benchmark::DoNotOptimize(back.data());
    }
    const auto filesPerIteration = withBackup ? 2 : 1;
    // The extra one is the read back: an iteration moves 3 MiB with the backup and 2 MiB without.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(record.size()) * (filesPerIteration + 1));
    state.counters["files_written"] = filesPerIteration;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFile1MiBDurableWriteAndReadBack)->ArgName("backup")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under the above: the engine's atomic write and read of the same text, no save layer.
void BM_AtomicWrite1MiBFloor(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("quorvale-bench-floor-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string record(1u << 20, 'x');
    const auto path = folder / "file.json";
    for (auto _ : state) {
        if (!Engine::FileSystem::WriteAllTextAtomic(path, record)) {
            state.SkipWithError("write failed");
            break;
        }
        auto back = Engine::FileSystem::ReadAllText(path);
        benchmark::DoNotOptimize(back);
    }
    // Two passes over the record per iteration, one written and one read.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(record.size()) * 2);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicWrite1MiBFloor)->Unit(benchmark::kMillisecond);

} // namespace

// A save's worth of files (280 of 8 KiB): staged in one batch and flushed at two barriers,
// against one durable atomic write per file.
void BM_Save280FilesBatchedVersusOneSyncEach(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("quorvale-bench-batch-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string record(8u << 10, 'r');
    const bool batched = state.range(0) != 0;
    for (auto _ : state) {
        if (batched) {
            // A new batch for each iteration, so nothing staged earlier is committed again. The
            // files spread over 14 folders of 20: file 30 goes to s2/f30.json. Later iterations
            // write to the same 280 paths.
            Engine::SaveBatch batch;
            for (int i = 0; i < 280; ++i)
                if (!batch.Stage(folder / ("s" + std::to_string(i % 14)) / ("f" + std::to_string(i) + ".json"), record)) {
                    state.SkipWithError("stage failed");
                    break;
                }
            if (!batch.Commit()) state.SkipWithError("commit failed");
        } else {
            for (int i = 0; i < 280; ++i)
                if (!Engine::FileSystem::WriteAllTextAtomic(
                        folder / ("s" + std::to_string(i % 14)) / ("f" + std::to_string(i) + ".json"), record)) {
                    state.SkipWithError("write failed");
                    break;
                }
        }
    }
    // Both modes write 280 * 8,192 = 2,293,760 bytes per iteration, so their rates compare
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(record.size()) * 280);
    std::filesystem::remove_all(folder);
}
// Waiting for the disk uses hardly any CPU time, so only wall time shows the difference between
// the modes.
BENCHMARK(BM_Save280FilesBatchedVersusOneSyncEach)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
