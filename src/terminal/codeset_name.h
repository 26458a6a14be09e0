#pragma once
// The names a locale gives its character set.
#include <string_view>

namespace zentilo {

inline bool isUtf8Codeset(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

}  // namespace zentilo
