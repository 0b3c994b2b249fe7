/*
 * Expands the {{...}} tags of an art source into finished text. expandTemplate walks the text with
 * nextTag, copies what lies between the tags and fills each tag through the callbacks of its
 * context; a section that is kept goes through the same function again. Text that a callback
 * returns is inserted as it is and not scanned for further tags.
 */
#include "Template.h"

#include <cstdlib>

#include "Expr.h"
#include "Files.h"

namespace orvo::resgen {

namespace {

std::string trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, e - b + 1));
}

struct Tag {
    std::size_t begin = 0; // position of "{{"
    std::size_t end = 0;   // position after "}}"
    char kind = 0;         // 0 plain, '#', '^', '/', '=', '>'
    std::string body;
};

// Returns nothing when no tag is left. The offsets count from the start of text, not from `from`,
// and the first "}}" ends the tag.
std::optional<Tag> nextTag(std::string_view text, std::size_t from) {
    std::size_t b = text.find("{{", from);
    if (b == std::string_view::npos) return std::nullopt;
    std::size_t e = text.find("}}", b + 2);
    if (e == std::string_view::npos) throw Error("unclosed '{{' at offset " + std::to_string(b));
    Tag tag;
    tag.begin = b;
    tag.end = e + 2;
    std::string inner = trim(text.substr(b + 2, e - b - 2));
    if (!inner.empty() && std::string_view("#^/=>").find(inner[0]) != std::string_view::npos) {
        tag.kind = inner[0];
        // Trimmed again, so "{{# name }}" and "{{#name}}" give the same body.
        inner = trim(std::string_view(inner).substr(1));
    }
    tag.body = inner;
    return tag;
}

// Finds the {{/name}} that closes a section opened just before `from`.
Tag findClose(std::string_view text, std::size_t from, const std::string& name) {
    // Counts only sections of the same name: in {{#a}}{{#a}}{{/a}}{{/a}} the depth goes 1, 2, 1, 0
    // and the last tag is returned.
    int depth = 1;
    std::size_t pos = from;
    while (auto tag = nextTag(text, pos)) {
        pos = tag->end;
        if ((tag->kind == '#' || tag->kind == '^') && tag->body == name) ++depth;
        if (tag->kind == '/' && tag->body == name && --depth == 0) return *tag;
    }
    throw Error("section '" + name + "' is never closed");
}

// A variable hides a palette colour of the same name. A leading "@" is followed once, and only
// into the palette.
std::string resolve(std::string_view name, const TemplateContext& context) {
    auto value = context.lookup(name);
    if (!value) value = context.palette(name);
    if (!value) throw Error("unknown variable '" + std::string(name) + "'");
    if (!value->empty() && (*value)[0] == '@') {
        auto colour = context.palette(std::string_view(*value).substr(1));
        if (!colour) throw Error("'" + *value + "' is not a palette colour");
        return *colour;
    }
    return *value;
}

} // namespace

// Compares the exact text, so "0.0" counts as true.
bool isTruthy(std::string_view value) {
    return !value.empty() && value != "0" && value != "false";
}

std::string expandTemplate(std::string_view text, const TemplateContext& context) {
    std::string out;
    std::size_t pos = 0;
    while (auto tag = nextTag(text, pos)) {
        out.append(text.substr(pos, tag->begin - pos));
        pos = tag->end;
        switch (tag->kind) {
        case 0:
            out += resolve(tag->body, context);
            break;
        case '=': {
            NumberLookup numbers = [&](std::string_view name) -> std::optional<double> {
                auto v = context.lookup(name);
                if (!v) return std::nullopt;
                char* end = nullptr;
                double d = std::strtod(v->c_str(), &end);
                // The whole value must be a number: "12px" is turned down instead of being read as
                // 12.
                if (end == v->c_str() || *end != '\0') return std::nullopt;
                return d;
            };
            out += formatNumber(evaluate(tag->body, numbers));
            break;
        }
        case '>':
            // {{>$var}} includes the picture the variable names.
            out += context.partial(tag->body.rfind('$', 0) == 0 ? resolve(tag->body.substr(1), context) : tag->body);
            break;
        case '#':
        case '^': {
            // A section that is dropped is not expanded, so an unknown variable inside it raises
            // no error. An unset section name counts as off.
            Tag close = findClose(text, tag->end, tag->body);
            auto value = context.lookup(tag->body);
            bool on = value && isTruthy(*value);
            if (on == (tag->kind == '#')) out += expandTemplate(text.substr(tag->end, close.begin - tag->end), context);
            pos = close.end;
            break;
        }
        // Matching closing tags are skipped along with their section, so one that turns up here
        // has no opening tag in this text.
        case '/':
            throw Error("'{{/" + tag->body + "}}' closes nothing");
        }
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace orvo::resgen
