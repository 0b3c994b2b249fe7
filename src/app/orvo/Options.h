#pragma once
#include <optional>
#include <string>

namespace orvo::app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    int frames = 600;
    float delta = 1.f / 60.f;
    std::optional<unsigned> seed;
    std::string scene = "landing";
    bool sceneChosen = false;  // --scene was given: a development run of one scene
    std::string dataDir;
    std::string contentDir;
    std::string resourceDir;
    std::string releaseFile;
    std::string screenshot;
    std::string script;
    std::string exportSave;  // write the player's state to this file and end
    std::string importSave;  // bring the player's state back from this file and end
    std::string record;      // write the run's seed, start, frame times and inputs to this file
    std::string replay;      // play a recorded run back headless and check that it ends the same
    std::string watch;       // play a recording or a shared run's link, never touching the save
    // How the window draws: "" lets the game choose (software where the graphics card is a CPU
    // rasteriser), else "software" or "accelerated".
    std::string renderer;
    bool noVibration = false;  // the stored vibration switch is left as it is
    bool reduceFlashing = false;  // the stored reduce-flashing switch is left as it is
    bool help = false, version = false;
};

// Parses the command line; on a bad argument returns nothing and sets error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();
// The line that follows a refused command line.
const char* tryHelp();

} // namespace orvo::app
