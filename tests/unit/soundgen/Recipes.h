#pragma once
// Helpers of the soundgen tests: recipes parsed from inline text.

#include <string>
#include <vector>

#include "synth/RecipeNode.h"

namespace soundgen::test {

// The first top-level node of `text`, read as the file "test.recipe".
inline RecipeNode node(const std::string& text) {
    std::vector<RecipeNode> nodes = RecipeNode::parse(text, "test.recipe");
    if (nodes.empty()) throw RecipeError("test.recipe: no node");
    return nodes.front();
}

// The message of the RecipeError that `f` throws, or "" when it throws none.
template <typename F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const RecipeError& e) {
        return e.what();
    }
    return "";
}

}  // namespace soundgen::test
