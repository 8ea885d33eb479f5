#pragma once
// Which message catalogue tr() reads. The catalogues live in the asset tree
// (locale/<lang>/LC_MESSAGES/menagerie.mo); a language without one, or a
// message a catalogue lacks, falls back to the English in the code.
#include <string>

namespace engine {

class Language {
public:
    // The language the family's desktop asks for: LC_ALL, then LC_MESSAGES,
    // then LANG ("de_DE.UTF-8" gives "de_DE"); "" for none, C or POSIX.
    static std::string fromEnvironment();
    // Reads catalogues from localeDir in `lang` ("" or "en": English).
    // Takes effect for the next tr() call, also mid-run.
    static void use(const std::string& lang, const std::string& localeDir);
    // The language last given to use(), "" for English.
    static const std::string& current();
};

}  // namespace engine
