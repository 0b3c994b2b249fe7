#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::resgen {

// The template language of the art sources:
//   {{name}}              the variable's value, or the palette colour of that name; a variable
//                         whose value is "@gold" stands for the palette colour gold
//   {{=expression}}       arithmetic over variables, see Expr.h
//   {{#name}}...{{/name}} kept when the variable is set and not "0", "false" or empty
//   {{^name}}...{{/name}} kept otherwise
//   {{>picture/name}}     the drawing of another picture (its SVG without the outer element);
//   {{>$name}}            the same for the picture the variable names
// An unknown variable is an error: a typo must never become an empty attribute.
struct TemplateContext {
    std::function<std::optional<std::string>(std::string_view)> lookup;
    std::function<std::optional<std::string>(std::string_view)> palette;
    std::function<std::string(std::string_view)> partial;
};

std::string expandTemplate(std::string_view text, const TemplateContext& context);

bool isTruthy(std::string_view value);

} // namespace orvo::resgen
