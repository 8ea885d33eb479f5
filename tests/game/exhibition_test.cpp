#include "ExhibitionFixture.h"

using namespace gametest;

namespace {

TEST_F(Exhibition, Smoke) {
    shot("zs-stage");
    dragOut(1, {400, 400});
    dragOut(7, {600, 300});
    shot("zs-two");
    touchSticker(stickers().back());
    seconds(0.5);
    shot("zs-frame");
    tap(centreOf(trayTool("lizi", 1)));
    seconds(3);
    shot("zs-lizi1");
    tap(centreOf(trayTool("zhaoxiang")));
    seconds(1);
    shot("zs-camera");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace
