// artgen: draws the game's art from the recipes in assets/art (docs/art.md).
//
//   artgen build <src> --resources <dir> --packs <dir> --cache <dir> [--text <dir>]
//                [--stamp <file>] [-j N] [--force]
//   artgen check <src> --resources <dir> --packs <dir> [--text <dir>]
//   artgen list <src> [--text <dir>]
//   artgen --sheet <out.png> <folder | atlas.json | atlas name> [--resources <dir>]
//                [--packs <dir>] [--cell N] [--only TEXT]
//
// The text tables (msg(), textline()) are read from --text, else from <src>/../text.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ArtBuilder.h"
#include "ArtChecker.h"
#include "ContactSheet.h"
#include "OutputPlan.h"

namespace {

// Returns the exit code as well, so a caller can write "return usage()". Code 2 means a wrong
// command line, while 1 means that the work failed or that the check found problems.
int usage() {
    std::cerr
        << "usage:\n"
           "  artgen build <src> --resources <dir> --packs <dir> --cache <dir> [--text <dir>] "
           "[--stamp <file>] [-j N] [--force]\n"
           "  artgen check <src> --resources <dir> --packs <dir> [--text <dir>]\n"
           "  artgen list <src> [--text <dir>]\n"
           "  artgen --sheet <out.png> <folder | atlas.json | atlas name> [--resources "
           "<dir>] [--packs <dir>] [--cell N] [--only TEXT]\n";
    return 2;
}

}  // namespace

// Reads all options in one pass and only then looks at the command. Options and positional
// arguments may be mixed after the command, and an option that the command has no use for is
// accepted and ignored, such as --cell with list.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    std::string command = args[0];
    std::vector<std::string> positional;
    artgen::BuildOptions o;
    std::string sheetOut;
    int cell = 200;
    std::string only;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index, so the value is not read again as an argument of its own.
        // Whatever comes next is taken, even if it starts with a dash: "--only -x" sets only to
        // "-x".
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "artgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "--resources") {
            o.resources = value();
        } else if (a == "--packs") {
            o.packs = value();
        } else if (a == "--cache") {
            o.cache = value();
        } else if (a == "--text") {
            o.text = value();
        } else if (a == "--stamp") {
            o.stamp = value();
        } else if (a == "-j") {
            o.jobs = std::atoi(value().c_str());
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--cell") {
            cell = std::atoi(value().c_str());
        } else if (a == "--only") {
            // The test for an empty argument guards a[0]; an empty argument counts as positional.
            only = value();
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "artgen: unknown option " << a << "\n";
            return usage();
        } else {
            positional.push_back(a);
        }
    }
    // The first argument never passes through the option loop, so "--sheet" arrives here as the
    // command and its output file as the first positional.
    if (command == "--sheet") {
        command = "sheet";
        if (positional.size() != 2) return usage();
        sheetOut = positional[0];
        // Once the output is taken off, positional[0] is the input, as in the other commands.
        positional.erase(positional.begin());
    }
    // The recipes read the text tables beside them (assets/text) unless told otherwise.
    if (o.text.empty() && command != "sheet" && positional.size() == 1) {
        std::error_code ec;
        // For "assets/art" this is "assets/art/../text", stored in its normal form "assets/text".
        const std::filesystem::path beside = std::filesystem::path(positional[0]) / ".." / "text";
        if (std::filesystem::is_directory(beside, ec)) o.text = beside.lexically_normal();
    }
    try {
        if (command == "build") {
            if (positional.size() != 1 || o.resources.empty() || o.packs.empty() || o.cache.empty())
                return usage();
            o.source = positional[0];
            // No result is looked at here, so a failed build has to arrive as an exception to give
            // exit code 1.
            artgen::ArtBuilder::build(o, std::cout);
            return 0;
        }
        if (command == "check") {
            if (positional.size() != 1 || o.resources.empty() || o.packs.empty()) return usage();
            // Without a text folder the manifest gets a null pointer, not an empty set of tables.
            const auto m = artgen::Manifest::load(
                positional[0], o.text.empty() ? nullptr : artgen::TextTables::load(o.text));
            const auto problems = artgen::ArtChecker::check(m, o.resources, o.packs);
            // Problems go to the error stream and the summary to standard output, so the two can
            // be captured apart.
            for (const auto& p : problems) std::cerr << p << "\n";
            std::cout << "artgen check: " << m.entries().size() << " entries, " << problems.size()
                      << " problems\n";
            return problems.empty() ? 0 : 1;
        }
        if (command == "list") {
            if (positional.size() != 1) return usage();
            const auto m = artgen::Manifest::load(
                positional[0], o.text.empty() ? nullptr : artgen::TextTables::load(o.text));
            // One entry can yield several files, and each gets its own line under the root it
            // belongs to.
            for (const auto& e : m.entries())
                for (const auto& f : artgen::OutputPlan::of(e))
                    std::cout << (f.root == artgen::OutputRoot::Packs ? "packs/" : "resources/")
                              << f.path << "\n";
            return 0;
        }
        if (command == "sheet") {
            // Both roots are optional, and the resources come before the packs.
            std::vector<std::filesystem::path> roots;
            if (!o.resources.empty()) roots.push_back(o.resources);
            if (!o.packs.empty()) roots.push_back(o.packs);
            artgen::ContactSheet::Options so;
            so.cell = cell;
            so.only = only;
            artgen::ContactSheet::write(sheetOut, positional[0], roots, so);
            std::cout << "artgen: wrote " << sheetOut << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        // Exceptions thrown by any of the commands end here as a message and exit code 1.
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Reached only when the command matched none of the names above.
    return usage();
}
