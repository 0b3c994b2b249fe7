// Rich-text markup in log lines and panel texts: runs that hold every shown character exactly once.
#include "FuzzTargets.h"

#include "engine/ui/RichText.h"

namespace orvo::fuzz {

std::string richText(std::string_view bytes) {
    const Color base{0.25f, 0.5f, 0.75f, 0.5f};
    const auto runs = parseRichText(bytes, base);
    std::string shown;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        if (run.text.empty()) return "an empty run";
        if (i > 0 && runs[i - 1].color == run.color && runs[i - 1].bold == run.bold) return "two neighbouring runs of one style";
        // A fading text fades its coloured parts too.
        if (!(run.color.a >= 0.f && run.color.a <= base.a)) return "a run more opaque than its text";
        shown += run.text;
    }
    if (shown.size() > bytes.size()) return "more shown than written";
    if (stripRichText(bytes) != shown) return "the stripped text differs from the runs";
    Color color;
    (void)parseColor(bytes, color);
    return {};
}

} // namespace orvo::fuzz
