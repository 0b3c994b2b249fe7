/*
 * Parses JSON text into an ordered document within a nesting limit, and narrows its numbers to int
 * or float with range checks. parseBoundedJson first scans the raw text for depth, then lets the
 * library's event parser drive a DocumentBuilder that writes straight into the caller's document.
 * The builder keeps a stack of open containers; an event that returns false stops the parse with
 * the reason in the shared error text. A failed parse leaves the document null, never half filled.
 */
#include "engine/scene/BoundedJson.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace orvo {

using Json = nlohmann::ordered_json;

// Counts opening brackets against closing ones, whatever their kind; matching '[' with ']' is left
// to the parser. With maxNesting 1, "[[1]]" gives 1, the offset of the second bracket, while
// "[\"[\"]" gives npos because the inner bracket is text.
std::size_t firstTooDeep(std::string_view text, int maxNesting) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and the second of two backslashes does not escape what follows.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

namespace {

// Builds the document from the parser's events. The library's own builder looks each new key up in
// the ordered object, which is quadratic in the key count; here keys go to the end of the object
// and a set per open object catches repeats.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DocumentBuilder(Json& root, int maxNesting, std::string& error)
        : root_(root), maxNesting_(maxNesting), error_(error) {}

    bool null() { return put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return put(Json(v)) != nullptr; }
    bool string(string_t& v) { return put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t&) { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k) {
        Open& top = stack_.back();
        // The set takes its own copy of the key here, before the string is moved into the member
        // below.
        if (!top.keys.insert(k).second) return refuse("key '" + k + "' appears twice in one object at " + where());
        // Going to the vector underneath the ordered object appends directly; the object's own
        // emplace would search all its keys first.
        auto& members = static_cast<Json::object_t::Container&>(*top.value->get_ptr<Json::object_t*>());
        members.emplace_back(std::move(k), Json());
        // The member exists with a null value until put fills it. The pointer holds until the next
        // key is appended to this object, and the parser delivers the value before that.
        pending_ = &members.back().second;
        return true;
    }

    // The parser reports bad syntax and numbers out of range here. Returning false ends the parse
    // without an exception.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says what and where.
        if (const auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        error_ = "at byte " + std::to_string(position) + ": " + what;
        return false;
    }

private:
    // `value` points into the parent's storage. That storage can only move when the parent gets
    // another child, and by then this one has been closed and popped.
    struct Open {
        Json* value;
        std::unordered_set<std::string> keys;
    };

    // Places a finished value or a new empty container: as the root when nothing is open, at the
    // end of an open array, or in the member that the last key made. The address returned is what
    // open pushes on the stack.
    Json* put(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *pending_ = std::move(v);
        return pending_;
    }
    bool open(Json empty) {
        // Checked before the container is added: with a limit of 2, two open containers are
        // accepted and the third is refused.
        if (static_cast<int>(stack_.size()) >= maxNesting_)
            return refuse("nesting deeper than " + std::to_string(maxNesting_) + " levels at " + where());
        Json* made = put(std::move(empty));
        stack_.push_back({made, {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    bool refuse(const std::string& problem) {
        error_ = problem;
        return false;
    }
    // A path into the document such as objects[2].children[0].
    std::string where() const {
        std::string path;
        for (const Open& o : stack_) {
            if (o.value->is_array()) {
                if (!o.value->empty()) path += "[" + std::to_string(o.value->size() - 1) + "]";
            } else if (!o.value->empty()) {
                const auto& members = static_cast<const Json::object_t::Container&>(*o.value->get_ptr<const Json::object_t*>());
                path += (path.empty() ? "" : ".") + members.back().first;
            }
        }
        return path.empty() ? "the top" : path;
    }

    Json& root_;
    int maxNesting_;
    std::string& error_;
    std::vector<Open> stack_;
    Json* pending_ = nullptr;
};

} // namespace

// The builder must not run before the depth scan has passed. Its own errors and the library's
// exceptions both end in the reset below.
bool parseBoundedJson(std::string_view text, int maxNesting, Json& out, std::string& error) {
    if (const std::size_t at = firstTooDeep(text, maxNesting); at != std::string_view::npos) {
        error = "at byte " + std::to_string(at) + ": nesting deeper than " + std::to_string(maxNesting) + " levels";
        return false;
    }
    out = Json();
    DocumentBuilder builder(out, maxNesting, error);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return true;
    } catch (const std::exception& e) {
        error = std::string("cannot be parsed: ") + e.what();
    }
    // The builder wrote into `out` as it went, so what it had built is thrown away.
    out = Json();
    if (error.empty()) error = "cannot be parsed";
    return false;
}

// Leaves `out` untouched when it returns false. A number written with a fraction or exponent, such
// as 3.0, is a float to the library and is refused.
bool jsonToInt(const Json& j, int& out) {
    // Unsigned values go first because is_number_integer is true for them too: read as signed,
    // 18446744073709551615 would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto v = j.get<Json::number_unsigned_t>();
        if (v > static_cast<Json::number_unsigned_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<Json::number_integer_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool jsonToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused as well. 1e39
    // fits a double but is above FLT_MAX, about 3.4e38, and is refused before the cast.
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace orvo
