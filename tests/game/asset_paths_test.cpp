// Every asset the game's code names must be in the installed asset tree,
// found the way the game finds it (through the search paths "", "common",
// "sound" and "particle"). The code's string literals ending in .png, .csb,
// .mp3 or .plist are the names; numbered families built in code are listed
// below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names put together in code: prefix + k + suffix for k in first..last. A
// literal that follows a "+" must be the suffix of one of these.
struct Family {
    const char* prefix;
    const char* suffix;
    int first, last;
};
const Family kFamilies[] = {
    {"ert_ditu/jiao", ".mp3", 1, 3},                           // the keeper's calls on the home screen
    {"particle/wancheng/particle_wancheng", ".plist", 1, 3},  // finishing sparkle
    {"ert_5/ert_sy/ert_xf", ".png", 1, 6},                     // the arctic foods
    {"particle/huanzhuang/particle_huanzhuang", ".plist", 1, 3},  // a change of clothes
    {"ert_4/ert_xiongmao/fangda/ert_gzhi", ".png", 1, 3},        // the panda's juice, by tap
    {"dongwu/ert_bianselong/ert_st", ".png", 1, 4},               // the chameleon by colour
    {"dongwu/ert_bianselong/ert_tou", ".png", 1, 4},
    {"dongwu/ert_bianselong/ert_biyan", ".png", 1, 4},
    {"bsl/ert_houjiao", "_2.png", 1, 4},
    {"bsl/ert_qianjiao", "_1.png", 1, 4},
    {"bsl/ert_qianjiao", "_2.png", 1, 4},
    {"bsl/ert_qianjiao", "_3.png", 1, 4},
    {"bsl/ert_qianjiao", "_4.png", 1, 4},
    {"minigame/jieshuiguo/node", ".png", 1, 8},                // the falling fruit
    {"minigame/rongpingzi/pingzi", ".png", 1, 8},              // the bottles
    {"ert_3/ert_shizi/ert_tanchu/st/ert_bian", ".png", 1, 3},      // what a squashed bug leaves, by its kind
    {"ert_3/ert_laohu/ert_tanchu/kouqiang/ert_ya1_", ".png", 1, 3},  // the tiger's new upper teeth
    {"ert_3/ert_laohu/ert_tanchu/kouqiang/ert_ya2_", ".png", 1, 3},  // ... and lower teeth
    {"ert_6/ert_dwui", ".png", 1, 14},                              // the exhibition's sticker icons
    {"ert_6/ert_dongwu", ".png", 1, 14},                            // ... and the stickers
    {"ert_6/particle_lizi", ".plist", 1, 4},                        // ... and its backdrops
    {"ert_2/ert_maotouying/ert_fangzi/ert_diji", ".png", 1, 6},  // the owl house parts
    {"ert_2/ert_maotouying/ert_fangzi/ert_zhuti", ".png", 1, 6},
    {"ert_2/ert_maotouying/ert_fangzi/ert_wuding", ".png", 1, 6},
    {"ert_2/ert_maotouying/ert_fangzi/ert_zhuangshi", ".png", 1, 6},
    {"ert_2/ert_maotouying/ert_fangzi/ert_men", ".png", 1, 6},
    {"ert_2/ert_maotouying/ui/ert_diji_ui", ".png", 1, 6},  // ... and their icons
    {"ert_2/ert_maotouying/ui/ert_zhuti_ui", ".png", 1, 6},
    {"ert_2/ert_maotouying/ui/ert_wuding_ui", ".png", 1, 6},
    {"ert_2/ert_maotouying/ui/ert_zhuangshi_ui", ".png", 1, 6},
    {"ert_2/ert_maotouying/ui/ert_men_ui", ".png", 1, 6},
    {"ert_2/ert_kongque/ert_gong/ert_yumao1_", ".png", 1, 5},  // the peacock fans
    {"ert_2/ert_kongque/ert_gong/ert_yumao2_", ".png", 1, 5},
    {"ert_2/ert_kongque/ert_gong/ert_yumao3_", ".png", 1, 5},
    {"ert_2/ert_kongque/ert_ui/ert_yumao_ui", ".png", 1, 5},  // ... and their icons
    {"ert_1/ert_changjinglu/ert_st/ert_yifu", ".png", 1, 6},     // the giraffe's clothes
    {"ert_1/ert_changjinglu/ert_st/ert_bandian", ".png", 1, 6},  // its spot patterns
    {"ert_1/ert_changjinglu/ui/ert_bandian_ui", ".png", 1, 6},   // ... and their list icons
    {"ert_1/ert_changjinglu/ui/ert_yifu_ui", ".png", 1, 6},
    {"ert_1/ert_changjinglu/sy/ert_caoyao", ".png", 1, 9},       // the herbs of its medicine
    {"ert_1/ert_hozi/ert_youxi/ert_shuzhi", ".png", 1, 4},          // the monkey's branches: side and kind
};

// Named by code that is ahead of its art. Each entry must still be missing:
// drop it the moment its file arrives.
const std::set<std::string> kPending = {
#include "asset_paths_pending.inc"
};

const char* const kSearchPaths[] = {"", "common", "sound", "particle"};
const char* const kExtensions[] = {".png", ".csb", ".mp3", ".plist"};

struct Literal {
    std::string text;
    std::string where;  // file:line
    bool afterPlus = false;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool namesAsset(const std::string& s) {
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return endsWith(s, e); });
}

// The string literals of one C++ source, skipping comments and characters.
std::vector<Literal> literalsOf(const fs::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string src = buf.str();
    std::vector<Literal> out;
    int line = 1;
    char lastCode = 0;  // the last character outside comments and literals, spaces aside
    for (std::size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            ++line;
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) end = src.size();
            line += static_cast<int>(std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(end), '\n'));
            i = end + 1;
            continue;
        }
        if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {  // raw string: never an asset name here
            std::size_t open = src.find('(', i);
            std::string delim = ")" + src.substr(i + 2, open - i - 2) + "\"";
            std::size_t end = src.find(delim, open);
            if (end == std::string::npos) end = src.size();
            line += static_cast<int>(std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(end), '\n'));
            i = end + delim.size() - 1;
            lastCode = '"';
            continue;
        }
        if (c == '\'') {
            ++i;
            while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
            lastCode = '\'';
            continue;
        }
        if (c == '"') {
            Literal lit;
            lit.where = label + ":" + std::to_string(line);
            lit.afterPlus = lastCode == '+';
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) ++i;
                lit.text += src[i];
            }
            out.push_back(std::move(lit));
            lastCode = '"';
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') lastCode = c;
    }
    return out;
}

std::vector<Literal> gameLiterals() {
    std::vector<Literal> all;
    fs::path game = fs::path(MENAGERIE_SOURCE_DIR) / "game";
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(game))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        for (Literal& l : literalsOf(f, fs::relative(f, MENAGERIE_SOURCE_DIR).generic_string())) all.push_back(std::move(l));
    return all;
}

bool installed(const std::string& name) {
    std::error_code ec;
    for (const char* sp : kSearchPaths)
        if (fs::is_regular_file(fs::path(MENAGERIE_ASSET_DIR) / sp / name, ec)) return true;
    return false;
}

TEST(AssetPaths, TheScannerFindsLiteralsAndTellsTailsApart) {
    fs::path tmp = fs::temp_directory_path() / ("menagerie-scan-" + std::to_string(::getpid()) + ".cpp");
    std::ofstream(tmp) << "// \"commented.png\"\n"
                          "/* \"block.png\"\n */ play(\"a/b.mp3\");\n"
                          "char q = '\"'; auto s = std::string(\"stem\") + n +\n    \".plist\";\n"
                          "auto r = R\"(raw \"x.png\")\"; f(\"esc\\\"aped.csb\");\n";
    std::vector<Literal> got = literalsOf(tmp, "t.cpp");
    fs::remove(tmp);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].text, "a/b.mp3");
    EXPECT_EQ(got[0].where, "t.cpp:3");
    EXPECT_FALSE(got[0].afterPlus);
    EXPECT_EQ(got[1].text, "stem");
    EXPECT_EQ(got[2].text, ".plist");
    EXPECT_TRUE(got[2].afterPlus);
    EXPECT_EQ(got[2].where, "t.cpp:5");
    EXPECT_EQ(got[3].text, "esc\"aped.csb");
}

TEST(AssetPaths, EveryNameInTheGamesCodeIsInstalled) {
    std::vector<Literal> lits = gameLiterals();
    std::set<std::string> missing;
    for (const Literal& l : lits) {
        if (!namesAsset(l.text)) continue;
        if (l.afterPlus || l.text.find('%') != std::string::npos) {
            bool known = std::any_of(std::begin(kFamilies), std::end(kFamilies), [&](const Family& f) {
                return l.text == f.suffix || l.text == std::string(f.prefix) + "%d" + f.suffix;
            });
            EXPECT_TRUE(known) << l.where << ": \"" << l.text
                               << "\" ends a name built in code; list its family in kFamilies";
            continue;
        }
        if (installed(l.text)) continue;
        if (kPending.count(l.text)) {
            missing.insert(l.text);
            continue;
        }
        ADD_FAILURE() << l.where << ": \"" << l.text << "\" is not in the installed asset tree";
    }
    for (const std::string& p : kPending)
        EXPECT_FALSE(installed(p)) << "\"" << p << "\" has arrived: drop it from asset_paths_pending.inc";
}

TEST(AssetPaths, EveryMemberOfANumberedFamilyIsInstalled) {
    std::set<std::string> literals;
    for (const Literal& l : gameLiterals()) literals.insert(l.text);
    for (const Family& f : kFamilies) {
        EXPECT_TRUE(literals.count(f.prefix)) << "no code names \"" << f.prefix << "\" any more; drop the family";
        for (int k = f.first; k <= f.last; ++k) {
            std::string name = f.prefix + std::to_string(k) + f.suffix;
            EXPECT_TRUE(installed(name) || kPending.count(name)) << "\"" << name << "\" is not in the installed asset tree";
        }
    }
}

}  // namespace
