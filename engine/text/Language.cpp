#include "engine/text/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

// glibc's counter of catalogue changes; bumping it drops translations
// gettext has already looked up.
extern "C" int _nl_msg_cat_cntr;

namespace engine {

namespace {
constexpr const char* kDomain = "menagerie";
std::string g_current;

std::string fromVariable(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    std::string s(v);
    s = s.substr(0, s.find_first_of(".@"));  // de_DE.UTF-8@euro -> de_DE
    if (s == "C" || s == "POSIX") return {};
    return s;
}
}  // namespace

std::string Language::fromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first one that is set decides, as the C library does.
        const char* v = std::getenv(name);
        if (v && *v) return fromVariable(name);
    }
    return {};
}

void Language::use(const std::string& lang, const std::string& localeDir) {
    // A language is letters and an underscore; anything else (a path from a
    // strange LANG) would reach outside the catalogues, so it means English.
    const bool plain = lang.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string::npos;
    g_current = lang == "en" || !plain ? std::string() : lang;
    // The desktop's locale may not be installed; C.UTF-8 always is, and
    // gettext honours LANGUAGE with it (it ignores LANGUAGE under plain C).
    // "de_DE" also finds a plain "de" catalogue.
    std::string wanted = g_current;
    if (std::size_t u = wanted.find('_'); u != std::string::npos) wanted.append(":").append(wanted.substr(0, u));
    setenv("LANGUAGE", wanted.empty() ? "en" : wanted.c_str(), 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    bindtextdomain(kDomain, localeDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    ++_nl_msg_cat_cntr;
}

const std::string& Language::current() { return g_current; }

}  // namespace engine
