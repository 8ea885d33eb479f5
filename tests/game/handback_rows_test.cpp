// Every view under game/halls that opens a keeper's line, a well-done or a
// try-again panel or the countdown must say in its hand-back rows what
// follows it, even when the answer is "nothing": the rows are the contract
// between a hall and its dialogues, and a missing one silently stalls play.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "halls/SceneViews.h"
#include "views/StepMachine.h"

using namespace gametest;
namespace fs = std::filesystem;

namespace {

struct Use {
    Closer closer;
    int line;
    bool operator<(const Use& o) const { return std::tie(closer, line) < std::tie(o.closer, o.line); }
};

const char* nameOf(Closer c) {
    switch (c) {
        case Closer::Keeper: return "keeper line";
        case Closer::Success: return "well-done panel";
        case Closer::Fail: return "try-again panel";
        case Closer::Countdown: return "countdown";
    }
    return "?";
}

// What one hall source opens, read from its code.
std::set<Use> usesIn(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::set<Use> uses;
    static const std::regex keeper(R"(\b(?:addRen|addDuiHua)\(\s*(\d+)\s*\))");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), keeper); it != std::sregex_iterator(); ++it)
        uses.insert({Closer::Keeper, std::stoi((*it)[1])});
    const std::pair<const char*, Closer> panels[] = {{"SuccessDuiHuaView::create", Closer::Success},
                                                     {"FailDuiHuaView::create", Closer::Fail},
                                                     {"DaoJiShiView::create", Closer::Countdown}};
    for (auto [call, closer] : panels)
        if (s.find(call) != std::string::npos) uses.insert({closer, 1});
    return uses;
}

class HandBackRows : public GameFixture {
protected:
    bool launch() const override { return false; }
    // The views that run steps, by class, built as the game builds them.
    std::map<std::string, RefPtr<Node>> stepViews() {
        std::map<std::string, RefPtr<Node>> views;
        for (const SceneViews::Entry& e : SceneViews::all())
            if (Node* v = e.create(); v && dynamic_cast<StepMachine*>(v)) views[e.viewClass] = v;
        return views;
    }
};

TEST_F(HandBackRows, EveryLineAndPanelAHallOpensHasItsRow) {
    stage({MainLayer::getInstance(), EffectLayer::getInstance()});
    auto views = stepViews();
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MENAGERIE_SOURCE_DIR) / "game" / "halls")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::set<Use> uses = usesIn(entry.path());
        if (uses.empty()) continue;
        const std::string cls = entry.path().stem().string();
        auto it = views.find(cls);
        ASSERT_NE(it, views.end()) << cls << " opens dialogues but is not a view that runs steps in the scene list";
        auto* machine = dynamic_cast<StepMachine*>(it->second.get());
        for (const Use& u : uses) {
            EXPECT_TRUE(hasRow(machine->getHandBack(), u.closer, u.line))
                << cls << " has no hand-back row for its " << nameOf(u.closer) << " " << u.line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "the scan found no hall at all";
}

TEST_F(HandBackRows, RowsNameStepsOfTheirOwnAndNoneTwice) {
    stage({MainLayer::getInstance(), EffectLayer::getInstance()});
    for (auto& [cls, view] : stepViews()) {
        std::set<Use> seen;
        for (const HandBackRow& r : dynamic_cast<StepMachine*>(view.get())->getHandBack()) {
            EXPECT_TRUE(seen.insert({r.closer, r.line}).second) << cls << ": two rows for one " << nameOf(r.closer);
            EXPECT_GE(r.step, kKeepStep) << cls;
            EXPECT_GE(r.line, 1) << cls;
        }
    }
}

}  // namespace
