#pragma once
// Engine messages: a reply of a platform plug-in names a scene object, an operation and
// one text argument ("getLocale" with "zh_TW" to the root controller's object). It runs the
// operation by name on every behaviour of the first object of that name that has it.

#include <string>
#include <string_view>

namespace engine {

class Scene;

// True when some behaviour took it; a message with no receiver is logged and dropped.
bool sendEngineMessage(Scene& scene, std::string_view objectName, std::string_view op,
                       const std::string& arg);

}  // namespace engine
