/*
 * Interprets a block of drawing commands from the manifest and paints it with cairo into a raster.
 * Painter::render owns the surface and starts the run; walk handles control flow and variables and
 * hands each remaining line to command, which sends it to a shape, text, box, component, shadow or
 * transform routine. Blocks and components recurse through runChildren with a child Scope, so
 * nesting in the source becomes nesting of cairo saves. The cairo context, lineScale_ (how much
 * the enclosing scales enlarge a pen), the command and component-depth counters and the set of
 * used names are the state shared along the way. Malformed input ends the run with an ArtError
 * that points at its source line.
 */
#include "Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "FontLibrary.h"
#include "engine/core/Utf8.h"

namespace artgen {

namespace {

// Marked noreturn so that functions such as toColour can end in a call to it without returning a
// value.
[[noreturn]] void fail(const SourceNode& n, const std::string& why) {
    throw ArtError(n.where, why);
}

// The values of one command line: positional tokens in order and named ones by key. Named
// values must all be read, so a misspelt option is an error, not silently ignored.
class Args {
public:
    // Parsing starts at token `first`, which skips the command name, or two words for a clip. Only
    // pointers and references are kept, so the node and the scope must outlive this object.
    Args(const SourceNode& n, const Scope& scope, std::size_t first = 1) : n_(n), scope_(scope) {
        for (std::size_t i = first; i < n.tokens.size(); ++i) {
            const Token& t = n.tokens[i];
            if (t.named()) {
                if (named_.count(t.key) != 0) fail(n, "option " + t.key + "= is given twice");
                named_[t.key] = &t;
            } else {
                positional_.push_back(&t);
            }
        }
    }

    std::size_t count() const { return positional_.size(); }
    // Call this before reading positional values: their accessors index with at(), which would
    // throw a plain out_of_range with no source position.
    void expect(std::size_t lo, std::size_t hi, const char* what) const {
        if (count() < lo || count() > hi)
            fail(n_, std::string("'") + n_.head() + "' takes " + what + " (" +
                         std::to_string(count()) + " given)");
    }
    const Token& token(std::size_t i) const { return *positional_.at(i); }
    // Evaluates the expression afresh on each call, in the scope given at construction.
    Value value(std::size_t i) const {
        return Expression::evaluate(*positional_.at(i)->expr, scope_);
    }
    double num(std::size_t i) const { return number(value(i), "a value"); }
    std::string word(std::size_t i) const { return positional_.at(i)->text; }

    bool has(const std::string& key) const { return named_.count(key) != 0; }
    // Reading an option is what marks it as known to the command; has() alone does not, so an
    // option that is merely tested still fails in finish(). The key must be present, hence the
    // has() test in the readers with defaults.
    Value option(const std::string& key) {
        used_.insert(key);
        return Expression::evaluate(*named_.at(key)->expr, scope_);
    }
    double num(const std::string& key, double def) {
        if (!has(key)) return def;
        return number(option(key), (key + "=").c_str());
    }
    std::string text(const std::string& key, const std::string& def) {
        if (!has(key)) return def;
        return option(key).display();
    }
    // A keyword option: the word as written ("align=center"); a quoted or computed value
    // is evaluated.
    std::string keyword(const std::string& key, const std::string& def) {
        if (!has(key)) return def;
        used_.insert(key);
        const Token& t = *named_.at(key);
        // A bare word is taken literally and never looked up, so align=center works even if a
        // variable is called center.
        if (t.kind == TokenKind::Word) return t.text;
        return Expression::evaluate(*t.expr, scope_).display();
    }
    // Must come after the last option is read, since it rejects each named value that no reader
    // has asked for.
    void finish() const {
        for (const auto& [k, t] : named_)
            if (used_.count(k) == 0) fail(n_, "'" + n_.head() + "' has no option " + k + "=");
    }
    double number(const Value& v, const char* what) const {
        if (!v.isNumber()) fail(n_, std::string(what) + " must be a number, not " + v.display());
        return v.asNumber();
    }
    const Scope& scope() const { return scope_; }

private:
    const SourceNode& n_;
    const Scope& scope_;
    std::vector<const Token*> positional_;
    std::map<std::string, const Token*> named_;
    std::set<std::string> used_;
};

// The style of one shape. An empty fill or stroke means that part is not drawn, and colours stay
// unevaluated Values until setSource resolves them. Width and dash are multiplied by the line
// scale when stroking.
struct Paint {
    std::optional<Value> fill;
    std::optional<Value> stroke;
    double width = 3;
    double alpha = 1;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    double dash = 0;
};

Colour toColour(const SourceNode& n, const Value& v, const Scope& scope, const char* what) {
    if (const std::optional<Colour> c = scope.colourOf(v)) return *c;
    fail(n, std::string(what) + " must be a colour, not " + v.display());
}

// The word "none" switches a paint off, which lets a component pass it as an argument.
bool isNone(const Value& v) {
    return v.isText() && v.asText() == "none";
}

Paint readPaint(const SourceNode& n, Args& a) {
    Paint p;
    const Scope& s = a.scope();
    // A numeric variable called "line" in scope replaces the built-in pen width of 3, and an
    // explicit width= then overrides both. This lets a picture set its line weight once.
    if (const Value* line = s.find("line"); line != nullptr && line->isNumber())
        p.width = line->asNumber();
    if (a.has("fill")) {
        Value v = a.option("fill");
        if (!isNone(v)) p.fill = v;
    }
    if (a.has("stroke")) {
        Value v = a.option("stroke");
        if (!isNone(v)) p.stroke = v;
    }
    p.width = a.num("width", p.width);
    p.alpha = a.num("alpha", 1);
    const std::string join = a.keyword("join", "round");
    if (join == "miter") {
        p.join = CAIRO_LINE_JOIN_MITER;
    } else if (join == "bevel") {
        p.join = CAIRO_LINE_JOIN_BEVEL;
    } else if (join != "round") {
        fail(n, "join= is round, miter or bevel");
    }
    const std::string cap = a.keyword("cap", "round");
    if (cap == "butt") {
        p.cap = CAIRO_LINE_CAP_BUTT;
    } else if (cap == "square") {
        p.cap = CAIRO_LINE_CAP_SQUARE;
    } else if (cap != "round") {
        fail(n, "cap= is round, butt or square");
    }
    p.dash = a.num("dash", 0);
    return p;
}

// Makes a colour or gradient the current cairo source. Opacity is multiplied into each colour: a
// stop with alpha 0.5 under alpha 0.5 is drawn at 0.25.
void setSource(cairo_t* cr, const SourceNode& n, const Value& v, const Scope& scope, double alpha) {
    if (v.isGradient()) {
        const Gradient& g = v.asGradient();
        cairo_pattern_t* pat = g.radial
                                   ? cairo_pattern_create_radial(g.x0, g.y0, 0, g.x0, g.y0, g.r1)
                                   : cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
        for (const auto& [off, c] : g.stops)
            cairo_pattern_add_color_stop_rgba(pat, off, c.r, c.g, c.b, c.a * alpha);
        cairo_set_source(cr, pat);
        // cairo_set_source took its own reference, so this drops only the local one and the
        // pattern lives on in the context.
        cairo_pattern_destroy(pat);
        return;
    }
    const Colour c = toColour(n, v, scope, "a paint");
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Fills and strokes the current path, then clears it.
void applyPaint(cairo_t* cr, const SourceNode& n, const Paint& p, const Scope& scope,
                double lineScale) {
    // The fill comes first so that the stroke, centred on the edge, stays wholly visible. The
    // preserving call keeps the path for the stroke.
    if (p.fill) {
        setSource(cr, n, *p.fill, scope, p.alpha);
        cairo_fill_preserve(cr);
    }
    if (p.stroke) {
        cairo_save(cr);
        // Cairo has already transformed the path's points, so resetting the matrix changes only
        // the pen. The pen stays round under skewed or uneven transforms, and lineScale supplies
        // its size instead: width 3 with a line scale of 2 strokes 6 pixels.
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, p.width * lineScale);
        cairo_set_line_join(cr, p.join);
        cairo_set_line_cap(cr, p.cap);
        if (p.dash > 0) {
            const double d = p.dash * lineScale;
            // One dash length means gaps as long as the dashes. The restore below removes the
            // pattern again for later strokes.
            cairo_set_dash(cr, &d, 1, 0);
        }
        setSource(cr, n, *p.stroke, scope, p.alpha);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
}

struct Point {
    double x, y;
};

// A polygon whose corners are rounded by up to r (never more than half of either edge).
void roundedPolygon(cairo_t* cr, const std::vector<Point>& pts, double r, bool closed) {
    // The point list must not be empty, because pts[0] is read at once. Fewer than three points
    // have no corner to round, so they take the plain route as well.
    const std::size_t n = pts.size();
    if (r <= 0 || n < 3) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (std::size_t i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        if (closed) cairo_close_path(cr);
        return;
    }
    auto along = [](Point from, Point to, double d) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double len = std::hypot(dx, dy);
        // Coinciding points have no direction; returning the start avoids a division by zero.
        if (len == 0) return from;
        return Point{from.x + dx / len * d, from.y + dy / len * d};
    };
    auto edge = [&](std::size_t i, std::size_t j) {
        return std::hypot(pts[j].x - pts[i].x, pts[j].y - pts[i].y);
    };
    // An open line keeps its two end points sharp, so only the inner vertices are rounded. A
    // closed shape treats each vertex as a corner and wraps round through the modulo below.
    const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    if (!closed) cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t prev = (k + n - 1) % n, next = (k + 1) % n;
        // Half an edge is the limit because the corner at its other end may need the other half.
        // With r=5 between edges of 10 and 4, the cut is min(5, 5, 2) = 2.
        const double rr = std::min({r, edge(prev, k) / 2, edge(k, next) / 2});
        const Point a = along(pts[k], pts[prev], rr), b = along(pts[k], pts[next], rr);
        // The first corner of a closed shape starts the path at its cut point, not at the vertex;
        // closing the path then draws the last edge back to it.
        if (k == first && closed) {
            cairo_move_to(cr, a.x, a.y);
        } else {
            cairo_line_to(cr, a.x, a.y);
        }
        // A quadratic corner through the vertex, written as a cubic.
        const Point c1{a.x + (pts[k].x - a.x) * 2 / 3, a.y + (pts[k].y - a.y) * 2 / 3};
        const Point c2{b.x + (pts[k].x - b.x) * 2 / 3, b.y + (pts[k].y - b.y) * 2 / 3};
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    }
    if (closed) {
        cairo_close_path(cr);
    } else {
        cairo_line_to(cr, pts[n - 1].x, pts[n - 1].y);
    }
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Negative sizes are turned into the same area with positive ones: x=10, w=-4 becomes x=6,
    // w=4. The radius limit below relies on that.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // A radius beyond half the shorter side is cut down, so a 100 by 20 box with r=30 gets r=10
    // and fully round ends.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double q = std::numbers::pi / 2;
    // Starts a separate subpath so that the first arc is not joined to an earlier point. The four
    // arcs run clockwise from the top right, and cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -q, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
    cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

std::vector<Point> pointsOf(const SourceNode& n, const Args& a, std::size_t from) {
    // At least four numbers guarantee two points, which roundedPolygon needs; an odd count is an x
    // without its y.
    if ((a.count() - from) % 2 != 0 || a.count() - from < 4)
        fail(n, "'" + n.head() + "' takes pairs of x y (at least two points)");
    std::vector<Point> pts;
    for (std::size_t i = from; i + 1 < a.count(); i += 2) pts.push_back({a.num(i), a.num(i + 1)});
    return pts;
}

// Box blur of a picture's alpha (three passes come close to a Gaussian), radius in pixels.
void blurAlpha(std::vector<float>& alpha, int w, int h, int radius) {
    // A zero radius leaves the picture as it is. Above that, each pass averages a window of
    // 2*radius+1 pixels along rows into tmp, then along columns back into alpha, so the next pass
    // starts from the finished result.
    if (radius <= 0) return;
    std::vector<float> tmp(alpha.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {  // horizontal
            float sum = 0;
            const float* row = &alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
            float* out = &tmp[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
            // Fills the window for x=0. Positions beyond the border repeat the edge pixel, so
            // shapes touching the border do not fade there.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                out[x] = sum / static_cast<float>(2 * radius + 1);
                // Slides the window one step: the pixel entering on the right is added and the one
                // leaving on the left is dropped. The cost per pixel therefore does not grow with
                // the radius. At radius 1 and x=5, pixel 7 enters and pixel 4 leaves.
                sum += row[std::clamp(x + radius + 1, 0, w - 1)] -
                       row[std::clamp(x - radius, 0, w - 1)];
            }
        }
        for (int x = 0; x < w; ++x) {  // vertical
            float sum = 0;
            // Reads from tmp, not alpha, because alpha is being overwritten column by column in
            // this half of the pass.
            auto px = [&](int y) {
                return tmp[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) *
                               static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(x)];
            };
            for (int y = -radius; y <= radius; ++y) sum += px(y);
            for (int y = 0; y < h; ++y) {
                alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)] = sum / static_cast<float>(2 * radius + 1);
                sum += px(y + radius + 1) - px(y - radius);
            }
        }
    }
}

// Names the commands whose indented lines are drawn as content. "path" is left out because its
// lines are steps, and command() allows for it separately.
bool isBlockCommand(const std::string& h) {
    static const std::set<std::string> blocks = {"translate", "scale",    "rotate",  "mirror",
                                                 "flip",      "isoplane", "isoface", "alpha",
                                                 "clip",      "group",    "shadow"};
    return blocks.count(h) != 0;
}

}  // namespace

Painter::Painter(const Manifest& manifest, cairo_t* cr, int width, int height,
                 std::set<std::string>& used)
    : manifest_(manifest), cr_(cr), width_(width), height_(height), used_(used) {}

Raster Painter::render(const Manifest& manifest, const SourceNode& block, const Scope& scope,
                       int width, int height, std::set<std::string>& used) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    // Errors in the picture surface as exceptions, so the context and surface have to be freed
    // here before the error travels on.
    try {
        Painter p(manifest, cr, width, height, used);
        p.run(block, scope);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the run
    // covers all the calls made on it.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_status(cr));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw ArtError(block.where, "cairo: " + why);
    }
    cairo_destroy(cr);
    Raster r = Raster::fromSurface(surface);
    cairo_surface_destroy(surface);
    return r;
}

void Painter::run(const SourceNode& block, const Scope& scope) {
    // Variables set by the block's own lines go into this child, since the caller's scope is
    // const.
    Scope local(&scope);
    runChildren(block, local);
}

void Painter::runChildren(const SourceNode& block, Scope& scope) {
    // Ordinary blocks treat each remaining line as a command; shape() calls walk with a different
    // callback to read path steps.
    walk(block, scope, [this](const SourceNode& c, Scope& s) { command(c, s); });
}

void Painter::walk(const SourceNode& block, Scope& scope,
                   const std::function<void(const SourceNode&, Scope&)>& leaf) {
    // if / elif / else chains are siblings: a taken branch skips the rest of its chain.
    bool chainTaken = false;
    bool inChain = false;
    // Runs the lines in order, dealing with conditions, variables and loops itself and passing the
    // rest to leaf. As the callback is handed down, conditions and loops work the same inside a
    // path as among drawing commands.
    for (const auto& cp : block.children) {
        const SourceNode& c = *cp;
        const std::string& h = c.head();
        if (h == "elif" || h == "else") {
            if (!inChain) fail(c, "'" + h + "' without an 'if' before it");
            // Once a branch has run, later ones are skipped before their conditions are evaluated,
            // so an error in a skipped condition is not reported.
            if (chainTaken) continue;
            bool take = true;
            if (h == "elif") {
                if (!c.tail) fail(c, "elif takes a condition");
                take = Expression::evaluate(*c.tail, scope).truthy();
            } else if (c.tokens.size() != 1) {
                fail(c, "else takes nothing");
            }
            if (take) {
                chainTaken = true;
                // The body gets its own child scope, so a variable set inside the branch is stored
                // there and not in the surrounding block.
                Scope inner(&scope);
                walk(c, inner, leaf);
            }
            if (h == "else") inChain = false;
            continue;
        }
        // Anything else between the branches, even a let, ends the chain; an else after it is an
        // error.
        inChain = false;
        if (h == "if") {
            if (!c.tail) fail(c, "if takes a condition");
            inChain = true;
            chainTaken = Expression::evaluate(*c.tail, scope).truthy();
            if (chainTaken) {
                Scope inner(&scope);
                walk(c, inner, leaf);
            }
            continue;
        }
        if (h == "let") {
            if (c.tokens.size() < 3 || c.tokens[1].kind != TokenKind::Word || !c.tail)
                fail(c, "let takes a name and a value");
            // Stored in the block's own scope, so the lines that follow can see it.
            scope.set(c.tokens[1].text, Expression::evaluate(*c.tail, scope));
            continue;
        }
        if (h == "for" || h == "each") {
            // Recorded before the loop starts, so a table counts as used even when the loop makes
            // no pass.
            if (h == "each")
                used_.insert("table:" + (c.tokens.size() > 1 ? c.tokens[1].text : std::string()));
            forEachPass(c, scope, manifest_, [&](const Scope& pass, const Bindings&) {
                // Each pass gets a fresh child scope, because the pass scope arrives const and
                // lets in the body need somewhere to go.
                Scope inner(&pass);
                walk(c, inner, leaf);
            });
            continue;
        }
        // Only lines handed to leaf are counted, once per pass of a loop and including path steps.
        // This bounds the work of nested loops; exactly kMaxCommands lines are still accepted.
        if (++commands_ > kMaxCommands)
            fail(c, "more than " + std::to_string(kMaxCommands) + " commands in one picture");
        leaf(c, scope);
    }
}

void Painter::command(const SourceNode& n, Scope& scope) {
    const std::string& h = n.head();
    if (n.tokens[0].kind != TokenKind::Word) fail(n, "a command starts with its name");
    // Catches wrong indentation: lines placed under a rect, for instance, would otherwise be
    // dropped without a word.
    if (!n.children.empty() && !isBlockCommand(h) && h != "path")
        fail(n, "'" + h + "' has lines under it but is not a block");

    if (h == "use") {
        useComponent(n, scope);
        return;
    }
    if (h == "text") {
        text(n, scope);
        return;
    }
    if (h == "isobox") {
        isoBox(n, scope);
        return;
    }
    // Must be tested before the general block case, because "shadow" is also in the block set and
    // transformBlock has no branch for it.
    if (h == "shadow") {
        shadow(n, scope);
        return;
    }
    if (isBlockCommand(h)) {
        transformBlock(n, scope);
        return;
    }
    // Whatever is left is taken for a shape, and shape() reports names it does not know.
    shape(n, scope, false);
}

void Painter::shape(const SourceNode& n, const Scope& scope, bool asClip) {
    // A clip's shape is the command after "clip": clip rect 0 0 10 10.
    const std::size_t first = asClip ? 2 : 1;
    const std::string h =
        asClip ? (n.tokens.size() > 1 ? n.tokens[1].text : std::string()) : n.head();
    Args a(n, scope, first);
    Paint p;
    // A clip reads no paint options, so fill= or stroke= on one is rejected by finish() as
    // unknown.
    if (!asClip) p = readPaint(n, a);
    // Drops any leftover path so that only this shape is painted or clipped.
    cairo_new_path(cr_);
    if (h == "rect") {
        a.expect(4, 4, "x y w h");
        roundedRect(cr_, a.num(0), a.num(1), a.num(2), a.num(3), a.num("r", 0));
    } else if (h == "circle") {
        a.expect(3, 3, "cx cy r");
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, a.num(0), a.num(1), std::fabs(a.num(2)), 0, 2 * std::numbers::pi);
    } else if (h == "ellipse") {
        a.expect(4, 4, "cx cy rx ry");
        const double rx = std::fabs(a.num(2)), ry = std::fabs(a.num(3));
        // Scaling by zero would make the matrix singular and put the context into its error state,
        // so a flat ellipse simply leaves the path empty.
        if (rx > 0 && ry > 0) {
            // Draws a unit circle through a scaled matrix. The restore brings back the matrix but
            // keeps the path, since cairo does not save paths, so the later stroke is not
            // stretched.
            cairo_save(cr_);
            cairo_translate(cr_, a.num(0), a.num(1));
            cairo_scale(cr_, rx, ry);
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr_);
        }
    } else if (h == "poly" || h == "line") {
        const auto pts = pointsOf(n, a, 0);
        const bool closed = h == "poly";
        roundedPolygon(cr_, pts, a.num("r", 0), closed);
        if (h == "line" && !p.stroke) fail(n, "a line needs stroke=");
    } else if (h == "diamond") {
        a.expect(4, 4, "cx cy w h");
        // The given width and height are full extents, halved here to reach the corners from the
        // centre.
        const double cx = a.num(0), cy = a.num(1), w = a.num(2) / 2, hh = a.num(3) / 2;
        roundedPolygon(cr_, {{cx, cy - hh}, {cx + w, cy}, {cx, cy + hh}, {cx - w, cy}},
                       a.num("r", 0), true);
    } else if (h == "star") {
        a.expect(5, 5, "cx cy outer inner points");
        const double cx = a.num(0), cy = a.num(1), ro = a.num(2), ri = a.num(3);
        // The fraction is cut off, so 5.9 gives a five-pointed star.
        const int k = static_cast<int>(a.num(4));
        if (k < 2 || k > 64) fail(n, "a star has 2 to 64 points");
        // With y growing downwards, taking off a quarter turn puts the first tip straight up when
        // rot is 0.
        const double rot = a.num("rot", 0) * std::numbers::pi / 180 - std::numbers::pi / 2;
        std::vector<Point> pts;
        // Outer and inner vertices alternate, two per point: five points give ten vertices 36
        // degrees apart.
        for (int i = 0; i < 2 * k; ++i) {
            const double ang = rot + i * std::numbers::pi / k;
            const double r = i % 2 == 0 ? ro : ri;
            pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
        }
        roundedPolygon(cr_, pts, a.num("r", 0), true);
    } else if (h == "arc") {
        a.expect(5, 5, "cx cy r from to (degrees, 0 = right, clockwise)");
        const double k = std::numbers::pi / 180;
        const bool pie = a.num("pie", 0) != 0;
        cairo_new_sub_path(cr_);
        // Starting at the centre makes cairo draw a line to the arc's start, and the close below
        // draws the other side of the slice.
        if (pie) cairo_move_to(cr_, a.num(0), a.num(1));
        // cairo_arc always runs towards larger angles, adding full turns to the end when needed:
        // from 270 to 90 sweeps 180 degrees through the right-hand side. The path step of the same
        // name can also run backwards.
        cairo_arc(cr_, a.num(0), a.num(1), std::fabs(a.num(2)), a.num(3) * k, a.num(4) * k);
        if (pie) cairo_close_path(cr_);
    } else if (h == "path") {
        if (n.children.empty())
            fail(n, "a path lists its steps under it (move, line, curve, quad, arc, close)");
        // The end of the last step, kept in user coordinates because a quad step needs its
        // starting point.
        double lastX = 0, lastY = 0;
        Scope steps(&scope);
        walk(n, steps, [&](const SourceNode& s, Scope& stepScope) {
            Args sa(s, stepScope);
            const std::string& k = s.head();
            if (k == "move" || k == "line") {
                sa.expect(2, 2, "x y");
                lastX = sa.num(0);
                lastY = sa.num(1);
                if (k == "move") {
                    cairo_move_to(cr_, lastX, lastY);
                } else {
                    cairo_line_to(cr_, lastX, lastY);
                }
            } else if (k == "curve") {
                sa.expect(6, 6, "x1 y1 x2 y2 x y");
                cairo_curve_to(cr_, sa.num(0), sa.num(1), sa.num(2), sa.num(3), sa.num(4),
                               sa.num(5));
                lastX = sa.num(4);
                lastY = sa.num(5);
            } else if (k == "quad") {
                sa.expect(4, 4, "cx cy x y");
                const double cx = sa.num(0), cy = sa.num(1), x = sa.num(2), y = sa.num(3);
                // Cairo has only cubic curves, so the control point is split in two, each two
                // thirds of the way from an end towards it. From (0,0) by (30,30) to (60,0) this
                // gives (20,20) and (40,20).
                cairo_curve_to(cr_, lastX + (cx - lastX) * 2 / 3, lastY + (cy - lastY) * 2 / 3,
                               x + (cx - x) * 2 / 3, y + (cy - y) * 2 / 3, x, y);
                lastX = x;
                lastY = y;
            } else if (k == "arc") {
                sa.expect(5, 5, "cx cy r from to");
                const double d = std::numbers::pi / 180;
                // An end angle below the start draws counter-clockwise, so an outline can be
                // traced in either direction.
                if (sa.num(4) >= sa.num(3)) {
                    cairo_arc(cr_, sa.num(0), sa.num(1), sa.num(2), sa.num(3) * d, sa.num(4) * d);
                } else {
                    cairo_arc_negative(cr_, sa.num(0), sa.num(1), sa.num(2), sa.num(3) * d,
                                       sa.num(4) * d);
                }
                cairo_get_current_point(cr_, &lastX, &lastY);
                double ux = lastX, uy = lastY;
                cairo_device_to_user(cr_, &ux, &uy);
                lastX = ux;
                lastY = uy;
            } else if (k == "close") {
                cairo_close_path(cr_);
            } else {
                fail(s, "a path step is move, line, curve, quad, arc or close, not '" + k + "'");
            }
            // Steps take no named options, so any given here is an error.
            sa.finish();
        });
    } else {
        fail(n, "unknown command '" + h + "'");
    }
    if (asClip) {
        a.finish();
        // Narrows the clip already in force and uses up the path. It lasts until transformBlock
        // restores the context after the block's lines.
        cairo_clip(cr_);
        return;
    }
    a.finish();
    // Comes after finish(), so a misspelt fill= is reported as an unknown option and not as a
    // missing paint.
    if (!p.fill && !p.stroke) fail(n, "'" + h + "' draws nothing: give fill= or stroke=");
    applyPaint(cr_, n, p, scope, lineScale_);
}

void Painter::text(const SourceNode& n, const Scope& scope) {
    Args a(n, scope);
    a.expect(3, 3, "x y text");
    const double x = a.num(0), y = a.num(1);
    std::string s = a.value(2).display();
    std::string lang = "default";
    // The language is an ordinary variable in scope; without one the text counts as "default" and
    // keeps the positional string.
    if (const Value* l = scope.find("lang"); l != nullptr) lang = l->display();
    for (const char* variant : {"tw", "en", "jp", "cn"}) {
        if (!a.has(variant)) continue;
        // Each variant present is read even when it is not the current language; otherwise
        // finish() would reject the translations for the others.
        const std::string t = a.text(variant, "");
        if (lang == variant) s = t;
    }
    const double size = a.num("size", 24);
    const std::string weight = a.keyword("weight", "bold");
    const std::string family = a.keyword("family", "sans");
    const std::string align = a.keyword("align", "left");
    const std::string valign = a.keyword("valign", "baseline");
    // "ink" is a colour name resolved through the scope when the text is filled.
    const Value colour = a.has("color") ? a.option("color") : Value::text("ink");
    std::optional<Value> outline;
    if (a.has("outline")) outline = a.option("outline");
    const double ow = a.num("ow", 4);
    const double spacing = a.num("spacing", 0);
    // leading= is a multiple of the font size: 1.25 at size 24 puts baselines 30 units apart.
    const double lineHeight = a.num("leading", 1.25) * size;
    a.finish();
    if (size <= 0 || size > 1000) fail(n, "size= must be from 0 to 1000");

    cairo_font_face_t* face =
        FontLibrary::shared().face(family, weight, lang == "default" ? "tw" : lang);
    cairo_save(cr_);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Hinting would snap outlines and advances to whole pixels, making the layout vary with scale;
    // without it the measurements scale evenly.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
    cairo_font_extents_t fe;
    // Needs the face, size and options set above, as the extents describe the font currently
    // selected.
    cairo_font_extents(cr_, &fe);

    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at newlines and always yields at least one line, even for empty text, so the size() -
    // 1 below cannot wrap round.
    for (;;) {
        const std::size_t nl = s.find('\n', start);
        lines.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // The distance from the first baseline to the last, zero for a single line.
    const double block = lineHeight * static_cast<double>(lines.size() - 1);
    double baseline = y;
    if (valign == "middle") {
        baseline = y - block / 2 + (fe.ascent - fe.descent) / 2;
    } else if (valign == "top") {
        baseline = y + fe.ascent;
    } else if (valign == "bottom") {
        baseline = y - block - fe.descent;
    } else if (valign != "baseline") {
        fail(n, "valign= is baseline, top, middle or bottom");
    }
    // Glyph runs with optional letter spacing, one path per line.
    auto advanceOf = [&](const std::string& line) {
        // Without extra spacing the line is measured whole, matching how it is drawn below; with
        // spacing it is measured and drawn character by character.
        if (spacing == 0) {
            cairo_text_extents_t te;
            cairo_text_extents(cr_, line.c_str(), &te);
            return te.x_advance;
        }
        double w = 0;
        const std::vector<std::string_view> glyphs = engine::utf8Characters(line);
        for (const std::string_view g : glyphs) {
            cairo_text_extents_t te;
            cairo_text_extents(cr_, std::string(g).c_str(), &te);
            w += te.x_advance;
        }
        // Gaps lie only between characters: three with spacing 2 add 4. The max keeps an empty
        // line from wrapping below zero.
        return w + spacing * static_cast<double>(std::max<std::size_t>(1, glyphs.size()) - 1);
    };
    // All lines are gathered into one path, so the outline of the whole text is painted before any
    // fill and cannot cover a neighbouring glyph or line.
    cairo_new_path(cr_);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        const double adv = advanceOf(line);
        double lx = x;
        if (align == "center") {
            lx = x - adv / 2;
        } else if (align == "right") {
            lx = x - adv;
        } else if (align != "left") {
            fail(n, "align= is left, center or right");
        }
        // Only the first baseline depends on valign; further lines step down from it.
        const double ly = baseline + lineHeight * static_cast<double>(li);
        if (spacing == 0) {
            cairo_move_to(cr_, lx, ly);
            cairo_text_path(cr_, line.c_str());
        } else {
            double cx = lx;
            for (const std::string_view glyph : engine::utf8Characters(line)) {
                const std::string g(glyph);
                cairo_move_to(cr_, cx, ly);
                cairo_text_path(cr_, g.c_str());
                cairo_text_extents_t te;
                cairo_text_extents(cr_, g.c_str(), &te);
                // Has to advance exactly as advanceOf sums, or centred and right-aligned lines
                // would be off.
                cx += te.x_advance + spacing;
            }
        }
    }
    if (outline) {
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        // The pen is centred on the glyph edge and the later fill hides its inner half, hence the
        // doubling: ow=4 strokes 8 wide and leaves 4 showing outside.
        cairo_set_line_width(cr_, ow * 2 * lineScale_);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        setSource(cr_, n, *outline, scope, 1);
        cairo_stroke_preserve(cr_);
        cairo_restore(cr_);
    }
    setSource(cr_, n, colour, scope, 1);
    cairo_fill(cr_);
    // Also brings back the font, size and source that were in force before the text.
    cairo_restore(cr_);
}

void Painter::isoBox(const SourceNode& n, const Scope& scope) {
    Args a(n, scope);
    a.expect(5, 5,
             "cx cy u v h (the footprint's centre on the ground, its two sides and the height)");
    const double cx = a.num(0), cy = a.num(1), u = a.num(2), v = a.num(3), hgt = a.num(4);
    // Supplies the stroke, width, joins and opacity common to the three faces; each face then sets
    // its own fill.
    Paint p = readPaint(n, a);
    const Value top = a.has("top") ? a.option("top") : Value::text("none");
    const Value left = a.has("left") ? a.option("left") : Value::text("none");
    const Value right = a.has("right") ? a.option("right") : Value::text("none");
    a.finish();
    // Ground corners: a unit along u moves (+1, +0.5) on screen, along v (-1, +0.5).
    const Point back{cx - u / 2 + v / 2, cy - u / 4 - v / 4};
    // With cx=cy=100, u=40 and v=20 the corners are back (90,85), left (70,95), front (110,115)
    // and right (130,105).
    const Point leftC{cx - u / 2 - v / 2, cy - u / 4 + v / 4};
    const Point front{cx + u / 2 - v / 2, cy + u / 4 + v / 4};
    const Point rightC{cx + u / 2 + v / 2, cy + u / 4 - v / 4};
    // Raises a ground corner to the roof; y grows downwards, so the height is subtracted.
    auto up = [&](Point q) { return Point{q.x, q.y - hgt}; };
    auto face = [&](const std::vector<Point>& pts, const Value& fill) {
        Paint fp = p;
        if (isNone(fill)) {
            fp.fill.reset();
        } else {
            fp.fill = fill;
        }
        // A face with neither fill nor stroke is left out quietly, whereas a plain shape in that
        // state is an error.
        if (!fp.fill && !fp.stroke) return;
        cairo_new_path(cr_);
        roundedPolygon(cr_, pts, 0, true);
        applyPaint(cr_, n, fp, scope, lineScale_);
    };
    // The walls go first and the roof last, so the roof's stroke lies on top along the shared
    // edges. The back walls are not drawn.
    face({leftC, front, up(front), up(leftC)}, left);
    face({front, rightC, up(rightC), up(front)}, right);
    face({up(back), up(rightC), up(front), up(leftC)}, top);
}

void Painter::useComponent(const SourceNode& n, const Scope& scope) {
    if (n.tokens.size() < 2) fail(n, "use takes a component name");
    const Token& nameTok = n.tokens[1];
    // A bare word is the component's name itself; anything else is evaluated, so the component can
    // be chosen by a variable.
    const std::string name = nameTok.kind == TokenKind::Word
                                 ? nameTok.text
                                 : Expression::evaluate(*nameTok.expr, scope).display();
    const ComponentDef* c = manifest_.component(name);
    if (c == nullptr) fail(n, "no component named '" + name + "'");
    used_.insert("component:" + name);
    // Stops a component that uses itself, directly or through others, before the recursion
    // exhausts the stack. The matching decrement is at the end.
    if (++useDepth_ > kMaxUseDepth)
        fail(n, "components nested more than " + std::to_string(kMaxUseDepth) + " deep");

    // Being a child of the caller's scope, it lets the component's body see the caller's variables
    // as well as its arguments.
    Scope inner(&scope);
    std::set<std::string> given;
    std::size_t positional = 0;
    // Arguments are applied from left to right, starting after the component's name. Their
    // expressions, and those of presets, are evaluated in the caller's scope, so w=w passes the
    // caller's w on and does not refer to the parameter being set.
    for (std::size_t i = 2; i < n.tokens.size(); ++i) {
        const Token& t = n.tokens[i];
        if (t.kind == TokenKind::Word && t.text.size() > 1 && t.text[0] == '@') {
            const std::string pname = t.text.substr(1);
            const PresetDef* p = manifest_.preset(pname);
            if (p == nullptr) fail(n, "no preset named '" + pname + "'");
            used_.insert("preset:" + pname);
            for (const auto& [k, e] : p->args) {
                inner.set(k, Expression::evaluate(*e, scope));
                given.insert(k);
            }
        } else if (t.named() && t.key == "preset") {
            // The long form of @name, whose value is evaluated so that the preset can be computed.
            // It is tested ahead of ordinary named arguments, so "preset" cannot be passed as a
            // parameter by name.
            const std::string pname = Expression::evaluate(*t.expr, scope).display();
            const PresetDef* p = manifest_.preset(pname);
            if (p == nullptr) fail(n, "no preset named '" + pname + "'");
            used_.insert("preset:" + pname);
            for (const auto& [k, e] : p->args) {
                inner.set(k, Expression::evaluate(*e, scope));
                given.insert(k);
            }
        } else if (t.named()) {
            inner.set(t.key, Expression::evaluate(*t.expr, scope));
            given.insert(t.key);
        } else {
            // Only unnamed values count here, wherever they stand among named ones and presets.
            if (positional >= c->params.size())
                fail(n, "component " + name + " takes " + std::to_string(c->params.size()) +
                            " parameters");
            inner.set(c->params[positional], Expression::evaluate(*t.expr, scope));
            given.insert(c->params[positional]);
            ++positional;
        }
    }
    for (std::size_t i = 0; i < c->params.size(); ++i) {
        if (given.count(c->params[i]) != 0) continue;
        if (c->defaults[i]) {
            // Evaluated in the component's scope and in parameter order, so a default can build on
            // parameters before it: with w=40 given, a following h defaulting to half of w becomes
            // 20.
            inner.set(c->params[i], Expression::evaluate(*c->defaults[i], inner));
        } else if (inner.find(c->params[i]) == nullptr) {
            fail(n, "component " + name + " needs " + c->params[i] + "= (defined at " +
                        c->node->where.text() + ")");
        }
    }
    cairo_save(cr_);
    const double savedScale = lineScale_;
    // Uses the prepared scope directly, so lets in the component's top level land beside its
    // parameters and not in the caller.
    runChildren(*c->node, inner);
    lineScale_ = savedScale;
    cairo_restore(cr_);
    --useDepth_;
}

void Painter::shadow(const SourceNode& n, Scope& scope) {
    Args a(n, scope);
    a.expect(0, 0, "options only (dx= dy= blur= color=)");
    // The mask is placed in pixels further down, so offsets and blur are brought to pixel size
    // here: dy=6 with a line scale of 2 moves the shadow 12 pixels down.
    const double dx = a.num("dx", 0) * lineScale_, dy = a.num("dy", 6) * lineScale_;
    // Negative blur counts as none, and the rest is rounded because the box blur works in whole
    // pixels.
    const int blur = static_cast<int>(std::lround(std::max(0.0, a.num("blur", 6) * lineScale_)));
    const Colour col = toColour(
        n, a.has("color") ? a.option("color") : Value::colour({0, 0, 0, 0.3}), scope, "color=");
    a.finish();

    // The content is drawn on its own transparent layer as large as the picture, with the same
    // matrix, so each pixel there matches the one it will cover. Its combined outline can then
    // cast one shadow.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* lcr = cairo_create(layer);
    cairo_set_antialias(lcr, CAIRO_ANTIALIAS_BEST);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_set_matrix(lcr, &m);
    {
        Painter sub(manifest_, lcr, width_, height_, used_);
        // Continues the pen scale and nesting depth, so strokes come out as wide as they would
        // outside the block and the depth limit still holds.
        sub.lineScale_ = lineScale_;
        sub.useDepth_ = useDepth_;
        Scope inner(&scope);
        sub.runChildren(n, inner);
        commands_ += sub.commands_;
    }
    cairo_destroy(lcr);
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(layer);

    const int stride = cairo_image_surface_get_stride(layer);
    unsigned char* data = cairo_image_surface_get_data(layer);
    std::vector<float> alpha(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            std::uint32_t px;
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so the
            // shift below works on either byte order. Rows are found through the stride, which may
            // be wider than the pixels.
            std::memcpy(&px, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)] = static_cast<float>(px >> 24) / 255.0f;
        }
    blurAlpha(alpha, width_, height_, blur);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    // The mask holds one byte per pixel and has its own stride, as cairo may pad each row.
    const int mstride = cairo_image_surface_get_stride(mask);
    unsigned char* mdata = cairo_image_surface_get_data(mask);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            mdata[static_cast<std::ptrdiff_t>(y) * mstride + x] =
                static_cast<unsigned char>(std::lround(
                    std::clamp(
                        alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x)],
                        0.0f, 1.0f) *
                    255.0f));
    // Tells cairo that the pixels were changed behind its back, so it does not rely on stale
    // contents.
    cairo_surface_mark_dirty(mask);

    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_rgba(cr_, col.r, col.g, col.b, col.a);
    // Paints the flat shadow colour through the blurred alpha, shifted by the offset. The layer
    // follows unshifted, so the content covers its own shadow. Any clip on cr_ applies to both.
    cairo_mask_surface(cr_, mask, dx, dy);
    cairo_set_source_surface(cr_, layer, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(layer);
}

void Painter::transformBlock(const SourceNode& n, Scope& scope) {
    const std::string& h = n.head();
    // Whatever this block does to the matrix or the clip is undone by the restore at the end;
    // lineScale_ is our own state, which cairo does not track, so it is saved by hand.
    cairo_save(cr_);
    const double savedScale = lineScale_;
    bool group = false;
    double groupAlpha = 1;
    if (h == "clip") {
        if (n.tokens.size() < 2) fail(n, "clip takes a shape: clip rect x y w h");
        // The lines under a clip are the content to be drawn, which leaves no place for a path's
        // steps.
        if (n.tokens[1].text == "path")
            fail(n, "a clip is a rect, circle, ellipse, poly, diamond or star");
        shape(n, scope, true);
    } else {
        Args a(n, scope);
        if (h == "translate") {
            a.expect(2, 2, "dx dy");
            cairo_translate(cr_, a.num(0), a.num(1));
        } else if (h == "scale") {
            a.expect(1, 2, "sx [sy]");
            const double sx = a.num(0), sy = a.count() > 1 ? a.num(1) : sx;
            const double cx = a.num("cx", 0), cy = a.num("cy", 0);
            // Moves the fixed point to the origin, scales and moves back, so (cx, cy) stays put: a
            // scale of 2 with cx=10 takes x=15 to 20.
            cairo_translate(cr_, cx, cy);
            cairo_scale(cr_, sx, sy);
            cairo_translate(cr_, -cx, -cy);
            // Uneven scales have no single pen factor, so the geometric mean is used: scale 4 1
            // doubles the line width. The absolute value allows for negative factors.
            lineScale_ *= std::sqrt(std::fabs(sx * sy));
        } else if (h == "rotate") {
            a.expect(1, 3, "degrees [cx cy]");
            const double cx = a.count() > 1 ? a.num(1) : 0, cy = a.count() > 2 ? a.num(2) : 0;
            cairo_translate(cr_, cx, cy);
            // Positive angles turn clockwise on screen because y grows downwards.
            cairo_rotate(cr_, a.num(0) * std::numbers::pi / 180);
            cairo_translate(cr_, -cx, -cy);
        } else if (h == "mirror" || h == "flip") {
            a.expect(0, 1, "[the axis]");
            // Without an axis the block is reflected about the middle of the picture's size: at
            // width 200 the axis is 100, and x=30 lands on 170.
            const double c =
                a.count() > 0 ? a.num(0) : (h == "mirror" ? width_ / 2.0 : height_ / 2.0);
            cairo_matrix_t m;
            if (h == "mirror") {
                cairo_matrix_init(&m, -1, 0, 0, 1, 2 * c, 0);
            } else {
                cairo_matrix_init(&m, 1, 0, 0, -1, 0, 2 * c);
            }
            cairo_transform(cr_, &m);
        } else if (h == "isoplane") {
            a.expect(2, 2, "x y (the screen point of the plane's origin)");
            cairo_matrix_t m;
            // Uses the same projection as isobox: the plane point (40, 20) lies 40 - 20 = 20 right
            // of the origin and 20 + 10 = 30 below it. lineScale_ is untouched, so strokes keep
            // their width.
            cairo_matrix_init(&m, 1, 0.5, -1, 0.5, a.num(0), a.num(1));
            cairo_transform(cr_, &m);
        } else if (h == "isoface") {
            a.expect(5, 6, "left|right|top cx cy u v [h]");
            // Accepts the side as a bare word or as an expression.
            const std::string which =
                a.token(0).kind == TokenKind::Word ? a.word(0) : a.value(0).display();
            // The same footprint numbers as isobox, so a drawing made here fits the matching wall
            // or roof. For the walls, giving h puts the origin at the top edge; without it the
            // origin is on the ground.
            const double cx = a.num(1), cy = a.num(2), u = a.num(3), v = a.num(4),
                         hgt = a.count() > 5 ? a.num(5) : 0;
            cairo_matrix_t m;
            if (which == "left") {  // from the left corner towards the front one: x right, y down
                cairo_matrix_init(&m, 1, 0.5, 0, 1, cx - u / 2 - v / 2, cy - u / 4 + v / 4 - hgt);
            } else if (which == "right") {  // from the front corner towards the right one
                cairo_matrix_init(&m, 1, -0.5, 0, 1, cx + u / 2 - v / 2, cy + u / 4 + v / 4 - hgt);
            } else if (which == "top") {  // the roof plane at height h, origin at the back corner
                cairo_matrix_init(&m, 1, 0.5, -1, 0.5, cx - u / 2 + v / 2,
                                  cy - u / 4 - v / 4 - hgt);
            } else {
                fail(n, "isoface takes left, right or top");
            }
            cairo_transform(cr_, &m);
        } else if (h == "alpha") {
            a.expect(1, 1, "an opacity from 0 to 1");
            // Opacity is applied to the finished group rather than to each shape, so overlapping
            // children do not show through one another.
            group = true;
            groupAlpha = std::clamp(a.num(0), 0.0, 1.0);
        } else if (h == "group") {
            a.expect(0, 0, "nothing");
        }
        a.finish();
    }
    // Redirects the drawing to a temporary surface. It must be opened after the arguments are
    // checked and closed before the restore below, as cairo groups and saves have to nest.
    if (group) cairo_push_group(cr_);
    Scope inner(&scope);
    runChildren(n, inner);
    if (group) {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, groupAlpha);
    }
    lineScale_ = savedScale;
    cairo_restore(cr_);
}

}  // namespace artgen
