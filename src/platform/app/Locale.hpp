#pragma once
#include <string>

namespace av {

// The locale the money should follow on this device, from LC_ALL, then LC_MONETARY, then LANG
// (the first one set and not empty). The charset and modifier go ("pt_BR.UTF-8" -> "pt_BR");
// "C", "POSIX" or nothing at all name no locale: the game's own, pt_BR.
std::string deviceLocale();

}  // namespace av
