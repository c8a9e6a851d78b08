/*
 * Turns expression text into a tree of ExprNode and evaluates that tree against a Scope, which
 * supplies the variables, colours and text tables. The Parser is a recursive descent with one
 * method per precedence level, from "or" down to single operands. Quoted text goes through
 * compileText(), which compiles each {...} part in turn, so parser and text splitter call each
 * other. Names, function names and argument counts are checked only during evaluation, where
 * call() handles the built-in functions. Errors in either phase are thrown as ArtError with the
 * location stored at compile time.
 */
#include "Expression.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "TextTables.h"
#include "engine/core/Utf8.h"

namespace artgen {

namespace {

using Op = ExprNode::Op;

ExprPtr literal(Value v, const SourceLocation& where) {
    auto n = std::make_shared<ExprNode>();
    n->op = Op::Literal;
    n->literal = std::move(v);
    n->where = where;
    return n;
}

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a number at s[i]; false when there is none.
bool readNumber(std::string_view s, std::size_t& i, double& out) {
    // The position i moves only on success, so a caller can try something else after a failure.
    std::size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const std::size_t digits = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && isDigit(s[j])) ++j;
    }
    // At least one digit is needed beside the dot: "5." and ".5" are numbers, while "." and "-"
    // are not.
    if (j == digits || (j == digits + 1 && s[digits] == '.')) return false;
    // The exponent counts only when a digit follows: "2e3" is read whole, but "2em" stops after
    // the 2 and leaves "em".
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (k < s.size() && isDigit(s[k])) {
            while (k < s.size() && isDigit(s[k])) ++k;
            j = k;
        }
    }
    out = std::strtod(std::string(s.substr(i, j - i)).c_str(), nullptr);
    i = j;
    return true;
}

// Holds a view of the source, not a copy, so the text must outlive the parser. From loosest to
// tightest the levels are: or, and, not, comparison, + and -, * / and %, unary minus, operand.
class Parser {
public:
    Parser(std::string_view s, const SourceLocation& where) : s_(s), where_(where) {}

    ExprPtr parseAll() {
        auto e = parseOr(0);
        skip();
        // Each level stops at the first token it does not know, so anything left over shows up
        // only here.
        if (i_ != s_.size()) fail("unexpected '" + std::string(s_.substr(i_, 12)) + "'");
        return e;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw ArtError(where_, "in expression (" + std::string(s_) + "): " + why);
    }
    // Only spaces and tabs separate tokens; a line break in an expression is an error.
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    // Looks without consuming; callers step over the word themselves. The check after the word
    // keeps "order" from being read as "or".
    bool peekWord(std::string_view w) {
        skip();
        if (s_.substr(i_, w.size()) != w) return false;
        const std::size_t e = i_ + w.size();
        return e >= s_.size() || !isIdentChar(s_[e]);
    }
    // Matches a plain prefix with no check of what follows, so it suits symbols; words go through
    // peekWord().
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(i_, tok.size()) == tok) {
            i_ += tok.size();
            return true;
        }
        return false;
    }
    ExprPtr node(Op op, std::vector<ExprPtr> args) {
        auto n = std::make_shared<ExprNode>();
        n->op = op;
        n->args = std::move(args);
        n->where = where_;
        return n;
    }
    // Limits the recursion. One pair of brackets runs through all eight levels and so costs 8 of
    // the allowed depth.
    void guard(int depth) {
        if (depth > Expression::kMaxDepth) fail("nested too deeply");
    }

    ExprPtr parseOr(int d) {
        guard(d);
        auto l = parseAnd(d + 1);
        // The loop makes the operators group from the left, and a long chain does not use up
        // parsing depth.
        while (peekWord("or")) {
            i_ += 2;
            l = node(Op::Or, {l, parseAnd(d + 1)});
        }
        return l;
    }
    ExprPtr parseAnd(int d) {
        guard(d);
        auto l = parseNot(d + 1);
        while (peekWord("and")) {
            i_ += 3;
            l = node(Op::And, {l, parseNot(d + 1)});
        }
        return l;
    }
    ExprPtr parseNot(int d) {
        guard(d);
        // "not" binds more loosely than a comparison: "not a == b" means not (a == b).
        if (peekWord("not")) {
            i_ += 3;
            return node(Op::Not, {parseNot(d + 1)});
        }
        return parseCompare(d + 1);
    }
    ExprPtr parseCompare(int d) {
        guard(d);
        auto l = parseAdd(d + 1);
        // Two-character operators come before their one-character beginnings; otherwise "<=" would
        // match "<" and leave a stray "=".
        static const std::pair<const char*, Op> ops[] = {{"==", Op::Eq}, {"!=", Op::Ne},
                                                         {"<=", Op::Le}, {">=", Op::Ge},
                                                         {"<", Op::Lt},  {">", Op::Gt}};
        // There is at most one comparison per level: in "a < b < c" the second "<" is left over
        // and reported by parseAll(). Brackets allow it.
        for (const auto& [tok, op] : ops)
            if (eat(tok)) return node(op, {l, parseAdd(d + 1)});
        return l;
    }
    ExprPtr parseAdd(int d) {
        guard(d);
        auto l = parseMul(d + 1);
        for (;;) {
            // A sign after an operand is always an operator here, so "8 -3" subtracts and gives 5.
            // Grouping is from the left: 10 - 3 - 2 is 5.
            if (eat("+")) {
                l = node(Op::Add, {l, parseMul(d + 1)});
            } else if (eat("-")) {
                l = node(Op::Sub, {l, parseMul(d + 1)});
            } else {
                return l;
            }
        }
    }
    ExprPtr parseMul(int d) {
        guard(d);
        auto l = parseUnary(d + 1);
        for (;;) {
            if (eat("*")) {
                l = node(Op::Mul, {l, parseUnary(d + 1)});
            } else if (eat("/")) {
                l = node(Op::Div, {l, parseUnary(d + 1)});
            } else if (eat("%")) {
                l = node(Op::Mod, {l, parseUnary(d + 1)});
            } else {
                return l;
            }
        }
    }
    ExprPtr parseUnary(int d) {
        guard(d);
        skip();
        // A minus directly before a digit or dot is left for the number reader, so "-3" becomes
        // one literal; "-x" and "- 3" become a Neg node.
        if (i_ < s_.size() && s_[i_] == '-' &&
            !(i_ + 1 < s_.size() && (isDigit(s_[i_ + 1]) || s_[i_ + 1] == '.'))) {
            ++i_;
            return node(Op::Neg, {parseUnary(d + 1)});
        }
        return parsePrimary(d + 1);
    }
    ExprPtr parsePrimary(int d) {
        guard(d);
        skip();
        if (i_ >= s_.size()) fail("an operand is missing");
        const char c = s_[i_];
        if (c == '(') {
            ++i_;
            // Brackets leave no node of their own; they only restart at the loosest level.
            auto e = parseOr(d + 1);
            if (!eat(")")) fail("')' is missing");
            return e;
        }
        if (c == '"') {
            std::string text;
            ++i_;
            // The scan knows nothing of braces, so a quote inside a {...} part must be written
            // with a backslash. A backslash before n gives a line break, and before another
            // character it gives that character.
            while (i_ < s_.size() && s_[i_] != '"') {
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                    text += s_[i_ + 1] == 'n' ? '\n' : s_[i_ + 1];
                    i_ += 2;
                    continue;
                }
                text += s_[i_++];
            }
            if (i_ >= s_.size()) fail("a quoted text is not closed");
            ++i_;
            // The escapes are already resolved at this point, so "\{" still opens an expression; a
            // literal brace has to be doubled.
            return Expression::compileText(text, where_);
        }
        if (c == '#') {
            std::size_t j = i_ + 1;
            while (j < s_.size() && isIdentChar(s_[j])) ++j;
            Colour col;
            const std::string hex(s_.substr(i_, j - i_));
            if (!Colour::parseHex(hex, col)) fail("'" + hex + "' is not a colour");
            i_ = j;
            return literal(Value::colour(col), where_);
        }
        double num = 0;
        // A minus reaches this point only when parseUnary() saw a digit or dot after it. A leading
        // plus is not accepted in an expression.
        if (isDigit(c) || c == '.' || c == '-') {
            if (!readNumber(s_, i_, num)) fail("a number is malformed");
            return literal(Value::number(num), where_);
        }
        if (isIdentStart(c)) {
            std::size_t j = i_;
            while (j < s_.size() && isIdentChar(s_[j])) ++j;
            std::string name(s_.substr(i_, j - i_));
            i_ = j;
            // Tested before the constants below, and blanks may stand before the bracket: "min (a,
            // b)" is a call as well.
            if (eat("(")) {
                auto n = std::make_shared<ExprNode>();
                n->op = Op::Call;
                n->name = name;
                n->where = where_;
                skip();
                // An empty argument list is legal syntax; whether the function allows it is
                // decided in call().
                if (!eat(")")) {
                    for (;;) {
                        n->args.push_back(parseOr(d + 1));
                        if (eat(")")) break;
                        if (!eat(",")) fail("',' or ')' expected in the arguments of " + name);
                    }
                }
                return n;
            }
            // These three words are constants, so a variable with one of these names cannot be
            // read from an expression.
            if (name == "none") return literal(Value::text("none"), where_);
            if (name == "true") return literal(Value::number(1), where_);
            if (name == "false") return literal(Value::number(0), where_);
            auto n = std::make_shared<ExprNode>();
            n->op = Op::Var;
            n->name = std::move(name);
            n->where = where_;
            return n;
        }
        fail(std::string("unexpected '") + c + "'");
    }

    std::string_view s_;
    // Never passes the end of s_, which the substr() calls depend on.
    std::size_t i_ = 0;
    SourceLocation where_;
};

[[noreturn]] void fail(const ExprNode& e, const std::string& why) {
    throw ArtError(e.where, why);
}

// Strict on purpose of use: a text value is refused even if it holds digits. The message names the
// operator or function given in `what`.
double num(const ExprNode& e, const Value& v, const char* what) {
    if (!v.isNumber())
        fail(e, std::string(what) + " needs a number, not " + Value::kindName(v.kind()) + " (" +
                    v.display() + ")");
    return v.asNumber();
}

// The scope decides what counts as a colour, so a value need not be of the colour kind itself.
Colour colourOf(const ExprNode& e, const Value& v, const Scope& scope, const char* what) {
    if (const std::optional<Colour> c = scope.colourOf(v)) return *c;
    fail(e, std::string(what) + " needs a colour, not " + Value::kindName(v.kind()) + " (" +
                v.display() + ")");
}

// A stable hash of values for rand(): the same arguments always give the same number.
std::uint64_t hashValues(const std::vector<Value>& vs) {
    // The start value, the loop and the final mixing together fix the result of rand() and
    // randi(); changing any of them changes every drawing that uses those.
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& v : vs) {
        const std::string s = v.display();
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // Closes each value with a byte that UTF-8 never contains, so ("ab", "c") and ("a", "bc")
        // hash differently.
        h ^= 0xff;
        h *= 1099511628211ull;
    }
    // Spreads the bits, so that inputs differing only at their end still give widely different
    // numbers.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Finds the function by comparing names one after another. if() and defined() come first because
// they need the unevaluated arguments; the rest work on the evaluated list.
Value call(const ExprNode& e, const Scope& scope) {
    const std::string& f = e.name;
    // Lazy ones first.
    if (f == "if") {
        if (e.args.size() != 3) fail(e, "if(condition, then, else) takes 3 arguments");
        // Only the chosen branch is evaluated, so the other may use names that do not exist in
        // this scope.
        return Expression::evaluate(
            *e.args[Expression::evaluate(*e.args[0], scope).truthy() ? 1 : 2], scope);
    }
    if (f == "defined") {
        // The argument must be a bare name, because evaluating an unknown one would throw.
        if (e.args.size() != 1 || e.args[0]->op != Op::Var) fail(e, "defined(name) takes one name");
        return Value::number(scope.find(e.args[0]->name) != nullptr ? 1 : 0);
    }
    std::vector<Value> a;
    a.reserve(e.args.size());
    for (const auto& x : e.args) a.push_back(Expression::evaluate(*x, scope));
    // Throws unless the argument count lies in lo to hi. The helpers n() and col() index without a
    // check, so the count has to be settled before they are used.
    auto want = [&](std::size_t lo, std::size_t hi) {
        if (a.size() < lo || a.size() > hi)
            fail(e, f + "() takes " +
                        (lo == hi ? std::to_string(lo)
                                  : std::to_string(lo) + " to " + std::to_string(hi)) +
                        " arguments, not " + std::to_string(a.size()));
    };
    auto n = [&](std::size_t i) { return num(e, a[i], f.c_str()); };
    auto col = [&](std::size_t i) { return colourOf(e, a[i], scope, f.c_str()); };
    // Angles in expressions are degrees: sin(90) is 1.
    constexpr double kDeg = std::numbers::pi / 180.0;

    if (f == "min" || f == "max") {
        if (a.empty()) want(1, 1);
        double r = n(0);
        for (std::size_t i = 1; i < a.size(); ++i)
            r = f == "min" ? std::min(r, n(i)) : std::max(r, n(i));
        return Value::number(r);
    }
    if (f == "abs") return want(1, 1), Value::number(std::fabs(n(0)));
    if (f == "floor") return want(1, 1), Value::number(std::floor(n(0)));
    if (f == "ceil") return want(1, 1), Value::number(std::ceil(n(0)));
    if (f == "round") return want(1, 1), Value::number(std::round(n(0)));
    // A negative argument counts as 0, which avoids a NaN.
    if (f == "sqrt") return want(1, 1), Value::number(std::sqrt(std::max(0.0, n(0))));
    if (f == "sin") return want(1, 1), Value::number(std::sin(n(0) * kDeg));
    if (f == "cos") return want(1, 1), Value::number(std::cos(n(0) * kDeg));
    if (f == "pow") return want(2, 2), Value::number(std::pow(n(0), n(1)));
    if (f == "clamp")
        return want(3, 3),
               Value::number(std::clamp(n(0), std::min(n(1), n(2)), std::max(n(1), n(2))));
    // The third argument is not limited to 0 to 1: lerp(10, 20, 1.5) gives 25.
    if (f == "lerp") return want(3, 3), Value::number(n(0) + (n(1) - n(0)) * n(2));
    if (f == "rand") {
        if (a.empty()) want(1, 1);
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd.
        // The result is at least 0 and below 1.
        return Value::number(static_cast<double>(hashValues(a) >> 11) / 9007199254740992.0);
    }
    if (f == "randi") {
        want(3, 3);
        const double lo = n(1), hi = n(2);
        // Only the first argument is the seed. Both ends can come up: for 1 to 6 the span is 6,
        // the remainder 0 to 5, the result 1 to 6.
        const std::uint64_t h = hashValues({a[0]});
        const double span = std::floor(hi) - std::floor(lo) + 1;
        // An upper bound below the lower one gives the lower one, and keeps the remainder below
        // from dividing by zero.
        if (span <= 0) return Value::number(std::floor(lo));
        return Value::number(std::floor(lo) +
                             static_cast<double>(h % static_cast<std::uint64_t>(span)));
    }
    if (f == "rgb") {
        want(3, 4);
        // Channels come in as 0 to 255 but alpha as 0 to 1: rgb(255, 0, 51) is stored as 1, 0, 0.2
        // with alpha 1.
        return Value::colour({n(0) / 255.0, n(1) / 255.0, n(2) / 255.0, a.size() > 3 ? n(3) : 1.0});
    }
    if (f == "lighten")
        return want(2, 2), Value::colour(col(0).mixedWith({1, 1, 1, col(0).a}, n(1)));
    if (f == "darken") {
        want(2, 2);
        const Colour c = col(0);
        // Mixes towards a dark shade of the colour itself, not black. Blue keeps the largest
        // share, so white heads for 0.35, 0.3, 0.45.
        return Value::colour(c.mixedWith({c.r * 0.35, c.g * 0.3, c.b * 0.45, c.a}, n(1)));
    }
    if (f == "mix") return want(3, 3), Value::colour(col(0).mixedWith(col(1), n(2)));
    if (f == "alpha") {
        want(2, 2);
        Colour c = col(0);
        // Scales the alpha already there: alpha(c, 0.5) on a half-transparent colour gives 0.25.
        c.a *= n(1);
        return Value::colour(c);
    }
    if (f == "linear" || f == "radial") {
        const bool radial = f == "radial";
        const std::size_t coords = radial ? 3 : 4;
        // Requiring two colours also keeps count - 1 below from being zero.
        if (a.size() < coords + 2)
            fail(e, f + "() takes " + std::to_string(coords) + " numbers and at least two colours");
        Gradient g;
        g.radial = radial;
        g.x0 = n(0);
        g.y0 = n(1);
        if (radial) {
            g.r1 = n(2);
        } else {
            g.x1 = n(2);
            g.y1 = n(3);
        }
        const std::size_t count = a.size() - coords;
        // The stops are spread evenly: three colours sit at 0, 0.5 and 1.
        for (std::size_t i = 0; i < count; ++i)
            g.stops.emplace_back(static_cast<double>(i) / static_cast<double>(count - 1),
                                 col(coords + i));
        return Value::gradient(std::move(g));
    }
    if (f == "str") return want(1, 1), Value::text(a[0].display());
    if (f == "pad") {
        want(2, 2);
        // Rounds to a whole number first, then fills with zeros on the left: pad(7, 3) is "007". A
        // longer number is not cut.
        std::string s = std::to_string(static_cast<long long>(std::llround(n(0))));
        const auto width = static_cast<std::size_t>(std::max(0.0, n(1)));
        while (s.size() < width) s.insert(s.begin(), '0');
        return Value::text(s);
    }
    if (f == "len" || f == "at") {
        // Counted in characters (UTF-8 sequences), not bytes.
        const std::string t = a[0].display();
        const std::vector<std::string_view> chars = engine::utf8Characters(t);
        if (f == "len") return want(1, 1), Value::number(static_cast<double>(chars.size()));
        want(2, 2);
        const double i = n(1);
        if (i < 0 || i >= static_cast<double>(chars.size()))
            fail(e, "at(): index " + a[1].display() + " is outside the text");
        return Value::text(std::string(chars[static_cast<std::size_t>(i)]));
    }
    if (f == "contains")
        return want(2, 2), Value::number(a[0].display().find(a[1].display()) != std::string::npos);
    if (f == "startswith")
        return want(2, 2), Value::number(a[0].display().starts_with(a[1].display()));
    if (f == "endswith") return want(2, 2), Value::number(a[0].display().ends_with(a[1].display()));
    if (f == "msg" || f == "textline") {
        want(2, 2);
        const TextTables* texts = scope.texts();
        if (texts == nullptr) fail(e, f + "(): no text tables were given to artgen");
        const double k = n(1);
        if (k != std::floor(k)) fail(e, f + "(): the entry must be a whole number");
        std::string lang = "default";
        // The language comes from the variable "lang" in the scope, so a recipe switches it by
        // setting that name.
        if (const Value* l = scope.find("lang"); l != nullptr) lang = l->display();
        std::string table, why;
        std::optional<std::string> r;
        if (f == "msg") {
            const double family = n(0);
            if (family != std::floor(family)) fail(e, "msg(): the family must be a whole number");
            // Limited before the cast, since converting a double outside the range of int is
            // undefined.
            r = texts->msg(lang, static_cast<int>(std::clamp(family, -1.0, 1e6)),
                           static_cast<int>(std::clamp(k, -1.0, 1e8)), table, why);
        } else {
            r = texts->line(lang, a[0].display(), static_cast<int>(std::clamp(k, -1.0, 1e8)), table,
                            why);
        }
        if (!r) fail(e, why);
        // Reports the table that supplied the text to whoever put a set in the scope; a failed
        // lookup never gets this far.
        if (std::set<std::string>* use = scope.textUse(); use != nullptr) use->insert(table);
        return Value::text(*r);
    }
    if (f == "pick") {
        if (a.size() < 2) fail(e, "pick(index, a, b, ...) needs an index and at least one choice");
        const double i = n(0);
        const auto count = static_cast<long long>(a.size() - 1);
        // The index wraps round in both directions: with three choices 4 gives the second and -1
        // the last. Unlike if(), every choice has already been evaluated.
        long long k = static_cast<long long>(std::floor(i)) % count;
        if (k < 0) k += count;
        return a[static_cast<std::size_t>(k) + 1];
    }
    // Reached only on evaluation, so a misspelt function in a branch that if() skips goes
    // unnoticed.
    fail(e, "unknown function " + f + "()");
}

}  // namespace

ExprPtr Expression::compile(std::string_view source, const SourceLocation& where) {
    if (source.size() > kMaxLength) throw ArtError(where, "expression is too long");
    return Parser(source, where).parseAll();
}

// Splits the text into literal stretches and {...} expressions, to be joined on evaluation.
// "a{{b}}{x+1}" becomes the literal "a{b}" and the expression x+1.
ExprPtr Expression::compileText(std::string_view text, const SourceLocation& where) {
    std::vector<ExprPtr> parts;
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            plain += c;
            ++i;
            continue;
        }
        if (c == '}')
            throw ArtError(where, "a '}' without its '{' in \"" + std::string(text) + "\"");
        if (c != '{') {
            plain += c;
            continue;
        }
        // The first closing brace ends the expression, so neither a nested brace nor one in a
        // quoted text can appear inside it.
        const std::size_t close = text.find('}', i);
        if (close == std::string_view::npos)
            throw ArtError(where, "a '{' is not closed in \"" + std::string(text) + "\"");
        if (!plain.empty()) parts.push_back(literal(Value::text(std::move(plain)), where));
        // A moved-from string has no guaranteed content, so it is emptied before it is filled
        // again.
        plain.clear();
        parts.push_back(compile(text.substr(i + 1, close - i - 1), where));
        i = close;
    }
    if (!plain.empty() || parts.empty())
        parts.push_back(literal(Value::text(std::move(plain)), where));
    // Plain text needs no joining. A lone {name} does keep its Concat node, so it yields text even
    // when the variable holds a number.
    if (parts.size() == 1 && parts[0]->op == Op::Literal) return parts[0];
    auto n = std::make_shared<ExprNode>();
    n->op = Op::Concat;
    n->args = std::move(parts);
    n->where = where;
    return n;
}

// Decides what a bare word means, in this order: call, number, colour, constant or variable name,
// and otherwise plain text. Operators are not looked for, so "a+b" is text.
ExprPtr Expression::compileWord(std::string_view word, const SourceLocation& where) {
    if (word.find('(') != std::string_view::npos) return compile(word, where);  // a call: f(a, b)
    std::size_t i = 0;
    double v = 0;
    // The whole word must be used up: "12" is a number, while "12px" falls through to the end and
    // stays text.
    if (readNumber(word, i, v) && i == word.size()) return literal(Value::number(v), where);
    if (!word.empty() && word[0] == '#') {
        Colour c;
        if (!Colour::parseHex(std::string(word), c))
            throw ArtError(where, "'" + std::string(word) + "' is not a colour");
        return literal(Value::colour(c), where);
    }
    bool ident = !word.empty() && isIdentStart(word[0]);
    for (char c : word) ident = ident && isIdentChar(c);
    if (word == "none") return literal(Value::text("none"), where);
    // A word shaped like a name becomes a variable and fails on evaluation when nothing defines
    // it; "sword-2" is not shaped like one and stays text.
    if (ident && word != "true" && word != "false") {
        auto n = std::make_shared<ExprNode>();
        n->op = Op::Var;
        n->name = std::string(word);
        n->where = where;
        return n;
    }
    if (word == "true") return literal(Value::number(1), where);
    if (word == "false") return literal(Value::number(0), where);
    return literal(Value::text(std::string(word)), where);
}

// The first switch deals with the nodes that must control their own operands; the others are
// binary and have both sides evaluated before the second switch.
Value Expression::evaluate(const ExprNode& e, const Scope& scope) {
    switch (e.op) {
        case Op::Literal:
            return e.literal;
        case Op::Var: {
            const Value* v = scope.find(e.name);
            if (v == nullptr) fail(e, "unknown name '" + e.name + "'");
            return *v;
        }
        case Op::Call:
            return call(e, scope);
        case Op::Concat: {
            std::string s;
            for (const auto& p : e.args) s += evaluate(*p, scope).display();
            return Value::text(std::move(s));
        }
        case Op::Neg:
            return Value::number(-num(e, evaluate(*e.args[0], scope), "'-'"));
        case Op::Not:
            return Value::number(evaluate(*e.args[0], scope).truthy() ? 0 : 1);
        // "and" and "or" skip the right side when the left one settles the result, and they give 1
        // or 0, not one of the operands.
        case Op::And:
            return Value::number(evaluate(*e.args[0], scope).truthy() &&
                                 evaluate(*e.args[1], scope).truthy());
        case Op::Or:
            return Value::number(evaluate(*e.args[0], scope).truthy() ||
                                 evaluate(*e.args[1], scope).truthy());
        default:
            break;
    }
    const Value l = evaluate(*e.args[0], scope);
    const Value r = evaluate(*e.args[1], scope);
    switch (e.op) {
        case Op::Eq:
            // Values of different kinds are equal when they display alike, so a number can match a
            // text. Values of one kind are left to sameAs() alone.
            return Value::number(l.sameAs(r) ||
                                 (l.kind() != r.kind() && l.display() == r.display()));
        case Op::Ne:
            return Value::number(
                !(l.sameAs(r) || (l.kind() != r.kind() && l.display() == r.display())));
        case Op::Add:
            // One text operand is enough to join instead of add. Grouping matters: 1 + 2 + "px"
            // adds the numbers first, "px" + 1 + 2 appends each in turn.
            if (l.isText() || r.isText()) return Value::text(l.display() + r.display());
            return Value::number(num(e, l, "'+'") + num(e, r, "'+'"));
        case Op::Sub:
            return Value::number(num(e, l, "'-'") - num(e, r, "'-'"));
        case Op::Mul:
            return Value::number(num(e, l, "'*'") * num(e, r, "'*'"));
        case Op::Div: {
            const double d = num(e, r, "'/'");
            if (d == 0) fail(e, "division by zero");
            return Value::number(num(e, l, "'/'") / d);
        }
        case Op::Mod: {
            const double d = num(e, r, "'%'");
            if (d == 0) fail(e, "division by zero");
            const double m = std::fmod(num(e, l, "'%'"), d);
            // fmod() takes the sign of the dividend; the correction brings the result into 0 up to
            // |d|, so -1 % 4 is 3.
            return Value::number(m < 0 ? m + std::fabs(d) : m);
        }
        // The ordering comparisons take numbers only; two texts can be tested for equality but not
        // ordered.
        case Op::Lt:
            return Value::number(num(e, l, "'<'") < num(e, r, "'<'"));
        case Op::Le:
            return Value::number(num(e, l, "'<='") <= num(e, r, "'<='"));
        case Op::Gt:
            return Value::number(num(e, l, "'>'") > num(e, r, "'>'"));
        case Op::Ge:
            return Value::number(num(e, l, "'>='") >= num(e, r, "'>='"));
        default:
            break;
    }
    // Catches an operator that neither switch handles. fail() does not return, so no path leaves
    // the function without a value.
    fail(e, "bad expression");
}

}  // namespace artgen
