#pragma once
// The art manifest: every *.art file of the source folder, read into definitions (palette
// and constants, components, presets, tables) and entries (images, atlases, templates,
// clips and JSON files), each entry with everything that names its outputs: size, folder,
// pack, language variants. The format is described in docs/art.md.
//
// Top-level loops ("for id 1 42", "each characters") expand into one entry per pass; the
// loop's variables are kept with the entry and seen by its recipe.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scope.h"
#include "SourceReader.h"
#include "TextTables.h"

namespace artgen {

// A component: a named, parameterised list of drawing commands.
struct ComponentDef {
    std::string name;
    SourceNodePtr node;
    std::vector<std::string> params;
    std::vector<ExprPtr> defaults;  // null where a parameter has no default
};

// A preset: named arguments merged into a "use" by "@name".
struct PresetDef {
    std::string name;
    SourceNodePtr node;
    std::vector<std::pair<std::string, ExprPtr>> args;
};

// A table: named columns and rows of values; "each" walks its rows.
struct TableDef {
    std::string name;
    SourceNodePtr node;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

// Variables bound by top-level loops around an entry, in binding order.
using Bindings = std::vector<std::pair<std::string, Value>>;

// One picture of an atlas.
struct ElementDef {
    std::string name;  // with its "@2x" suffix
    int width = 0, height = 0;
    bool trim = true;
    SourceNodePtr node;  // its drawing commands are the node's children
    Bindings bindings;   // loop variables of the atlas block around it
};

enum class EntryKind { Image, Atlas, Template, Clip, Json };

struct Entry {
    EntryKind kind = EntryKind::Image;
    std::string name;  // image or atlas name as looked up ("orlenta", "map_road_Atlas")
    SourceNodePtr node;
    Bindings bindings;

    // Images and atlases.
    std::string pack;       // pack folder it goes into; empty: none
    bool packaged = false;  // also (or only) in the packaged resource tree
    // Images.
    int width = 0, height = 0;
    std::string folder;                  // view folder ("menu", "0_0/bank"); empty: the root folder
    std::string path;                    // an exact resource path instead of the image layout
    std::vector<std::string> languages;  // extra variants besides the default ("en", "jp")
    bool retina = true;                  // the file name carries "@2x"
    // Atlases.
    std::vector<ElementDef> elements;
    int padding = 2;
    int maxSide = 8192;

    std::string key() const;        // unique among entries: "atlas:map_road_Atlas"
    std::string cacheText() const;  // what the entry's own output depends on (source and bindings)
};

class Manifest {
public:
    // Reads every *.art file under `dir` (in bytewise path order), with the text tables
    // the recipes may read (none when null). Throws ArtError.
    static Manifest load(const std::filesystem::path& dir,
                         std::shared_ptr<const TextTables> texts = nullptr);
    // Reads the given files, in order, as one manifest. Throws ArtError.
    static Manifest loadFiles(const std::vector<std::filesystem::path>& files,
                              std::shared_ptr<const TextTables> texts = nullptr);
    // Reads texts (for tests): file name and content. Throws ArtError.
    static Manifest parseTexts(const std::vector<std::pair<std::string, std::string>>& files,
                               std::shared_ptr<const TextTables> texts = nullptr);

    const Scope& globals() const { return *globals_; }
    const std::string& globalsText() const { return globalsText_; }
    const ComponentDef* component(const std::string& name) const;
    const PresetDef* preset(const std::string& name) const;
    const TableDef* table(const std::string& name) const;
    // The source text of a definition ("component:piece", "table:characters", a text table
    // "text:en.lproj/String"), for cache keys; empty when there is none of that name.
    std::string definitionText(const std::string& key) const;

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<std::string>& packs() const { return packs_; }  // every pack folder to stage

private:
    void readTopLevel(const SourceNodePtr& n, const Scope& loopScope, const Bindings& bindings);
    void readDefinition(const SourceNodePtr& n);
    void readEntry(const SourceNodePtr& n, const Scope& scope, const Bindings& bindings);
    void readAtlasBody(Entry& atlas, const SourceNodePtr& block, const Scope& scope,
                       const Bindings& bindings);
    void finish();  // checks names are unique and packs are listed

    std::shared_ptr<Scope> globals_ = std::make_shared<Scope>();
    std::shared_ptr<const TextTables> texts_;
    std::string globalsText_;
    std::map<std::string, ComponentDef> components_;
    std::map<std::string, PresetDef> presets_;
    std::map<std::string, TableDef> tables_;
    std::vector<Entry> entries_;
    std::vector<std::string> packs_;
};

// Loops shared by the manifest's top level, atlas bodies and drawing: "for v a b [step]",
// "for v in x y z" and "each table [where=(cond)]". `body` runs once per pass in a scope
// holding the loop variables, with those variables also listed in `bound`.
void forEachPass(const SourceNode& loop, const Scope& scope, const Manifest& manifest,
                 const std::function<void(const Scope&, const Bindings& bound)>& body);

}  // namespace artgen
