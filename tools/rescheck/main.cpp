// rescheck: checks the text tables before they ship. Run by the build on the staged
// "text" folder, so a broken table fails the build with its file and line.
//
//   rescheck [--master FOLDER] [--languages A,B] [--maps W1,W2] [--core] TEXT_FOLDER
//
// Prints one line per problem as "file:line: message" and exits 1 when there is any, 2 on
// a usage error, 0 (with a one-line summary) when the tables are sound.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "TreeChecker.h"
#include "engine/core/TextUtil.h"

namespace {

int usage() {
    std::cerr << "usage: rescheck [--master FOLDER] [--languages A,B] [--maps W1,W2] [--core] "
                 "TEXT_FOLDER\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rescheck::CheckOptions options;
    bool haveRoot = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--core") {
            options.core = true;
        } else if (a == "--master" && hasValue) {
            options.master = argv[++i];
        } else if (a == "--languages" && hasValue) {
            options.languages = engine::splitAt(argv[++i], ',', engine::SplitParts::NonEmpty);
        } else if (a == "--maps" && hasValue) {
            options.maps = engine::splitAt(argv[++i], ',', engine::SplitParts::NonEmpty);
        } else if (!a.starts_with("--") && !haveRoot) {
            options.root = argv[i];
            haveRoot = true;
        } else {
            return usage();
        }
    }
    if (!haveRoot) return usage();

    rescheck::TreeChecker checker(options);
    const std::vector<rescheck::Issue> issues = checker.run();
    for (const rescheck::Issue& issue : issues) {
        std::cout << issue.file;
        if (issue.line > 0) std::cout << ':' << issue.line;
        std::cout << ": " << issue.message << '\n';
    }
    if (!issues.empty()) {
        std::cout << "rescheck: " << issues.size()
                  << (issues.size() == 1 ? " problem" : " problems") << " in "
                  << options.root.string() << '\n';
        return 1;
    }
    std::cout << "rescheck: " << checker.tablesRead() << " tables in " << checker.languagesSeen()
              << " languages, no problems\n";
    return 0;
}
