#pragma once
// What the three care views share: the way back to the hall once the
// well-done panel has been closed.
#include "views/BaseView.h"

namespace zhenxi {

// The transition, then the hall chooses again and the care view goes.
void backToHall(BaseView* care);

}  // namespace zhenxi
