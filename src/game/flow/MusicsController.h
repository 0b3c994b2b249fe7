#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class AudioSource;

enum class MusicsControllerMode { Random = 0, Sequence = 1 };

// A playlist: plays its tracks one after another, in order (repeating) or at random. The random
// mode draws from all tracks but the last. It plays whatever the stored music switch says.
class MusicsController : public Component {
public:
    // Sound resource names.
    std::vector<std::string> musics;
    AudioSource* player = nullptr;
    bool isAutoStart = true;
    bool isRandom = true;
    MusicsControllerMode mode = MusicsControllerMode::Sequence;
    bool isThisStarted = false;
    // The next track in sequence mode.
    int index = 0;
    // Set on creation.
    static inline MusicsController* me = nullptr;

    void describe(Fields& f) override;

    static void addAudioClips(const std::vector<std::string>& clips);
    static void startThis(MusicsControllerMode mode);
    // The track in play runs to its end; no new one starts.
    static void stopThis();

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void begin(MusicsControllerMode newMode);
    int nextTrack();
};

} // namespace orvo
