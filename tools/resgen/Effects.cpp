/*
 * Renders a one-shot sound from a JSON recipe in a fixed order: parse the layers, work out the
 * total length, mix the layers into one mono buffer, add the echo, fade the end and normalise. The
 * length is settled first because the buffer is sized from it. Recipe errors are rethrown with the
 * sound's name.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Files.h"
#include "Synth.h"

namespace orvo::resgen {

using nlohmann::json;

Audio renderEffect(const json& recipe, const std::string& name) {
    try {
        std::vector<Layer> layers;
        for (const auto& l : recipe.at("layers")) {
            layers.push_back(Layer::parse(l, 0));
            // The buffer is sized from the layers, so one that would hold its level has to say
            // when it ends.
            if (layers.back().env.s > 0 && layers.back().dur <= 0)
                throw Error("a layer that sustains (env.s > 0) needs a \"dur\"");
        }
        if (layers.empty()) throw Error("no layers");
        double length = 0;
        for (const auto& l : layers) length = std::max(length, l.start + layerLength(l, 1e9));
        double echoDelay = 0, echoFeedback = 0, echoMix = 0;
        if (recipe.contains("echo")) {
            const json& e = recipe.at("echo");
            echoDelay = e.value("delay", 0.12);
            // Stays below 1 so that the echoes die out. With 0.3, log(0.003)/log(0.3) is 4.8, so 5
            // repeats of 0.12 s add 0.6 s.
            echoFeedback = std::clamp(e.value("feedback", 0.3), 0.01, 0.9);
            echoMix = e.value("mix", 0.4);
            // Until the echoes fall below -50 dB.
            length += echoDelay * std::ceil(std::log(0.003) / std::log(std::max(echoFeedback, 0.01)));
        }
        const double fade = recipe.value("fade", 0.01);
        std::vector<float> mono(static_cast<std::size_t>(length * kSampleRate) + 1, 0.0f);
        for (const auto& l : layers) renderLayer(l, 0, 1e9, 1.0f, mono, 0);
        mono.resize(static_cast<std::size_t>(length * kSampleRate) + 1);
        if (echoDelay > 0) {
            const auto d = static_cast<std::size_t>(echoDelay * kSampleRate);
            std::vector<float> wet(mono.size(), 0.0f);
            for (std::size_t n = d; n < mono.size(); ++n)
                wet[n] = static_cast<float>((mono[n - d] + wet[n - d]) * echoFeedback);
            // Dividing by the feedback puts the first echo at mix itself: mix 0.4 and feedback 0.3
            // give 0.4, 0.12, 0.036.
            for (std::size_t n = 0; n < mono.size(); ++n) mono[n] += static_cast<float>(wet[n] * echoMix / std::max(echoFeedback, 0.01));
        }
        // The last sample becomes exactly zero, even with fade 0, as k = 0 scales it. Normalising
        // comes later, so the peak holds for the finished sound.
        const auto fadeSamples = std::min(mono.size(), static_cast<std::size_t>(fade * kSampleRate) + 1);
        for (std::size_t k = 0; k < fadeSamples; ++k)
            mono[mono.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fadeSamples);
        Audio audio;
        audio.channels = 1;
        audio.samples = std::move(mono);
        normalize(audio, static_cast<float>(std::min(recipe.value("peak", 0.8), 0.95)));
        return audio;
    } catch (const json::exception& e) {
        throw Error("sound '" + name + "': " + e.what());
    } catch (const Error& e) {
        throw Error("sound '" + name + "': " + e.what());
    }
}

} // namespace orvo::resgen
