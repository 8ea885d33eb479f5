#include "views/StepEndView.h"

#include "fx/ParManager.h"
#include "fx/SoundManager.h"

void StepEndView::onRun() {
    SoundManager::getInstance()->playEffect("aixinfeichu.mp3");
    Size win = Director::getInstance()->getWinSize();
    ParManager::getInstance()->addParticle("particle/wancheng/particle_xingxing.plist",
                                           Vec2(win.width / 2, win.height / 2));
    // One picture per emitter: the hearts of the shower fly from a second one.
    ParManager::getInstance()->addParticle("particle/wancheng/particle_xingxing_aixin.plist",
                                           Vec2(win.width / 2, win.height / 2));
}
