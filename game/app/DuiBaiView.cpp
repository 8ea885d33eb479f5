#include "app/DuiBaiView.h"

#include "app/HomeView.h"
#include "app/ScreenManager.h"
#include "fx/ReaderManager.h"

void DuiBaiView::onRun() {
    if (Node* bg = ReaderManager::getActionNodeFromStudio("kaichang_bj.csb", ALIGN_CENTER, SCALE_FILL, true)) {
        setUIBgNode(bg);
        addChild(bg);
    }
    // Unlike the hall dialogues, the hello shows its bubble straight away.
    loadLayout("duibai.csb");
    addDuiHua(1);
    addAnimalCalls(this);
}

void DuiBaiView::onBubbleGone(int n) {
    if (n == 1) ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, true);
}
