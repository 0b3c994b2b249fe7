/*
 * Steps the frame loop without a window and turns a text script into a list of inputs. The pointer
 * and key methods only queue events, which wait for a later step(). For scripts, readInputScript
 * loads the bytes and parseInputScript cuts them into lines, Words cuts a line into words, and the
 * two number readers accept a word only if all of it is a number. The first bad line discards the
 * whole script.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/resources/FileBytes.h"

namespace orvo {

void HeadlessRunner::step() { step(delta_); }

void HeadlessRunner::step(float delta) {
    FrameLoop::step(delta);
    ++frames_;
}

void HeadlessRunner::run(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void HeadlessRunner::pointerDown(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Down, at, pointerId});
}
void HeadlessRunner::pointerMove(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Move, at, pointerId});
}
void HeadlessRunner::pointerUp(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Up, at, pointerId});
}

// The release is only queued here, so the caller must step once more for a frame to see it.
// Without the step between, both events would fall on the same frame.
void HeadlessRunner::tap(Vec2 at) {
    pointerDown(at);
    step();
    pointerUp(at);
}

// As with tap(), one frame runs with the key held and the release waits for the next step.
void HeadlessRunner::backKey() {
    Input::queueKey(Key::Back, true);
    step();
    Input::queueKey(Key::Back, false);
}

namespace {

// The words of one line, as a stream would read them, without making a stream per line: a
// battle's script has thousands of lines.
class Words {
public:
    // Only a view is kept, so the line's text must outlive this object and the words it returns.
    explicit Words(std::string_view line) : rest_(line) {}

    // From "12 tap" this returns "12" and leaves " tap". The last word has no space after it, so
    // the npos found there is cut to the length left.
    std::optional<std::string_view> next() {
        const std::size_t begin = rest_.find_first_not_of(kSpace);
        if (begin == std::string_view::npos) return std::nullopt;
        rest_.remove_prefix(begin);
        const std::size_t end = std::min(rest_.find_first_of(kSpace), rest_.size());
        const std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }

private:
    // '\r' is among the spaces so that lines ending in "\r\n" parse the same; '\n' never gets
    // here, as the lines are already split on it.
    static constexpr std::string_view kSpace = " \t\r\v\f";
    std::string_view rest_;
};

std::optional<int> wholeNumber(std::optional<std::string_view> word) {
    if (!word) return std::nullopt;
    std::string_view digits = *word;
    // std::from_chars refuses a leading '+', so "+5" is read as "5". A lone "+" is left as it is
    // and fails below.
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end must be reached, so "12x" is refused, as is a number too large for an int.
    if (problem != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A finite coordinate: "nan", "inf" and numbers beyond a float are refused.
std::optional<float> coordinate(std::optional<std::string_view> word) {
    if (!word) return std::nullopt;
    // strtof needs a terminated string, which a view into the line does not give.
    const std::string text(*word);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old value would refuse a
    // good number.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::vector<ScriptedInput> parseInputScript(const std::string& text, std::string& error) {
    std::vector<ScriptedInput> out;
    int number = 0;
    // Gives the empty list that each bad line returns, with the current line number in front of
    // the reason.
    auto refuse = [&](const std::string& problem) {
        error = "line " + std::to_string(number) + ": " + problem;
        return std::vector<ScriptedInput>{};
    };
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the text's size; `at` then becomes size + 1, which
        // ends the loop.
        const std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, newline - at);
        at = newline + 1;
        ++number;
        // Measured before the comment is cut off, so comments count towards the limit.
        if (line.size() > kMaxScriptLine)
            return refuse("longer than " + std::to_string(kMaxScriptLine) + " characters");
        line = line.substr(0, line.find('#'));
        Words words(line);
        const std::optional<std::string_view> first = words.next();
        if (!first) continue;
        const std::optional<int> frame = wholeNumber(first);
        if (!frame) return refuse("expected a frame number");
        ScriptedInput in;
        in.frame = *frame;
        if (in.frame < 0) return refuse("frame " + std::to_string(in.frame) + " is before the first frame");
        // Equal frames are allowed, so several inputs can share one: 10 after 10 passes, 9 after
        // 10 is refused.
        if (!out.empty() && in.frame < out.back().frame)
            return refuse("frame " + std::to_string(in.frame) + " comes after frame " + std::to_string(out.back().frame));
        in.action = std::string(words.next().value_or(""));
        const bool needsPoint = in.action == "down" || in.action == "up" || in.action == "move" || in.action == "tap";
        if (needsPoint) {
            const std::optional<float> x = coordinate(words.next());
            // y is read only after a good x, so an empty y stands for either one missing or bad.
            const std::optional<float> y = x ? coordinate(words.next()) : std::nullopt;
            if (!y) return refuse("'" + in.action + "' needs x and y");
            in.at = {*x, *y};
        } else if (in.action != "back") {
            return refuse("unknown action '" + in.action + "'");
        }
        if (const auto extra = words.next()) return refuse("unexpected '" + std::string(*extra) + "' after the command");
        out.push_back(std::move(in));
    }
    return out;
}

std::vector<ScriptedInput> readInputScript(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readFileBytes(file, kMaxScriptBytes, text, error)) return {};
    auto script = parseInputScript(text, error);
    if (!error.empty()) error = file.string() + ": " + error;
    return script;
}

} // namespace orvo
