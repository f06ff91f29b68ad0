// Throughput of the pure core: the pick of one game and the settlement of one game.
#include <benchmark/benchmark.h>

#include "handicap/pick.h"
#include "review/settlement.h"

using namespace linesmith;

namespace {

// Only the spread varies between calls; the teams, their statistics and the home advantage of 3
// stay fixed, so the benchmarked games differ in nothing else.
handicap::Matchup workedExample(float visitorSpread) {
    handicap::Matchup m;
    m.visitor.number = 2;
    m.visitor.stats = league::TeamStats{1200, 2000, 1100, 1900, 200, 180};
    m.visitor.gamesPlayed = 10;
    m.home.number = 28;
    m.home.stats = league::TeamStats{1000, 2200, 1300, 2100, 220, 210};
    m.home.gamesPlayed = 10;
    m.visitorSpread = visitorSpread;
    m.homeFieldAdvantage = 3;
    return m;
}

void BM_computePick(benchmark::State& state) {
    // Built before the timed loop, so that constructing the games does not count towards the
    // measured time.
    const handicap::Matchup games[] = {workedExample(3), workedExample(3.5f), workedExample(1.5f)};
    std::size_t i = 0;
    for (auto _ : state) {
        // The index runs 0, 1, 2 and back to 0, so successive iterations take different spreads;
        // DoNotOptimize keeps the compiler from dropping a result that nothing reads.
        benchmark::DoNotOptimize(handicap::computePick(games[i++ % 3]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_computePick);

void BM_settleGame(benchmark::State& state) {
    int code = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(review::settleGame(24, 21, -3.5f, code, 100, 0.1f));
        // Steps the code through 1 to 9: 8 % 9 + 1 gives 9, then 9 % 9 + 1 gives 1 again.
        code = code % 9 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_settleGame);

void BM_bumpRecordText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(review::bumpRecordText("9-2-0   ", review::RecordBump::Win));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bumpRecordText);

}  // namespace

BENCHMARK_MAIN();
