// The one entry point of every benchmark program: the game's component types registered first, so a
// benchmark can load any scene.
#include <benchmark/benchmark.h>

#include "game/GameComponents.h"

int main(int argc, char** argv) {
    orvo::registerGameComponents();
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
