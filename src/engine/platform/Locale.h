#pragma once
// The system language from the environment, in the form the phone's plug-in reports it:
// language and region joined by '_' ("zh_TW", "en", "ja_JP"). LC_ALL, LC_MESSAGES and
// LANG are read in that order, the first set one wins; its codeset and modifier are cut
// ("zh_TW.UTF-8@x" gives "zh_TW"). "C", "POSIX", an unset environment or a text that is
// not a locale name give "".

#include <string>
#include <string_view>

namespace engine {

std::string localeFromEnvironment();
std::string normaliseLocale(std::string_view posixLocale);

}  // namespace engine
