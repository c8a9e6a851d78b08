/*
 * Turns one manifest entry into JSON text: a template becomes a tree of nodes, a clip a flat list
 * of frames with its timing, and any other kind a free-form object that mirrors the source lines.
 * Values come from evaluating tokens in the current scope, which starts with the entry's bindings
 * over the manifest's globals and is swapped for each pass of a loop inside a template node. Keys
 * keep their insertion order, so the order of assignments here is the order in the output. Faults
 * are thrown as ArtError at the offending line.
 */
#include "JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const SourceNode& n, const std::string& why) {
    throw ArtError(n.where, why);
}

// The kind picks the JSON form: number, string or an array of four channels. A gradient has no
// form here and becomes null.
Json jsonOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Number: {
            const double d = v.asNumber();
            // Whole numbers are written without a fraction, so 3.0 gives 3 and 2.5 stays 2.5.
            // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow;
            // infinities and NaN fail the test and stay doubles.
            if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
            return d;
        }
        case Value::Kind::Text:
            return v.asText();
        case Value::Kind::Colour: {
            const Colour& c = v.asColour();
            // Three decimals keep the channels short: 0.33333 is written as 0.333.
            auto r = [](double x) { return std::round(x * 1000.0) / 1000.0; };
            return Json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
        }
        case Value::Kind::Gradient:
            break;
    }
    return nullptr;
}

class Writer {
public:
    // The scope pointer refers to this object's own root scope, so a Writer must stay where it was
    // built: a copy would still point into the original.
    Writer(const Manifest& m, const Entry& e) : manifest_(m), entry_(e), root_(&m.globals()) {
        for (const auto& [k, v] : e.bindings) root_.set(k, v);
        scope_ = &root_;
    }

    Value eval(const Token& t) const { return Expression::evaluate(*t.expr, *scope_); }

    // Runs fn for each child line of `parent`, expanding "for" and "each" loops in place
    // (their variables are seen while their lines are read).
    void eachLine(const SourceNode& parent,
                  const std::function<void(const SourceNode&)>& fn) const {
        for (const auto& cp : parent.children) {
            const SourceNode& c = *cp;
            if (c.head() == "for" || c.head() == "each") {
                // The pass scope is valid only during the callback, so the outer one is put back
                // after each pass. The recursion handles loops inside loops, and each inner loop
                // starts from the scope of the pass around it.
                const Scope* outer = scope_;
                forEachPass(c, *scope_, manifest_, [&](const Scope& pass, const Bindings&) {
                    scope_ = &pass;
                    eachLine(c, fn);
                    scope_ = outer;
                });
                continue;
            }
            fn(c);
        }
    }
    // A bare word is taken as spelled even when a variable has that name. To put a variable in a
    // name, the recipe needs a quoted text such as "row{i}", which is evaluated.
    std::string text(const Token& t) const {
        return t.kind == TokenKind::Word ? t.text : eval(t).display();
    }
    double number(const SourceNode& n, const Token& t) const {
        const Value v = eval(t);
        if (!v.isNumber()) fail(n, "a number is needed, not " + v.display());
        return v.asNumber();
    }
    // Reads the tokens from index `from` to the end of the line, requiring between `lo` and `hi`
    // of them. For position (1, 2, 3) that means two or three numbers after the head.
    Json numbers(const SourceNode& n, std::size_t from, std::size_t lo, std::size_t hi) const {
        const std::size_t c = n.tokens.size() - from;
        if (c < lo || c > hi)
            fail(n, "'" + n.head() + "' takes " + std::to_string(lo) + " to " + std::to_string(hi) +
                        " numbers");
        Json a = Json::array();
        for (std::size_t i = from; i < n.tokens.size(); ++i)
            a.push_back(jsonOf(Value::number(number(n, n.tokens[i]))));
        return a;
    }
    // Named tokens as an object: words stay words, the rest is evaluated; colours become
    // [r, g, b, a]; yes/no become booleans.
    Json options(const SourceNode& n, std::size_t from,
                 const std::vector<std::string>& allowed) const {
        Json o = Json::object();
        for (std::size_t i = from; i < n.tokens.size(); ++i) {
            const Token& t = n.tokens[i];
            if (!t.named()) fail(n, "'" + n.head() + "' takes key=value options");
            if (std::find(allowed.begin(), allowed.end(), t.key) == allowed.end())
                fail(n, "'" + n.head() + "' has no option " + t.key + "=");
            if (t.kind == TokenKind::Word && (t.text == "yes" || t.text == "true")) {
                o[t.key] = true;
            } else if (t.kind == TokenKind::Word && (t.text == "no" || t.text == "false")) {
                o[t.key] = false;
            } else if (t.kind == TokenKind::Word && t.expr->op == ExprNode::Op::Var &&
                       !scope_->find(t.text)) {
                // A word that names no variable in scope is its own text, so anchor=Center gives
                // "Center"; were Center a variable, its value would be written instead.
                o[t.key] = t.text;
            } else {
                o[t.key] = jsonOf(eval(t));
            }
        }
        return o;
    }

    // Serves both a clip line inside a node (name in token 1, frames from token 2) and a clip
    // entry of its own, whose name the caller writes. Frames and options may be mixed and spread
    // over several lines: frames add up in reading order, while a repeated option replaces the
    // earlier value.
    Json clip(const SourceNode& n, std::size_t from, bool standalone) const {
        Json c = Json::object();
        if (!standalone) {
            if (n.tokens.size() < 2) fail(n, "clip takes a name");
            c["name"] = text(n.tokens[1]);
        }
        Json frames = Json::array();
        std::optional<double> length, fps;
        std::string wrap = "Once", atlas;
        auto read = [&](const SourceNode& line, std::size_t start) {
            for (std::size_t i = start; i < line.tokens.size(); ++i) {
                const Token& t = line.tokens[i];
                if (t.key == "length") {
                    length = number(line, t);
                } else if (t.key == "fps") {
                    fps = number(line, t);
                } else if (t.key == "wrap") {
                    wrap = text(t);
                } else if (t.key == "atlas") {
                    atlas = text(t);
                } else if (t.named()) {
                    fail(line, "a clip has no option " + t.key + "=");
                } else {
                    std::string f = text(t);
                    if (!f.ends_with("@2x")) f += "@2x";
                    frames.push_back(f);
                }
            }
        };
        read(n, from);
        for (const auto& cp : n.children) {
            if (cp->head() == "frames") {
                read(*cp, 1);
            } else if (standalone && (cp->head() == "pack" || cp->head() == "packaged")) {
                continue;
            } else if (standalone) {
                // In a standalone clip a child line needs no head, so its first token already
                // counts as a frame or option.
                read(*cp, 0);
            } else {
                fail(*cp, "under a clip only 'frames' lines");
            }
        }
        if (frames.empty()) fail(n, "a clip without frames");
        // Equal flags mean both or neither was given, and both cases are refused. Past this point
        // exactly one is set, which makes the dereferences below valid.
        if (length.has_value() == fps.has_value())
            fail(n, "a clip takes either length= (seconds) or fps=");
        if (wrap != "Once" && wrap != "Loop" && wrap != "PingPong")
            fail(n, "wrap= is Once, Loop or PingPong");
        c["frames"] = frames;
        if (length) {
            if (*length < 0 || *length > 600) fail(n, "a clip length from 0 to 600 seconds");
            c["length"] = jsonOf(Value::number(*length));
        } else {
            if (*fps <= 0 || *fps > 240) fail(n, "a clip rate from 0 to 240 frames a second");
            c["fps"] = jsonOf(Value::number(*fps));
        }
        c["wrap"] = wrap;
        if (!atlas.empty()) c["atlas"] = atlas;
        return c;
    }

    // Builds one node and, through its "node" lines, the tree below it. The root has depth 0.
    // Clips, children and components are gathered while the lines are read and added at the end,
    // so an empty list leaves no key.
    Json node(const SourceNode& n, int depth) const {
        if (depth > 24) fail(n, "a template nested more than 24 levels");
        if (n.tokens.size() != 2) fail(n, "node takes a name");
        Json j = Json::object();
        j["name"] = text(n.tokens[1]);
        Json clips = Json::array();
        Json children = Json::array();
        Json components = Json::array();
        eachLine(n, [&](const SourceNode& c) {
            const std::string& h = c.head();
            if (h == "position") {
                j["position"] = numbers(c, 1, 2, 3);
            } else if (h == "scale") {
                j["scale"] = numbers(c, 1, 2, 3);
            } else if (h == "active") {
                j["active"] =
                    c.tokens.size() < 2 || c.tokens[1].text == "yes" || c.tokens[1].text == "true";
            } else if (h == "sprite") {
                Json s = options(c, 1,
                                 {"atlas", "element", "anchor", "color", "visible", "w", "h",
                                  "class", "border"});
                if (s.contains("element")) {
                    std::string e = s["element"].get<std::string>();
                    if (!e.ends_with("@2x")) s["element"] = e + "@2x";
                }
                // The two options are folded into one array: w=10 h=20 becomes "size": [10, 20],
                // and the separate keys are removed.
                if (s.contains("w") || s.contains("h")) {
                    if (!s.contains("w") || !s.contains("h"))
                        fail(c, "a sprite size needs both w= and h=");
                    s["size"] = Json::array({s["w"], s["h"]});
                    s.erase("w");
                    s.erase("h");
                }
                if (s.contains("border")) {
                    const Json b = s["border"];
                    s["border"] = Json::array({b, b, b, b});
                }
                j["sprite"] = s;
            } else if (h == "text") {
                Json t = options(
                    c, 1,
                    {"atlas", "prefix", "suffix", "text", "anchor", "color", "spacing", "visible"});
                // The text must be a JSON string, but options turns text=5 into a number, so it is
                // dumped back to "5".
                if (t.contains("text") && !t["text"].is_string()) t["text"] = t["text"].dump();
                j["text"] = t;
            } else if (h == "cliprect") {
                j["clipRect"] = Json::object({{"size", numbers(c, 1, 2, 2)}});
            } else if (h == "collider") {
                if (c.tokens.size() == 2 && c.tokens[1].text == "fit") {
                    j["collider"] = Json::object({{"fit", true}});
                } else if (c.tokens.size() == 7) {
                    // With the head that makes seven tokens: 1 2 3 4 5 6 gives center [1, 2, 3]
                    // and size [4, 5, 6].
                    Json all = numbers(c, 1, 6, 6);
                    j["collider"] = Json::object({{"center", Json::array({all[0], all[1], all[2]})},
                                                  {"size", Json::array({all[3], all[4], all[5]})}});
                } else {
                    fail(c, "collider takes fit, or a centre and a size (6 numbers)");
                }
            } else if (h == "clip") {
                clips.push_back(clip(c, 2, false));
            } else if (h == "default") {
                if (c.tokens.size() != 2) fail(c, "default takes a clip name");
                j["defaultClip"] = text(c.tokens[1]);
            } else if (h == "component") {
                for (std::size_t i = 1; i < c.tokens.size(); ++i)
                    components.push_back(text(c.tokens[i]));
            } else if (h == "node") {
                children.push_back(node(c, depth + 1));
            } else {
                fail(c,
                     "a template node holds position, scale, active, sprite, text, cliprect, "
                     "collider, clip, default, component and node, not '" +
                         h + "'");
            }
        });
        if (!clips.empty()) j["clips"] = clips;
        // Checked after all lines are read, so "default" may stand before the clip it names, and
        // clips made by a loop count too.
        if (j.contains("defaultClip")) {
            bool found = false;
            for (const auto& cl : clips) found = found || cl["name"] == j["defaultClip"];
            if (!found)
                fail(n, "the default clip " + j["defaultClip"].get<std::string>() +
                            " is not one of the node's clips");
        }
        if (!components.empty()) j["components"] = components;
        if (!children.empty()) j["children"] = children;
        return j;
    }

    // A line with children becomes a nested object; otherwise its first token is the key and the
    // rest the value. When a key repeats, the last value wins but keeps the first one's place.
    Json jsonBody(const SourceNode& n, int depth) const {
        if (depth > 8) fail(n, "JSON nested more than 8 levels");
        Json o = Json::object();
        for (const auto& cp : n.children) {
            const SourceNode& c = *cp;
            const std::string key =
                c.tokens[0].kind == TokenKind::Word ? c.tokens[0].text : text(c.tokens[0]);
            if (!c.children.empty()) {
                if (c.tokens.size() != 1) fail(c, "a JSON object line holds only its key");
                o[key] = jsonBody(c, depth + 1);
                continue;
            }
            if (c.tokens.size() < 2) fail(c, "a JSON line holds a key and a value");
            auto one = [&](const Token& t) -> Json {
                if (t.kind == TokenKind::Word) {
                    if (t.text == "true") return true;
                    if (t.text == "false") return false;
                    if (t.text == "null") return nullptr;
                    // A bare word that names no value is a text: alignment UpperLeft.
                    if (t.expr->op == ExprNode::Op::Var && !scope_->find(t.text)) return t.text;
                }
                const Value v = eval(t);
                // Colours are written as hex text here, unlike the channel arrays that options
                // produces.
                if (v.isColour()) return v.asColour().hex();
                return jsonOf(v);
            };
            // The number of values decides the shape: "size 5" gives 5, while "size 5 6" gives [5,
            // 6].
            if (c.tokens.size() == 2) {
                o[key] = one(c.tokens[1]);
            } else {
                Json a = Json::array();
                for (std::size_t i = 1; i < c.tokens.size(); ++i) a.push_back(one(c.tokens[i]));
                o[key] = a;
            }
        }
        return o;
    }

    std::string write() const {
        const SourceNode& n = *entry_.node;
        Json out = Json::object();
        if (entry_.kind == EntryKind::Template) {
            const SourceNode* root = nullptr;
            // These lines are scanned directly, without expanding loops, so the root node must be
            // written out as a plain "node" line.
            for (const auto& cp : n.children) {
                if (cp->head() == "node") {
                    if (root != nullptr) fail(*cp, "a template has one root node");
                    root = cp.get();
                } else if (cp->head() != "pack" && cp->head() != "packaged") {
                    fail(*cp,
                         "a template holds pack, packaged and one node, not '" + cp->head() + "'");
                }
            }
            if (root == nullptr) fail(n, "a template without its root node");
            out["format"] = "dalbrix-template";
            out["version"] = 1;
            out["name"] = entry_.name;
            out["root"] = node(*root, 0);
        } else if (entry_.kind == EntryKind::Clip) {
            out["format"] = "dalbrix-clip";
            out["version"] = 1;
            out["name"] = entry_.name;
            // The clip is built apart and copied in afterwards so that format, version and name
            // come first in the output.
            const Json body = clip(n, 2, true);
            for (auto it = body.begin(); it != body.end(); ++it) out[it.key()] = it.value();
        } else {
            out = jsonBody(n, 0);
        }
        return out.dump(1) + "\n";
    }

private:
    const Manifest& manifest_;
    const Entry& entry_;
    Scope root_;
    mutable const Scope* scope_ = nullptr;  // the scope lines are read in (loops narrow it)
};

}  // namespace

std::string JsonWriter::write(const Manifest& manifest, const Entry& entry) {
    return Writer(manifest, entry).write();
}

}  // namespace artgen
