/*
 * Evaluates template arithmetic while it reads, without building a tree. Each precedence level is
 * a method that calls the next tighter one, from sum through product and unary to primary, which
 * goes back to sum for parentheses. They all move one shared position forward, variables come from
 * the caller's lookup, and fail() throws an Error quoting the expression. Turning a number into
 * short text is a separate step that shares no state with this.
 */
#include "Expr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Files.h"

namespace orvo::resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps a view and a reference, not copies, so text and lookup must outlive it; evaluate uses it
// within one statement.
class Parser {
public:
    Parser(std::string_view text, const NumberLookup& lookup) : text_(text), lookup_(lookup) {}

    double parse() {
        double v = sum();
        skipSpace();
        // Text left over is an error: "2 3" yields 2 and then stops at the 3.
        if (pos_ != text_.size()) fail("unexpected '" + std::string(1, text_[pos_]) + "'");
        return v;
    }

private:
    std::string_view text_;
    const NumberLookup& lookup_;
    std::size_t pos_ = 0;

    [[noreturn]] void fail(const std::string& why) const {
        throw Error("expression '" + std::string(text_) + "': " + why);
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Moves past c only when it is there; on a mismatch just the spaces are consumed, so callers
    // can try one operator after another.
    bool eat(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Looping instead of recursing on the right makes it work left to right: 8-3-2 is 5-2 = 3.
    double sum() {
        double v = product();
        for (;;) {
            if (eat('+')) v += product();
            else if (eat('-')) v -= product();
            else return v;
        }
    }
    double product() {
        double v = unary();
        for (;;) {
            if (eat('*')) v *= unary();
            else if (eat('/')) {
                double d = unary();
                if (d == 0) fail("division by zero");
                v /= d;
            } else if (eat('%')) {
                double d = unary();
                if (d == 0) fail("modulo by zero");
                // The result takes the sign of the left side: -7 % 3 is -1.
                v = std::fmod(v, d);
            } else return v;
        }
    }
    double unary() {
        if (eat('-')) return -unary();
        if (eat('+')) return unary();
        return primary();
    }
    double primary() {
        skipSpace();
        if (eat('(')) {
            double v = sum();
            if (!eat(')')) fail("missing ')'");
            return v;
        }
        if (pos_ >= text_.size()) fail("ends too early");
        char c = text_[pos_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return identifier();
        fail("unexpected '" + std::string(1, c) + "'");
    }
    // Exponents are not read: "1e3" gives 1 and then fails at the e.
    double number() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        return std::stod(std::string(text_.substr(start, pos_ - start)));
    }
    double identifier() {
        std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        std::string name(text_.substr(start, pos_ - start));
        // A '(' makes the name a function, so a variable may still be called min. pi is answered
        // before the lookup and cannot be redefined.
        if (eat('(')) return call(name);
        if (name == "pi") return kPi;
        auto v = lookup_(name);
        if (!v) fail("'" + name + "' is not a number here");
        return *v;
    }
    double call(const std::string& name) {
        std::vector<double> args;
        if (!eat(')')) {
            do args.push_back(sum());
            while (eat(','));
            if (!eat(')')) fail("missing ')' after arguments of " + name);
        }
        // Called on the left of a comma operator, so the count is checked before args is indexed.
        auto need = [&](std::size_t n) {
            if (args.size() != n) fail(name + " takes " + std::to_string(n) + " argument(s)");
        };
        if (name == "sin") return need(1), std::sin(args[0] * kPi / 180);
        if (name == "cos") return need(1), std::cos(args[0] * kPi / 180);
        if (name == "abs") return need(1), std::fabs(args[0]);
        if (name == "floor") return need(1), std::floor(args[0]);
        if (name == "round") return need(1), std::round(args[0]);
        if (name == "sqrt") return need(1), std::sqrt(args[0]);
        if (name == "min") return need(2), std::fmin(args[0], args[1]);
        if (name == "max") return need(2), std::fmax(args[0], args[1]);
        fail("unknown function " + name);
    }
};

} // namespace

double evaluate(std::string_view expression, const NumberLookup& lookup) {
    return Parser(expression, lookup).parse();
}

std::string formatNumber(double value) {
    // Without this, -0.0003 would print as "-0.000" and be trimmed to "-0".
    if (std::fabs(value) < 0.0005) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // A finite value always has a point here, which stops the trimming of zeros: 100 goes
    // "100.000", "100.", "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace orvo::resgen
