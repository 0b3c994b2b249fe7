#include "engine/anim/RandomStream.h"

namespace orvo {
namespace {
// Lends the engine generator to a stream for one draw and gives the game's state back.
class Borrow {
public:
    explicit Borrow(Random::State& stream) : stream_(stream), saved_(Random::state()) { Random::setState(stream_); }
    ~Borrow() {
        stream_ = Random::state();
        Random::setState(saved_);
    }
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;

private:
    Random::State& stream_;
    Random::State saved_;
};
} // namespace

RandomStream::RandomStream(std::uint32_t seed) { reseed(seed); }

void RandomStream::reseed(std::uint32_t seed) {
    Borrow b(state_);
    Random::initState(seed);
}

} // namespace orvo
