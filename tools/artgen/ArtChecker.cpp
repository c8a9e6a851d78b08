/*
 * Reads the built files back and lists what is wrong with them, changing none. For each manifest
 * entry check() asks OutputPlan for the same file list the builder uses, reads each file and gives
 * its content to the engine's own decoder or parser for that kind. Faults are gathered as text
 * instead of stopping the run, so one call reports on the whole manifest, and an empty result
 * means no fault was found.
 */
#include "ArtChecker.h"

#include "FileIO.h"
#include "OutputPlan.h"
#include "engine/assets/Json.h"
#include "engine/assets/ResourceTree.h"
#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/ObjectTemplate.h"

namespace artgen {

namespace fs = std::filesystem;

std::vector<std::string> ArtChecker::check(const Manifest& m, const fs::path& resources,
                                           const fs::path& packs) {
    std::vector<std::string> problems;
    for (const Entry& e : m.entries()) {
        const std::string where = e.node->where.text() + ": " + e.key();
        auto complain = [&](const std::string& why) { problems.push_back(where + ": " + why); };
        std::vector<OutputFile> plan;
        try {
            plan = OutputPlan::of(e);
        } catch (const ArtError& err) {
            // Without a plan there are no files to look at, so the entry ends here. The error's
            // text goes in as it is, without the `where` prefix that complain() adds.
            problems.push_back(err.what());
            continue;
        }
        for (const auto& f : plan) {
            const fs::path p = (f.root == OutputRoot::Packs ? packs : resources) / f.path;
            const auto bytes = FileIO::read(p);
            if (!bytes) {
                complain("missing " + p.string());
                continue;
            }
            const std::string text(bytes->begin(), bytes->end());
            std::string error;
            if (e.kind == EntryKind::Image) {
                auto img = engine::decodePng(*bytes, &error);
                if (!img) {
                    complain(p.string() + ": " + error);
                } else if (img->width != e.width || img->height != e.height) {
                    complain(p.string() + " is " + std::to_string(img->width) + "x" +
                             std::to_string(img->height));
                }
            } else if (e.kind == EntryKind::Atlas && f.path.ends_with(".json")) {
                // An atlas is checked from its JSON file, with the page expected beside it under
                // the same name: a.json needs a.png. The page's own turn in the plan only tests
                // that it can be read.
                fs::path png = p;
                png.replace_extension(".png");
                const auto pngBytes = FileIO::read(png);
                if (!pngBytes) {
                    complain("missing " + png.string());
                    continue;
                }
                auto atlas = engine::Atlas::load(text, *pngBytes, &error);
                if (!atlas) {
                    complain(p.string() + ": " + error);
                    continue;
                }
                for (const auto& el : e.elements) {
                    const engine::AtlasElement* found = atlas->find(el.name);
                    if (found == nullptr) {
                        complain(p.string() + " lacks " + el.name);
                    } else if (found->width != el.width || found->height != el.height) {
                        complain(p.string() + ": " + el.name + " is " +
                                 std::to_string(found->width) + "x" +
                                 std::to_string(found->height));
                    }
                }
                // The loop above only finds missing or wrongly sized elements. If the manifest
                // names 3 and the file holds those and one more, every lookup succeeds and only
                // the count shows the extra.
                if (atlas->elements().size() != e.elements.size())
                    complain(p.string() + " holds elements the manifest does not name");
            } else if (e.kind == EntryKind::Template) {
                if (!engine::ObjectTemplate::parse(text, &error))
                    complain(p.string() + ": " + error);
            } else if (e.kind == EntryKind::Json && e.name.ends_with("GUISkin.json")) {
                // The skin goes through the GUI's own reader: every style, attribute and
                // background it names must be known and found.
                std::vector<std::string> warnings;
                // The skin is loaded by name through the resource tree, not from `text`, because
                // it refers to other resources. This case must come before the general JSON one,
                // which would accept any well-formed file.
                const engine::ResourceTree tree(resources);
                if (!engine::GuiSkin::load(tree, e.name, &error, &warnings))
                    complain(p.string() + ": " + error);
                // Warnings count as problems too, even when the skin loads.
                for (const auto& w : warnings) complain(p.string() + ": " + w);
            } else if (e.kind == EntryKind::Clip || e.kind == EntryKind::Json) {
                // Clips and other JSON files are only checked for being well-formed; their fields
                // are not examined.
                if (!engine::parseJson(text, &error)) complain(p.string() + ": " + error);
            }
        }
    }
    return problems;
}

}  // namespace artgen
