/*
 * Keeps one process-wide state: install clears the error and installFailure drops the release, so
 * neither outlives the other's arrival.
 */
#include "game/flow/ReleaseConfig.h"

#include <utility>

namespace orvo {

namespace {
struct State {
    std::optional<Release> release;
    std::string error;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void ReleaseConfig::install(Release release) {
    state().release = std::move(release);
    state().error.clear();
}

void ReleaseConfig::installFailure(std::string error) {
    state().release.reset();
    state().error = std::move(error);
}

// The pointer refers to the stored object itself and holds only until the next installFailure or
// reset.
const Release* ReleaseConfig::current() { return state().release ? &*state().release : nullptr; }

const std::string& ReleaseConfig::error() { return state().error; }

void ReleaseConfig::reset() { state() = {}; }

} // namespace orvo
