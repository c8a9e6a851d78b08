/*
 * Turns a manifest into files on disk while redoing as little as possible. build() compares each
 * entry's recipe, the definitions it read last time and its outputs with the cache, and sends the
 * entries that no longer match through make(), which returns the finished bytes. The set called
 * `used` travels through the drawing calls and becomes the entry's dependency list, which the next
 * build checks. Worker threads share the manifest read-only, and a mutex guards the new cache they
 * all add to.
 */
#include "ArtBuilder.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
#include "BuildCache.h"
#include "FileIO.h"
#include "JsonWriter.h"
#include "Painter.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// The tool's own build is part of every cache key: a changed renderer redraws everything.
std::string toolHash() {
    // The static is initialised once per process, so the running program is read and hashed a
    // single time.
    static const std::string h = [] {
        std::string s = BuildCache::hashFile("/proc/self/exe");
        return s.empty() ? std::string("unknown") : s;
    }();
    return h;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// The scope is handed pointers to the manifest's globals and to `used`, so both must outlive it.
// Drawing with the scope can add to `used` long after this function returns.
Scope pictureScope(const Manifest& m, const Bindings& bindings, const std::string& lang, int w,
                   int h, const std::string& name, std::set<std::string>& used) {
    Scope s(&m.globals());
    s.setTextUse(&used);
    for (const auto& [k, v] : bindings) s.set(k, v);
    s.set("lang", Value::text(lang));
    s.set("W", Value::number(w));
    s.set("H", Value::number(h));
    s.set("NAME", Value::text(name));
    return s;
}

// The first child headed "draw" wins and later ones are not looked at. Atlas elements do not come
// here: drawElement() paints from the element's whole node.
const SourceNode& drawBlock(const Entry& e) {
    for (const auto& c : e.node->children)
        if (c->head() == "draw") return *c;
    throw ArtError(e.node->where, "image " + e.name + " has no draw block");
}

fs::path rootOf(const BuildOptions& o, OutputRoot r) {
    return r == OutputRoot::Packs ? o.packs : o.resources;
}

// Compares sizes first, so a file of another length is never read. The error_code overloads make a
// missing or unreadable file answer false, which leads the caller to write it.
bool sameBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != bytes.size()) return false;
    const auto old = FileIO::read(p);
    return old && *old == bytes;
}

}  // namespace

// Workers take the next index from a shared counter, so one slow item does not hold up the rest,
// and the order of calls is not fixed. `fn` runs on several threads at once and must guard what it
// shares. After a failure no worker starts another item once it has seen it, but items under way
// finish.
void ArtBuilder::parallelFor(std::size_t count, int jobs,
                             const std::function<void(std::size_t)>& fn) {
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one.
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than items: 8 jobs for 3 items start 3 threads, and a count of 0 falls into
    // the plain loop, which then does nothing.
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(jobs), count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (;;) {
                // fetch_add returns the old value, so each index goes to exactly one worker.
                const std::size_t i = next.fetch_add(1);
                if (i >= count) return;
                {
                    // The inner block releases the lock before fn(i); held any longer, it would
                    // make the calls run one at a time.
                    std::lock_guard<std::mutex> lock(failureMutex);
                    if (failure) return;
                }
                try {
                    fn(i);
                } catch (...) {
                    // An exception that left the thread's function would end the process, so it is
                    // stored here and rethrown on the calling thread.
                    std::lock_guard<std::mutex> lock(failureMutex);
                    if (!failure) failure = std::current_exception();
                    return;
                }
            }
        });
    // The workers use this function's locals by reference, so all must be joined before it returns
    // or throws. After the joins `failure` can be read without the lock.
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
}

RenderedElement ArtBuilder::drawElement(const Manifest& m, const ElementDef& el,
                                        std::set<std::string>& used) {
    // An atlas has one page for all languages, so its elements are drawn with the language
    // "default".
    const Scope scope = pictureScope(m, el.bindings, "default", el.width, el.height, el.name, used);
    Raster full = Painter::render(m, *el.node, scope, el.width, el.height, used);
    RenderedElement r;
    r.name = el.name;
    r.width = el.width;
    r.height = el.height;
    // The trim must be known before `full` is cropped or moved away. A 64x64 picture with pixels
    // only in a 40x30 area at (12, 20) keeps width and height 64, gets the trim {12, 20, 40, 30}
    // and stores 40x30 pixels.
    r.trim = el.trim ? full.opaqueBounds() : PixelRect{0, 0, el.width, el.height};
    r.pixels = el.trim ? full.crop(r.trim) : std::move(full);
    return r;
}

std::pair<std::string, Raster> ArtBuilder::packAtlas(const Entry& atlas,
                                                     const std::vector<RenderedElement>& elements) {
    std::vector<PackItem> items;
    items.reserve(elements.size());
    // Items carry trimmed sizes, and the packer fills in the two zeros as x and y. Below, items[i]
    // is taken to belong to elements[i], so the packer must leave the order alone.
    for (const auto& e : elements) items.push_back({e.trim.w, e.trim.h, 0, 0});
    int pw = 0, ph = 0;
    if (!AtlasPacker::pack(items, atlas.padding, atlas.maxSide, pw, ph))
        throw ArtError(atlas.node->where, "atlas " + atlas.name +
                                              " does not fit on one page of at most " +
                                              std::to_string(atlas.maxSide) + " pixels a side");
    Raster page(pw, ph);
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    table["format"] = "dalbrix-atlas";
    table["version"] = 1;
    table["name"] = atlas.name;
    table["image"] = atlas.name + ".png";
    table["width"] = pw;
    table["height"] = ph;
    auto list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        page.blit(e.pixels, items[i].x, items[i].y);
        // x, y, w and h locate the stored pixels on the page; width, height, trimX and trimY let a
        // reader put them back in the untrimmed picture.
        list.push_back({{"name", e.name},
                        {"x", items[i].x},
                        {"y", items[i].y},
                        {"w", e.trim.w},
                        {"h", e.trim.h},
                        {"width", e.width},
                        {"height", e.height},
                        {"trimX", e.trim.x},
                        {"trimY", e.trim.y}});
    }
    table["elements"] = std::move(list);
    return {table.dump(1) + "\n", std::move(page)};
}

std::vector<BuiltFile> ArtBuilder::make(const Manifest& m, const Entry& e,
                                        std::set<std::string>& used, int jobs) {
    const std::vector<OutputFile> plan = OutputPlan::of(e);
    std::vector<BuiltFile> out;
    switch (e.kind) {
        case EntryKind::Image: {
            std::map<std::string, std::vector<std::uint8_t>> byLang;
            for (const auto& f : plan) {
                // Several planned files may share a language; the picture is drawn and encoded
                // once for each language and its bytes are reused.
                if (!byLang.count(f.language)) {
                    const Scope scope =
                        pictureScope(m, e.bindings, f.language, e.width, e.height, e.name, used);
                    byLang[f.language] =
                        Painter::render(m, drawBlock(e), scope, e.width, e.height, used).png();
                }
                out.push_back({f, byLang[f.language]});
            }
            break;
        }
        case EntryKind::Atlas: {
            std::vector<RenderedElement> drawn(e.elements.size());
            // Each element records into its own set, because threads inserting into one std::set
            // would race. `drawn` is sized beforehand for the same reason: each thread fills only
            // its own slot, and manifest order is kept.
            std::vector<std::set<std::string>> uses(e.elements.size());
            parallelFor(e.elements.size(), jobs,
                        [&](std::size_t i) { drawn[i] = drawElement(m, e.elements[i], uses[i]); });
            for (const auto& u : uses) used.insert(u.begin(), u.end());
            auto [json, page] = packAtlas(e, drawn);
            const auto png = page.png();
            for (const auto& f : plan) out.push_back({f, f.isPng() ? png : bytesOf(json)});
            break;
        }
        case EntryKind::Template:
        case EntryKind::Clip:
        case EntryKind::Json: {
            const std::string json = JsonWriter::write(m, e);
            for (const auto& f : plan) out.push_back({f, bytesOf(json)});
            break;
        }
    }
    return out;
}

ArtBuilder::Summary ArtBuilder::build(const BuildOptions& o, std::ostream& log) {
    const auto started = std::chrono::steady_clock::now();
    const Manifest m =
        Manifest::load(o.source, o.text.empty() ? nullptr : TextTables::load(o.text));
    Summary sum;
    sum.entries = static_cast<int>(m.entries().size());

    BuildCache old;
    const fs::path cacheFile = o.cache / "artgen-cache.txt";
    // With `force` the old cache stays empty, so every entry counts as changed and the stale sweep
    // below has nothing to go through.
    if (!o.force) old.load(cacheFile);
    // The globals' text is part of every entry's hash, so a change to one global redraws
    // everything.
    const std::string base = toolHash() + "\n" + m.globalsText();

    // Which entries need drawing.
    std::vector<const Entry*> dirty;
    std::vector<std::string> ownHashes(m.entries().size());  // by entry index
    BuildCache next;
    for (std::size_t i = 0; i < m.entries().size(); ++i) {
        const Entry& e = m.entries()[i];
        ownHashes[i] = BuildCache::hash(base + e.cacheText());
        const CacheRecord* r = old.find(e.key());
        // An entry is fresh only if its own hash matches, each definition it read last time still
        // has the same text, and the planned outputs agree in number and exist. The contents of
        // those outputs are not compared here.
        bool fresh = r != nullptr && r->own == ownHashes[i];
        if (fresh)
            for (const auto& [def, h] : r->deps)
                fresh = fresh && BuildCache::hash(m.definitionText(def)) == h;
        if (fresh) {
            const auto plan = OutputPlan::of(e);
            fresh = plan.size() == r->outputs.size();
            for (const auto& f : plan) {
                std::error_code ec;
                fresh = fresh && fs::is_regular_file(rootOf(o, f.root) / f.path, ec);
            }
        }
        if (fresh) {
            // The old record is carried over, so the files of an entry that was not redrawn still
            // count as current in the stale sweep.
            next.put(e.key(), *r);
        } else {
            dirty.push_back(&e);
        }
    }

    // Draw: entries in parallel; a large atlas also spreads its elements over the threads.
    std::mutex resultMutex;
    std::atomic<int> written{0};
    const int jobs = o.jobs;
    // An atlas of 17 elements is built alone with all jobs on its elements; one of 16 joins the
    // others, where each entry gets one thread. The two kinds of parallel work never nest, so the
    // thread count stays within `jobs`.
    std::vector<const Entry*> atlases, others;
    for (const Entry* e : dirty)
        (e->kind == EntryKind::Atlas && e->elements.size() > 16 ? atlases : others).push_back(e);
    auto finishEntry = [&](const Entry& e, std::vector<BuiltFile>& files,
                           const std::set<std::string>& used) {
        CacheRecord rec;
        // The index comes from pointer distance, so `e` must be a reference into m.entries()
        // itself; a copy would give a meaningless index.
        rec.own = ownHashes[static_cast<std::size_t>(&e - m.entries().data())];
        for (const auto& d : used) rec.deps[d] = BuildCache::hash(m.definitionText(d));
        for (auto& f : files) {
            const fs::path p = rootOf(o, f.file.root) / f.file.path;
            if (!sameBytes(p, f.bytes)) {
                FileIO::write(p, f.bytes);
                ++written;
            }
            rec.outputs.push_back({f.file.root, f.file.path, ""});
        }
        // Only the insertion is locked, so hashing and file writing go on in parallel.
        std::lock_guard<std::mutex> lock(resultMutex);
        next.put(e.key(), std::move(rec));
    };
    for (const Entry* e : atlases) {
        std::set<std::string> used;
        auto files = make(m, *e, used, jobs);
        finishEntry(*e, files, used);
    }
    parallelFor(others.size(), jobs, [&](std::size_t i) {
        std::set<std::string> used;
        auto files = make(m, *others[i], used, 1);
        finishEntry(*others[i], files, used);
    });
    sum.drawn = static_cast<int>(dirty.size());
    sum.written = written;

    // Stale files: made by an earlier build, made by nothing now.
    std::set<std::pair<int, std::string>> now;
    for (const auto& [k, r] : next.records())
        for (const auto& f : r.outputs) now.insert({static_cast<int>(f.root), f.path});
    for (const auto& [k, r] : old.records())
        for (const auto& f : r.outputs) {
            // Files are matched by root and path, not by entry, so a file that has passed from one
            // entry to another is kept.
            if (now.count({static_cast<int>(f.root), f.path}) != 0) continue;
            std::error_code ec;
            // The path was read back from the cache file, so it must pass isSafePath before
            // anything is deleted. A file that is already gone makes remove() return false and is
            // not counted.
            if (OutputPlan::isSafePath(f.path) && fs::remove(rootOf(o, f.root) / f.path, ec))
                ++sum.removed;
        }

    for (const auto& p : m.packs()) {
        std::error_code ec;
        fs::create_directories(o.packs / p, ec);
        if (ec)
            throw std::runtime_error("cannot make " + (o.packs / p).string() + ": " + ec.message());
    }
    // Saved only after the outputs are written: if drawing or writing throws, the old cache
    // remains and the unfinished entries are drawn again next time.
    if (!next.save(cacheFile)) throw std::runtime_error("cannot write " + cacheFile.string());
    if (!o.stamp.empty()) FileIO::write(o.stamp, bytesOf("artgen\n"));

    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The cast cuts the time to one decimal: 2.37 becomes 23, then 2.3.
    log << "artgen: " << sum.drawn << " of " << sum.entries << " entries drawn, " << sum.written
        << " files written, " << sum.removed << " removed (" << static_cast<int>(secs * 10) / 10.0
        << " s)\n";
    return sum;
}

}  // namespace artgen
