// packtool: builds the graphics packs of the game and their checksum table.
//
//   packtool testart --out DIR --packs a,b,...
//       writes stand-in art, a folder per pack, until the art generator fills them
//   packtool build --src DIR --packs a,b,... --out DIR [--data-version 7.0] [--base URL]
//                  --json FILE --header FILE
//       builds <out>/GP_v7_0/<pack>.pack from <src>/<pack>/ for each pack, in list order,
//       writes the checksum table as JSON and as a C++ header, and removes pack files of
//       that folder that are no longer in the list. The base address defaults to a
//       file:// URL of <out>.

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "OutputFile.h"
#include "PackFolder.h"
#include "TagTable.h"
#include "TestArt.h"
#include "engine/assets/Crc32.h"
#include "engine/assets/GraphicsPack.h"
#include "engine/assets/PackWriter.h"
#include "engine/core/TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: packtool testart --out DIR --packs a,b,...\n"
    "       packtool build --src DIR --packs a,b,... --out DIR [--data-version V] [--base URL]\n"
    "                      --json FILE --header FILE\n";

int fail(const std::string& why) {
    std::fprintf(stderr, "packtool: %s\n", why.c_str());
    return 1;
}

struct Args {
    std::string command;
    fs::path src, out, json, header;
    std::vector<std::string> packs;
    std::string dataVersion = "7.0";
    std::string base;
};

bool parse(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view k = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (k == "--src")
            a.src = v;
        else if (k == "--out")
            a.out = v;
        else if (k == "--json")
            a.json = v;
        else if (k == "--header")
            a.header = v;
        else if (k == "--packs")
            a.packs = engine::splitAt(v, ',', engine::SplitParts::NonEmpty);
        else if (k == "--data-version")
            a.dataVersion = v;
        else if (k == "--base")
            a.base = v;
        else
            return false;
    }
    return true;
}

int build(const Args& a) {
    if (a.src.empty() || a.out.empty() || a.json.empty() || a.header.empty() || a.packs.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    packtool::TagTable table;
    table.dataVersion = a.dataVersion;
    table.folder = "GP_v" + a.dataVersion;
    for (char& c : table.folder)
        if (c == '.') c = '_';
    const fs::path out = fs::absolute(a.out);
    table.served = out / table.folder;
    table.base = a.base.empty() ? packtool::TagTable::fileUrl(out) : a.base;
    std::error_code ec;
    fs::create_directories(table.served, ec);
    if (ec) return fail(table.served.string() + ": " + ec.message());

    for (const auto& pack : a.packs) {
        if (!engine::GraphicsPack::isValidPackName(pack))
            return fail("bad pack name '" + pack + "'");
        engine::PackWriter writer(pack);
        std::string error;
        if (!packtool::PackFolder::load(a.src / pack, writer, error)) return fail(error);
        auto bytes = writer.build(&error);
        if (!bytes) return fail(pack + ": " + error);
        // The game must be able to open what we ship.
        if (!engine::GraphicsPack::open(*bytes, &error))
            return fail(pack + ": the built pack does not open: " + error);
        const std::string_view packBytes(reinterpret_cast<const char*>(bytes->data()),
                                         bytes->size());
        if (!packtool::OutputFile::writeIfChanged(table.served / (pack + table.extension),
                                                  packBytes, error))
            return fail(error);
        table.entries.push_back({pack, engine::crc32Of(*bytes), bytes->size()});
    }
    // Packs dropped from the list must not linger in the served folder.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(table.served, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != table.extension) continue;
        bool listed = false;
        for (const auto& pack : a.packs) listed = listed || p.stem() == pack;
        if (!listed) stale.push_back(p);
    }
    for (const auto& p : stale) fs::remove(p, ec);
    std::string error;
    if (!table.writeJson(a.json, error) || !table.writeHeader(a.header, error)) return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (a.command == "testart") {
        if (a.out.empty() || a.packs.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        std::string error;
        if (!packtool::TestArt::write(a.out, a.packs, error)) return fail(error);
        return 0;
    }
    if (a.command == "build") return build(a);
    std::fputs(kUsage, stderr);
    return 2;
}
