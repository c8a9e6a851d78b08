/*
 * Reads .art sources into a Manifest in two passes and throws ArtError, with the source position,
 * at the first problem. load() gathers and sorts the files, loadFiles() reads them, and
 * parseTexts() does the rest: it parses every text, runs the definitions through readDefinition()
 * in file order, then sends the other roots through readTopLevel(). Loops there unroll through
 * forEachPass(), each pass adding a scope for evaluation and a list of bindings that stays with
 * the entry. readEntry() and readAtlasBody() therefore find globals_, components, presets and
 * tables complete. finish() comes last because it compares entries with each other and with the
 * packs list.
 */
#include "Manifest.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "FileIO.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Nested loops multiply, so the limit on one loop does not bound the total. Two nested loops of
// 1000 passes each stay under kMaxLoopPasses but would make a million entries; kMaxEntries stops
// them at 20000, and kMaxElements does the same inside one atlas.
constexpr std::size_t kMaxEntries = 20000;
constexpr std::size_t kMaxElements = 65536;
constexpr int kMaxSide = 8192;
constexpr long kMaxLoopPasses = 100000;

// Being noreturn, it can end value-returning functions such as evalText() and yesNo() without a
// return after it.
[[noreturn]] void fail(const SourceNode& n, const std::string& why) {
    throw ArtError(n.where, why);
}

// The token must carry an expression: the pointer is dereferenced without a check.
Value eval(const Token& t, const Scope& scope) {
    return Expression::evaluate(*t.expr, scope);
}

// Names and folders: a bare word is taken as written; quoted texts and expressions are
// evaluated ("map_{i}").
std::string evalText(const Token& t, const Scope& scope, const SourceNode& n, const char* what) {
    if (t.kind == TokenKind::Word) return t.text;
    const Value v = eval(t, scope);
    if (v.isText() || v.isNumber()) return v.display();
    fail(n, std::string(what) + " must be a text");
}

// Gives a whole number from lo to hi, both included. A value of 2.5 fails because its floor is 2,
// and NaN fails because it never equals itself.
int evalInt(const Token& t, const Scope& scope, const SourceNode& n, const char* what, int lo,
            int hi) {
    const Value v = eval(t, scope);
    if (!v.isNumber() || v.asNumber() != std::floor(v.asNumber()))
        fail(n, std::string(what) + " must be a whole number, not " + v.display());
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit an int is undefined behaviour. Infinity equals its own floor and so gets this far,
    // but is refused here.
    const double d = v.asNumber();
    if (d < lo || d > hi)
        fail(n, std::string(what) + " must be from " + std::to_string(lo) + " to " +
                    std::to_string(hi));
    return static_cast<int>(d);
}

// A table cell: bare words are texts unless they read as a number or a colour.
Value cellValue(const Token& t, const Scope& globals) {
    // A bare word that would parse as a variable is kept as its own text, so a cell never picks up
    // a palette colour or constant that happens to have the same name.
    if (t.kind == TokenKind::Word && t.expr->op == ExprNode::Op::Var) return Value::text(t.text);
    return eval(t, globals);
}

// Reads token i as a switch. With no such token the answer is yes, so a line with just "packaged"
// turns the setting on.
bool yesNo(const SourceNode& n, std::size_t i) {
    if (n.tokens.size() <= i) return true;
    const std::string& w = n.tokens[i].text;
    if (w == "yes" || w == "true") return true;
    if (w == "no" || w == "false") return false;
    fail(n, "'" + n.head() + "' takes yes or no");
}

// Checks the number of values after the head word, which is not counted: "size 64 32" has three
// tokens and passes with lo and hi both 2. The node must have its head token, or the unsigned
// subtraction wraps around.
void expectTokens(const SourceNode& n, std::size_t lo, std::size_t hi) {
    const std::size_t c = n.tokens.size() - 1;
    if (c < lo || c > hi)
        fail(n, "'" + n.head() + "' takes " +
                    (lo == hi ? std::to_string(lo)
                              : std::to_string(lo) + " to " + std::to_string(hi)) +
                    " values, not " + std::to_string(c));
}

// The heads that forEachPass() handles; it treats whatever is not "each" as a "for", so callers
// test with this first.
bool isLoop(const SourceNode& n) {
    return n.head() == "for" || n.head() == "each";
}

}  // namespace

// The identity finish() uses to find duplicates. Only atlas keys include the pack, so the same
// image folder and name in two packs counts as a duplicate.
std::string Entry::key() const {
    switch (kind) {
        case EntryKind::Image:
            // An exact path replaces folder and name. Folder "menu" with name "orlenta" gives
            // "image:menu/orlenta", and an empty folder gives "image:/orlenta".
            return "image:" + (path.empty() ? folder + "/" + name : path);
        case EntryKind::Atlas:
            // A costume pack holds its own atlas under the normal atlas's name, so atlases
            // are told apart by their pack (finish() keeps packaged names unique too).
            return "atlas:" + name + (pack.empty() ? "" : " in " + pack);
        case EntryKind::Template:
            return "template:" + name;
        case EntryKind::Clip:
            return "clip:" + name;
        case EntryKind::Json:
            return "json:" + name;
    }
    return name;
}

// The bindings are part of the text because the source alone does not tell passes apart: entries
// expanded from one loop share the same node, and a changed table row alters the values but not
// the entry's source.
std::string Entry::cacheText() const {
    std::string s = key() + "\n" + node->sourceText;
    for (const auto& [k, v] : bindings) s += k + "=" + v.display() + "\n";
    for (const auto& e : elements)
        for (const auto& [k, v] : e.bindings) s += e.name + ":" + k + "=" + v.display() + "\n";
    return s;
}

// Each pass gets a new Scope on the stack whose parent is the caller's scope, so variables do not
// leak from one pass to the next. That scope is gone once the pass ends; a body that needs the
// values later must copy `bound`, not keep a reference to the scope.
void forEachPass(const SourceNode& loop, const Scope& scope, const Manifest& manifest,
                 const std::function<void(const Scope&, const Bindings&)>& body) {
    const auto& t = loop.tokens;
    if (loop.head() == "each") {
        if (t.size() < 2) fail(loop, "each takes a table name");
        const TableDef* table = manifest.table(t[1].text);
        if (table == nullptr) fail(loop, "no table named '" + t[1].text + "'");
        const Token* where = nullptr;
        for (std::size_t i = 2; i < t.size(); ++i) {
            if (t[i].key == "where") {
                where = &t[i];
            } else {
                fail(loop, "each takes a table name and where=(condition)");
            }
        }
        for (const auto& row : table->rows) {
            Scope pass(&scope);
            Bindings bound;
            // row[c] stays in range because readDefinition() refuses a row whose length differs
            // from the columns. All columns are set before the condition is tested, so where= can
            // use each of them, and all go into `bound`, whether the body uses them or not.
            for (std::size_t c = 0; c < table->columns.size(); ++c) {
                pass.set(table->columns[c], row[c]);
                bound.emplace_back(table->columns[c], row[c]);
            }
            if (where != nullptr && !eval(*where, pass).truthy()) continue;
            body(pass, bound);
        }
        return;
    }
    if (t.size() < 3)
        fail(loop, "for takes a name and a range (for i 1 5) or a list (for k in a b)");
    const std::string& var = t[1].text;
    if (t[1].kind != TokenKind::Word || t[1].expr->op != ExprNode::Op::Var)
        fail(loop, "for needs a variable name");
    // Only an unquoted "in" selects the list form. The items are evaluated in the outer scope, so
    // they cannot refer to the loop's own variable, and a list with nothing after "in" runs no
    // pass.
    if (t[2].text == "in" && t[2].kind == TokenKind::Word) {
        for (std::size_t i = 3; i < t.size(); ++i) {
            Scope pass(&scope);
            const Value v = eval(t[i], scope);
            pass.set(var, v);
            body(pass, {{var, v}});
        }
        return;
    }
    if (t.size() < 4 || t.size() > 5)
        fail(loop, "for takes a name, a first and a last value and an optional step");
    auto number = [&](const Token& tok) {
        const Value v = eval(tok, scope);
        if (!v.isNumber()) fail(loop, "a loop bound must be a number, not " + v.display());
        return v.asNumber();
    };
    const double from = number(t[2]), to = number(t[3]);
    // The step is 1 unless given, so "for i 0 (n - 1)" runs no pass for n = 0.
    const double step = t.size() == 5 ? number(t[4]) : 1.0;
    // This has to come before the pass limit, which divides by the step.
    if (step == 0) fail(loop, "a loop step of 0");
    // The quotient is one less than the number of passes, so "for i 0 100000" is still accepted.
    // When the step points away from the last value the quotient is negative, which passes this
    // test, and the loop below then runs no pass.
    if ((to - from) / step > static_cast<double>(kMaxLoopPasses))
        fail(loop, "a loop of more than " + std::to_string(kMaxLoopPasses) + " passes");
    // The tolerance keeps the last value in despite rounding in the repeated addition. For "for i
    // 0 0.3 0.1" the third sum is 0.30000000000000004, just above 0.3, and without the 1e-9 that
    // pass would be lost. A negative step counts down with the same allowance.
    for (double v = from; step > 0 ? v <= to + 1e-9 : v >= to - 1e-9; v += step) {
        Scope pass(&scope);
        pass.set(var, Value::number(v));
        body(pass, {{var, Value::number(v)}});
    }
}

const ComponentDef* Manifest::component(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : &it->second;
}

const PresetDef* Manifest::preset(const std::string& name) const {
    auto it = presets_.find(name);
    return it == presets_.end() ? nullptr : &it->second;
}

const TableDef* Manifest::table(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

// Splits the key at the first colon, so the name may contain more of them. A text table is looked
// up by the whole key, prefix included. An unknown kind, an unknown name or a key without a colon
// gives an empty string.
std::string Manifest::definitionText(const std::string& key) const {
    const auto colon = key.find(':');
    if (colon == std::string::npos) return {};
    const std::string kind = key.substr(0, colon), name = key.substr(colon + 1);
    if (kind == "component") {
        if (auto* c = component(name)) return c->node->sourceText;
    } else if (kind == "preset") {
        if (auto* p = preset(name)) return p->node->sourceText;
    } else if (kind == "table") {
        if (auto* t = table(name)) return t->node->sourceText;
    } else if (kind == "text") {
        if (texts_) return texts_->sourceText(key);
    }
    return {};
}

// Handles one definition root. Palette, set and packs lines add to what earlier ones left and may
// be repeated; components, presets and tables are stored by name and may be defined only once per
// kind, across all files.
void Manifest::readDefinition(const SourceNodePtr& np) {
    const SourceNode& n = *np;
    const std::string& h = n.head();
    if (h == "palette") {
        if (n.tokens.size() != 1) fail(n, "palette takes no values; list the colours under it");
        for (const auto& c : n.children) {
            if (c->tokens.size() != 2 || c->tokens[0].kind != TokenKind::Word)
                fail(*c, "a palette line is a name and a value");
            // Evaluated right away against the globals read so far, so a colour can build on ones
            // from earlier lines or files, but not on later ones.
            globals_->set(c->tokens[0].text, eval(c->tokens[1], *globals_));
        }
        // Global values can reach any recipe, so their source is collected in one text that
        // globalsText() hands out. The set branch adds to the same text.
        globalsText_ += n.sourceText;
        return;
    }
    if (h == "set") {
        if (n.tokens.size() != 3 || n.tokens[1].kind != TokenKind::Word)
            fail(n, "set takes a name and a value");
        globals_->set(n.tokens[1].text, eval(n.tokens[2], *globals_));
        globalsText_ += n.sourceText;
        return;
    }
    if (h == "packs") {
        for (std::size_t i = 1; i < n.tokens.size(); ++i) {
            const std::string& p = n.tokens[i].text;
            // Several packs lines merge into one list; a repeated name is dropped and the order of
            // first mention is kept.
            if (std::find(packs_.begin(), packs_.end(), p) == packs_.end()) packs_.push_back(p);
        }
        return;
    }
    if (n.tokens.size() < 2) fail(n, "'" + h + "' needs a name");
    const std::string& name = n.tokens[1].text;
    // Always throws, so the emplace after each of these checks is sure to insert.
    auto duplicate = [&](const SourceNodePtr& other) {
        fail(n, h + " '" + name + "' is defined twice (also at " + other->where.text() + ")");
    };
    if (h == "component") {
        if (auto it = components_.find(name); it != components_.end()) duplicate(it->second.node);
        ComponentDef c;
        c.name = name;
        c.node = np;
        // params and defaults grow together, one default slot per parameter, so the same index
        // fits both. Defaults are stored as expressions and not evaluated here, unlike table
        // cells.
        for (std::size_t i = 2; i < n.tokens.size(); ++i) {
            const Token& t = n.tokens[i];
            if (t.named()) {
                c.params.push_back(t.key);
                c.defaults.push_back(t.expr);
            } else if (t.kind == TokenKind::Word && t.expr->op == ExprNode::Op::Var) {
                c.params.push_back(t.text);
                c.defaults.push_back(nullptr);
            } else {
                fail(n, "a component parameter is a name or name=default");
            }
        }
        components_.emplace(name, std::move(c));
        return;
    }
    if (h == "preset") {
        if (auto it = presets_.find(name); it != presets_.end()) duplicate(it->second.node);
        PresetDef p;
        p.name = name;
        p.node = np;
        // The starting index skips the head word and the name on the preset's own line. Child
        // lines have neither, so they are read from token 0. Pairs keep the order written, and a
        // repeated name is kept as a second pair.
        auto add = [&](const SourceNode& line, std::size_t from) {
            for (std::size_t i = from; i < line.tokens.size(); ++i) {
                if (!line.tokens[i].named()) fail(line, "a preset lists name=value pairs");
                p.args.emplace_back(line.tokens[i].key, line.tokens[i].expr);
            }
        };
        add(n, 2);
        for (const auto& c : n.children) add(*c, 0);
        presets_.emplace(name, std::move(p));
        return;
    }
    if (h == "table") {
        if (auto it = tables_.find(name); it != tables_.end()) duplicate(it->second.node);
        TableDef t;
        t.name = name;
        t.node = np;
        for (const auto& c : n.children) {
            if (c->head() == "columns") {
                if (!t.columns.empty()) fail(*c, "a table has one columns line");
                for (std::size_t i = 1; i < c->tokens.size(); ++i)
                    t.columns.push_back(c->tokens[i].text);
                // A set drops repeats, so columns "a b a" give 2 names against 3 and are refused;
                // otherwise the later column would bind the same loop variable again.
                std::set<std::string> seen(t.columns.begin(), t.columns.end());
                if (seen.size() != t.columns.size()) fail(*c, "a column name is used twice");
            } else if (c->head() == "row") {
                if (t.columns.empty()) fail(*c, "a row before the columns line");
                if (c->tokens.size() - 1 != t.columns.size())
                    fail(*c, "a row of " + std::to_string(c->tokens.size() - 1) +
                                 " values in a table of " + std::to_string(t.columns.size()) +
                                 " columns");
                std::vector<Value> row;
                // Cells become values now, so an expression in a cell sees only the globals
                // defined before this table in file order.
                for (std::size_t i = 1; i < c->tokens.size(); ++i)
                    row.push_back(cellValue(c->tokens[i], *globals_));
                t.rows.push_back(std::move(row));
            } else {
                fail(*c, "a table holds a columns line and row lines, not '" + c->head() + "'");
            }
        }
        tables_.emplace(name, std::move(t));
        return;
    }
    fail(n, "unknown definition '" + h + "'");
}

// Walks the lines of the atlas block or, when it calls itself, of a loop inside it. All passes
// write into the same atlas, so a setting such as padding inside a loop applies to the whole atlas
// and the last one read stays.
void Manifest::readAtlasBody(Entry& atlas, const SourceNodePtr& block, const Scope& scope,
                             const Bindings& bindings) {
    for (const auto& cp : block->children) {
        const SourceNode& c = *cp;
        const std::string& h = c.head();
        if (isLoop(c)) {
            forEachPass(c, scope, *this, [&](const Scope& pass, const Bindings& bound) {
                // A new copy for each pass, outer variables first, so that passes do not pile up
                // each other's bindings.
                Bindings all = bindings;
                all.insert(all.end(), bound.begin(), bound.end());
                readAtlasBody(atlas, cp, pass, all);
            });
        } else if (h == "element") {
            if (c.tokens.size() < 4) fail(c, "element takes a name, a width and a height");
            ElementDef e;
            e.name = evalText(c.tokens[1], scope, c, "an element name");
            // The suffix is added before the duplicate check, so "coin" and "coin@2x" are the same
            // element.
            if (!e.name.ends_with("@2x")) e.name += "@2x";
            e.width = evalInt(c.tokens[2], scope, c, "an element width", 1, kMaxSide);
            e.height = evalInt(c.tokens[3], scope, c, "an element height", 1, kMaxSide);
            for (std::size_t i = 4; i < c.tokens.size(); ++i) {
                if (c.tokens[i].key == "trim") {
                    const Token& t = c.tokens[i];
                    // A bare yes or no is read as the switch itself; as an expression it would be
                    // taken for a variable. Anything else is evaluated in the loop's scope, so
                    // trimming can depend on the pass.
                    e.trim = t.kind == TokenKind::Word && (t.text == "no" || t.text == "yes")
                                 ? t.text == "yes"
                                 : eval(t, scope).truthy();
                } else {
                    fail(c, "element takes a name, a width, a height and trim=");
                }
            }
            e.node = cp;
            // These begin with the bindings of the loops around the atlas itself, followed by
            // those of the loops inside it.
            e.bindings = bindings;
            for (const auto& other : atlas.elements)
                if (other.name == e.name)
                    fail(c, "element '" + e.name + "' is in atlas " + atlas.name + " twice");
            if (atlas.elements.size() >= kMaxElements) fail(c, "too many elements in one atlas");
            atlas.elements.push_back(std::move(e));
        } else if (h == "pack") {
            expectTokens(c, 1, 1);
            atlas.pack = c.tokens[1].text;
        } else if (h == "packaged") {
            atlas.packaged = yesNo(c, 1);
        } else if (h == "padding") {
            expectTokens(c, 1, 1);
            atlas.padding = evalInt(c.tokens[1], scope, c, "padding", 0, 64);
        } else if (h == "maxside") {
            expectTokens(c, 1, 1);
            atlas.maxSide = evalInt(c.tokens[1], scope, c, "maxside", 64, kMaxSide);
        } else {
            fail(c, "an atlas holds pack, packaged, padding, maxside, element and loops, not '" +
                        h + "'");
        }
    }
}

// Builds one entry and adds it only after its checks have passed. The kind decides the defaults
// for pack and packaged, so those rules sit in the branches.
void Manifest::readEntry(const SourceNodePtr& np, const Scope& scope, const Bindings& bindings) {
    const SourceNode& n = *np;
    const std::string& h = n.head();
    if (n.tokens.size() < 2) fail(n, "'" + h + "' needs a name");
    if (entries_.size() >= kMaxEntries) fail(n, "too many entries");
    Entry e;
    e.node = np;
    e.bindings = bindings;
    e.name = evalText(n.tokens[1], scope, n, "a name");
    if (e.name.empty()) fail(n, "an empty name");
    if (h == "image") {
        e.kind = EntryKind::Image;
        // The size may stand on the image line or on a size line below it. The size line is read
        // later and wins if both are given.
        if (n.tokens.size() == 4) {
            e.width = evalInt(n.tokens[2], scope, n, "an image width", 1, kMaxSide);
            e.height = evalInt(n.tokens[3], scope, n, "an image height", 1, kMaxSide);
        } else if (n.tokens.size() != 2) {
            fail(n, "image takes a name and optionally its width and height");
        }
        bool packagedSet = false;
        bool drawn = false;
        for (const auto& cp : n.children) {
            const SourceNode& c = *cp;
            const std::string& k = c.head();
            if (k == "size") {
                expectTokens(c, 2, 2);
                e.width = evalInt(c.tokens[1], scope, c, "an image width", 1, kMaxSide);
                e.height = evalInt(c.tokens[2], scope, c, "an image height", 1, kMaxSide);
            } else if (k == "folder") {
                expectTokens(c, 1, 1);
                e.folder = evalText(c.tokens[1], scope, c, "a folder");
            } else if (k == "path") {
                expectTokens(c, 1, 1);
                e.path = evalText(c.tokens[1], scope, c, "a path");
            } else if (k == "pack") {
                expectTokens(c, 1, 1);
                e.pack = c.tokens[1].text;
            } else if (k == "packaged") {
                e.packaged = yesNo(c, 1);
                packagedSet = true;
            } else if (k == "languages") {
                for (std::size_t i = 1; i < c.tokens.size(); ++i) {
                    const std::string& l = c.tokens[i].text;
                    if (l != "tw" && l != "en" && l != "jp" && l != "cn")
                        fail(c, "languages are tw, en, jp and cn, not '" + l + "'");
                    e.languages.push_back(l);
                }
            } else if (k == "retina") {
                e.retina = yesNo(c, 1);
            } else if (k == "draw") {
                // Only the presence of the block is noted; its commands stay in the node and are
                // not checked here.
                drawn = true;
            } else {
                fail(c,
                     "an image holds size, folder, path, pack, packaged, languages, retina and "
                     "draw, not '" +
                         k + "'");
            }
        }
        if (e.width <= 0 || e.height <= 0) fail(n, "image " + e.name + " has no size");
        if (!drawn) fail(n, "image " + e.name + " has no draw block");
        // Without a packaged line, an image goes to the packaged tree exactly when it has no pack.
        // This must be settled before the last check below, which would otherwise refuse a plain
        // image with neither line.
        if (!packagedSet) e.packaged = e.pack.empty();
        if (!e.languages.empty() && !e.pack.empty())
            fail(n, "image " + e.name +
                        " has language variants, so it must be packaged only: a pack holds one "
                        "picture per name");
        if (!e.pack.empty() && !e.path.empty())
            fail(n, "an image with an exact path cannot be in a pack");
        if (!e.packaged && e.pack.empty())
            fail(n, "image " + e.name + " goes nowhere (no pack and not packaged)");
    } else if (h == "atlas") {
        e.kind = EntryKind::Atlas;
        if (!e.name.ends_with("_Atlas")) fail(n, "an atlas name ends in _Atlas");
        expectTokens(n, 1, 1);
        readAtlasBody(e, np, scope, bindings);
        if (e.elements.empty()) fail(n, "atlas " + e.name + " has no elements");
        // Unlike an image, an atlas gets no default here: with neither a pack nor a packaged line
        // it is refused.
        if (e.pack.empty() && !e.packaged)
            fail(n, "atlas " + e.name + " goes nowhere (no pack and not packaged)");
    } else if (h == "template" || h == "clip") {
        e.kind = h == "template" ? EntryKind::Template : EntryKind::Clip;
        // Templates and clips go to both places unless told otherwise; "pack none" clears the
        // pack. If a packs list exists it must name basicmap, or finish() refuses each template or
        // clip that keeps this default.
        e.pack = "basicmap";
        e.packaged = true;
        // Other child lines are passed over without an error here.
        for (const auto& c : n.children) {
            if (c->head() == "pack") {
                expectTokens(*c, 1, 1);
                e.pack = c->tokens[1].text == "none" ? "" : c->tokens[1].text;
            } else if (c->head() == "packaged") {
                e.packaged = yesNo(*c, 1);
            }
        }
    } else if (h == "json") {
        e.kind = EntryKind::Json;
        e.packaged = true;
    } else {
        fail(n, "unknown entry '" + h + "' (image, atlas, template, clip, json)");
    }
    entries_.push_back(std::move(e));
}

// Unrolls nested loops by calling itself, with outer variables bound first. A loop of 2 passes
// around one of 3 turns a single image block into 6 entries, all pointing at the same node and
// differing in their bindings.
void Manifest::readTopLevel(const SourceNodePtr& np, const Scope& scope, const Bindings& bindings) {
    const SourceNode& n = *np;
    if (isLoop(n)) {
        forEachPass(n, scope, *this, [&](const Scope& pass, const Bindings& bound) {
            Bindings all = bindings;
            all.insert(all.end(), bound.begin(), bound.end());
            for (const auto& c : n.children) readTopLevel(c, pass, all);
        });
        return;
    }
    readEntry(np, scope, bindings);
}

// The map holds pointers into entries_, which is sound because nothing is added to the vector any
// more. emplace() leaves an existing key alone, so the message can name the place of the first
// entry.
void Manifest::finish() {
    std::map<std::string, const Entry*> seen;
    for (const auto& e : entries_) {
        auto [it, fresh] = seen.emplace(e.key(), &e);
        if (!fresh)
            throw ArtError(e.node->where, e.key() + " is made twice (also at " +
                                              it->second->node->where.text() + ")");
        if (e.kind == EntryKind::Atlas && e.packaged) {
            // The packaged tree has one Atlas/0_0/<name> whatever the pack.
            auto [p, alone] = seen.emplace("packaged atlas:" + e.name, &e);
            if (!alone)
                throw ArtError(e.node->where, "packaged atlas:" + e.name +
                                                  " is made twice (also at " +
                                                  p->second->node->where.text() + ")");
        }
        // With no packs list at all, any pack name is accepted.
        if (!e.pack.empty() && !packs_.empty() &&
            std::find(packs_.begin(), packs_.end(), e.pack) == packs_.end())
            throw ArtError(e.node->where, "pack '" + e.pack + "' is not in the packs list");
    }
}

Manifest Manifest::parseTexts(const std::vector<std::pair<std::string, std::string>>& files,
                              std::shared_ptr<const TextTables> texts) {
    Manifest m;
    m.texts_ = std::move(texts);
    // The scope gets a bare pointer, and texts_ keeps the tables alive for as long as the manifest
    // exists. globals_ is held by pointer too, so the scope keeps its address when the manifest is
    // moved.
    m.globals_->setTexts(m.texts_.get());
    std::vector<SourceNodePtr> entries;
    // Only roots are compared with these heads. A definition inside a loop is queued with the loop
    // as an entry and then refused by readEntry().
    static const std::set<std::string> definitions = {"palette",   "set",    "packs",
                                                      "component", "preset", "table"};
    std::vector<std::vector<SourceNodePtr>> parsed;
    for (const auto& [name, text] : files) parsed.push_back(SourceReader::parse(text, name));
    // Definitions first, in file order, so entries may use what any file defines.
    for (const auto& roots : parsed)
        for (const auto& n : roots) {
            if (definitions.count(n->head()) != 0) {
                m.readDefinition(n);
            } else {
                entries.push_back(n);
            }
        }
    // Starts from the globals with no bindings, so an entry outside any loop keeps an empty list.
    for (const auto& n : entries) m.readTopLevel(n, *m.globals_, {});
    m.finish();
    return m;
}

// The order of `files` matters, since definitions are evaluated in that order. Each path also
// serves as the source name in error positions.
Manifest Manifest::loadFiles(const std::vector<fs::path>& files,
                             std::shared_ptr<const TextTables> texts) {
    std::shared_ptr<const TextTables> tables = std::move(texts);
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto& f : files) {
        auto text = FileIO::readText(f, SourceReader::kMaxFileBytes);
        if (!text)
            throw ArtError({f.string(), 0}, "cannot read the file (or it is larger than " +
                                                std::to_string(SourceReader::kMaxFileBytes) +
                                                " bytes)");
        sources.emplace_back(f.string(), std::move(*text));
    }
    return parseTexts(sources, std::move(tables));
}

Manifest Manifest::load(const fs::path& dir, std::shared_ptr<const TextTables> texts) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ArtError({dir.string(), 0}, "no such folder");
    // Errors while walking end the loop through ec and are reported below, so a partly read folder
    // is never used. The extension must be exactly ".art", in lower case.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".art") files.push_back(it->path());
    if (ec) throw ArtError({dir.string(), 0}, ec.message());
    // The directory iterator gives no fixed order. Sorting makes the order of definitions, and so
    // the values they evaluate to, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ArtError({dir.string(), 0}, "no .art files");
    return loadFiles(files, std::move(texts));
}

}  // namespace artgen
