// Preference store: the cost of the end-of-frame flush, and of a read from the in-memory values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

// A store in a fresh folder under /tmp, removed afterwards.
struct TempStore {
    TempStore() {
        char pattern[] = "/tmp/hw-prefs-bench-XXXXXX";
        dir = mkdtemp(pattern);
        log.SetStderr(false);
        prefs = engine::PrefStore::OpenFile(dir / "prefs.db", log);
    }
    ~TempStore() {
        prefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    engine::Log log;
    std::unique_ptr<engine::PrefStore> prefs;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("Key" + std::to_string(i));
    return keys;
}

// One frame that wrote 100 values, committed in one transaction.
void BM_PrefsFlush100Writes(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(100);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i)
            store.prefs->SetInt(keys[i], round * 100 + i);
        store.prefs->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PrefsFlush100Writes)->Unit(benchmark::kMicrosecond);

// A read of a present key among the game's few dozen.
void BM_PrefsGetInt(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(60);
    for (int i = 0; i < 60; ++i)
        store.prefs->SetInt(keys[i], i);
    store.prefs->Flush();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.prefs->GetInt(keys[i]));
        i = (i + 1) % 60;
    }
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
