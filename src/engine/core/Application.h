#pragma once
#include <functional>
#include <string>

namespace orvo {

// What the game may ask of the device. The platform backend installs the real actions;
// without one, requests are recorded and logged.
class Application {
public:
    struct Backend {
        std::function<void()> quit;
        std::function<bool(const std::string& url)> openUrl;
        std::function<void(bool)> keepScreenAwake;
    };

    static void quit();
    static bool isQuitRequested();
    static bool openURL(const std::string& url);
    static void setKeepScreenAwake(bool on);
    static bool keepScreenAwake();
    static const std::string& lastOpenedUrl();

    static void installBackend(Backend backend);
    static void reset();
};

} // namespace orvo
