/*
 * Looks messages up with gettext in one fixed domain, handing null or empty input back without a
 * lookup.
 */
#include "engine/text/Translate.h"

#include <libintl.h>

namespace engine {

namespace {
constexpr const char* kDomain = "menagerie";
}

const char* tr(const char* message) {
    if (!message || !*message) return message;  // "" would fetch the catalogue's header
    return dgettext(kDomain, message);
}

std::string tr(const std::string& message) { return tr(message.c_str()); }

}  // namespace engine
