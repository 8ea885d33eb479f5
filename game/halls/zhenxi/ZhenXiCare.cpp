#include "halls/zhenxi/ZhenXiCare.h"

#include "fx/EffectManager.h"
#include "halls/zhenxi/ZhenXiGuanView.h"

namespace zhenxi {

void backToHall(BaseView* care) {
    EffectManager::getInstance()->addZhuanChang();
    care->after(1.0f, [care] {
        RefPtr<Node> keep(care);  // the hall's new step must not free us mid-call
        if (auto* hall = dynamic_cast<ZhenXiGuanView*>(care->getParent())) hall->changeStep(ZHENXI_STEP_CHOOSE);
        care->removeFromParent();
    });
}

}  // namespace zhenxi
