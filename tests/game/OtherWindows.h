#pragma once
// Windows of other shapes than the 1024x768 the layouts are drawn for, as a
// parameter of a hall's fixture, and whether a node lies inside the window.
#include <string>

#include "GameFixture.h"

namespace gametest {

struct Window {
    const char* name;
    float w, h;
};
inline constexpr Window kWindows[] = {
    {"Wide1280x720", 1280, 720}, {"Tall1024x1024", 1024, 1024}, {"Large2048x1536", 2048, 1536}};

inline void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

inline std::string windowName(const ::testing::TestParamInfo<Window>& row) { return row.param.name; }

template <class Hall>
class OnWindow : public Hall, public ::testing::WithParamInterface<Window> {
protected:
    Size winSize() const override { return {GetParam().w, GetParam().h}; }
    // The node's centre is inside the window, where a finger reaches it.
    void expectOnScreen(Node* n, const std::string& what) {
        ASSERT_NE(n, nullptr) << what;
        const Vec2 c = Hall::centreOf(n);
        EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < GetParam().w && c.y < GetParam().h) << what << " at " << c.x << "," << c.y;
    }
};

}  // namespace gametest
