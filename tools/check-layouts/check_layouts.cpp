// check-layouts ASSET_DIR [--install OUT_DIR] [--search a,b,...] [--provided FILE]... [FILE.csb ...]
//
// Checks every layout under ASSET_DIR (or only the files named): its
// structure, and that every picture, particle file, font and layout it names
// is in the asset tree, found the way the game finds files (through the search
// paths "", "common", "sound", "particle"). A picture X.png counts as there
// when X.png or X.svg is, since the build draws SVGs to PNGs; --provided names
// a file the build puts into the installed tree from elsewhere (the font). Layouts that
// include themselves, directly or through others, are refused.
//
// Prints "file: where: reason" for every fault and exits 1 when there is any.
// With --install, and only when all is well, copies every layout to OUT_DIR.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layout/LayoutSchema.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using engine::LayoutReference;
using engine::LayoutSchema;

namespace {

struct Options {
    fs::path assets;
    fs::path install;
    std::vector<std::string> search{"", "common", "sound", "particle"};
    std::vector<std::string> files;  // relative to assets
    std::set<std::string> provided;  // installed by the build from outside assets/
};

struct Loaded {
    bool exists = false, parsed = false;
    json doc;
    std::string error;
};

class Checker {
public:
    explicit Checker(Options o) : _o(std::move(o)) {}

    int run() {
        std::vector<std::string> files = _o.files;
        if (files.empty()) files = allLayouts();
        for (const std::string& f : files) check(f);
        for (const std::string& f : files) checkCycles(f);
        if (_faults > 0) {
            std::fprintf(stderr, "check-layouts: %d fault%s in %zu layout%s\n", _faults, _faults == 1 ? "" : "s",
                         files.size(), files.size() == 1 ? "" : "s");
            return 1;
        }
        if (!_o.install.empty() && !install(files)) return 1;
        std::printf("check-layouts: %zu layout%s OK\n", files.size(), files.size() == 1 ? "" : "s");
        return 0;
    }

private:
    std::vector<std::string> allLayouts() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(_o.assets, ec); it != fs::recursive_directory_iterator();
             ++it)
            if (it->is_regular_file() && it->path().extension() == ".csb")
                out.push_back(fs::relative(it->path(), _o.assets).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }

    void fault(const std::string& file, const std::string& where, const std::string& reason) {
        ++_faults;
        std::fprintf(stderr, "%s: %s: %s\n", (_o.assets / file).c_str(), where.c_str(), reason.c_str());
    }

    // The asset-relative path a name resolves to, or "" when it is not there.
    std::string find(const std::string& name, bool svgCounts) const {
        if (_o.provided.count(name)) return name;
        std::error_code ec;
        for (const std::string& sp : _o.search) {
            fs::path p = _o.assets / sp / name;
            if (fs::is_regular_file(p, ec)) return fs::relative(p, _o.assets).generic_string();
            if (svgCounts && p.extension() == ".png") {
                fs::path svg = p;
                svg.replace_extension(".svg");
                if (fs::is_regular_file(svg, ec)) return fs::relative(p, _o.assets).generic_string();
            }
        }
        return {};
    }

    // By the name the game would ask for.
    const Loaded& load(const std::string& name) {
        auto it = _loaded.find(name);
        if (it != _loaded.end()) return it->second;
        Loaded& l = _loaded[name];
        std::string rel = find(name, false);
        if (rel.empty()) return l;
        l.exists = true;
        std::ifstream in(_o.assets / rel, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        l.doc = LayoutSchema::parse(buf.str(), &l.error);
        l.parsed = !l.doc.is_discarded();
        return l;
    }

    void check(const std::string& file) {
        const Loaded& l = load(file);
        if (!l.exists) {
            fault(file, "file", "not found");
            return;
        }
        if (!l.parsed) {
            fault(file, "file", l.error);
            return;
        }
        engine::LayoutReport r = LayoutSchema::validate(l.doc, [this](const std::string& other) -> const json* {
            const Loaded& o = load(other);
            return o.parsed ? &o.doc : nullptr;
        });
        for (const engine::LayoutProblem& p : r.problems) fault(file, p.where, p.reason);
        for (const LayoutReference& ref : r.references) {
            bool isPicture = ref.kind == LayoutReference::Kind::Picture;
            if (find(ref.path, isPicture).empty()) {
                fault(file, ref.where,
                      std::string(LayoutSchema::referenceKindName(ref.kind)) + " \"" + ref.path +
                          "\" is not in the asset tree");
                continue;
            }
            if (ref.kind == LayoutReference::Kind::Layout) {
                _includes[file].push_back(ref.path);
                const Loaded& o = load(ref.path);
                if (!o.parsed) fault(file, ref.where, "layout \"" + ref.path + "\" is not readable: " + o.error);
            }
        }
    }

    // Follows layout references depth first; a file met again on the way
    // down includes itself. Each loop is reported once.
    void checkCycles(const std::string& file) {
        std::vector<std::string> chain{file};
        std::set<std::string> done;
        walk(chain, done);
    }

    bool walk(std::vector<std::string>& chain, std::set<std::string>& done) {
        const std::string cur = chain.back();
        for (const std::string& next : includesOf(cur)) {
            auto at = std::find(chain.begin(), chain.end(), next);
            if (at != chain.end()) {
                std::vector<std::string> loop(at, chain.end());
                std::string path;
                for (const std::string& c : loop) path += c + " -> ";
                std::sort(loop.begin(), loop.end());
                std::string key;
                for (const std::string& c : loop) key += c + "\n";
                if (_cyclesReported.insert(key).second) fault(next, "file", "includes itself: " + path + next);
                return true;
            }
            if (done.count(next)) continue;
            chain.push_back(next);
            bool found = walk(chain, done);
            chain.pop_back();
            if (found) return true;
            done.insert(next);
        }
        return false;
    }

    const std::vector<std::string>& includesOf(const std::string& name) {
        auto it = _includes.find(name);
        if (it != _includes.end()) return it->second;
        // A file outside the list being checked: read its references quietly.
        std::vector<std::string>& out = _includes[name];
        const Loaded& l = load(name);
        if (l.parsed)
            for (const LayoutReference& ref : LayoutSchema::validate(l.doc).references)
                if (ref.kind == LayoutReference::Kind::Layout) out.push_back(ref.path);
        return out;
    }

    bool install(const std::vector<std::string>& files) {
        std::error_code ec;
        for (const std::string& f : files) {
            fs::path src = _o.assets / f, dst = _o.install / f;
            fs::create_directories(dst.parent_path(), ec);
            fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "check-layouts: cannot copy %s to %s: %s\n", src.c_str(), dst.c_str(),
                             ec.message().c_str());
                return false;
            }
        }
        return true;
    }

    Options _o;
    std::map<std::string, Loaded> _loaded;
    std::map<std::string, std::vector<std::string>> _includes;
    std::set<std::string> _cyclesReported;
    int _faults = 0;
};

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t c = s.find(',', start);
        out.push_back(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
        if (c == std::string::npos) break;
        start = c + 1;
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: check-layouts ASSET_DIR [--install OUT_DIR] [--search a,b,...] [--provided FILE]... "
                 "[FILE.csb ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--install" && i + 1 < argc) {
            o.install = argv[++i];
        } else if (a == "--provided" && i + 1 < argc) {
            o.provided.insert(argv[++i]);
        } else if (a == "--search" && i + 1 < argc) {
            o.search = splitCommas(argv[++i]);
            if (std::find(o.search.begin(), o.search.end(), "") == o.search.end()) o.search.insert(o.search.begin(), "");
        } else if (a.starts_with("--")) {
            return usage();
        } else if (o.assets.empty()) {
            o.assets = a;
        } else {
            o.files.push_back(a);
        }
    }
    if (o.assets.empty()) return usage();
    std::error_code ec;
    if (!fs::is_directory(o.assets, ec)) {
        std::fprintf(stderr, "check-layouts: %s is not a folder\n", o.assets.c_str());
        return 2;
    }
    return Checker(std::move(o)).run();
}
