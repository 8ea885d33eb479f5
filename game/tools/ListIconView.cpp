/*
 * Builds the layered pictures of a list icon and swaps its selection mark; both are centred across
 * the content size that the first picture fixes.
 */
#include "tools/ListIconView.h"

void ListIconView::addFile(const std::string& file, float scale) {
    setFileName(file);
    Sprite* picture = Sprite::create(file);
    if (!picture) return;  // a missing picture is in the asset log
    addChild(picture);
    if (!getChildByName("icon") && !getChildByName("icon_bg")) {
        setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setName("icon");
        const Size s = picture->getContentSize();
        // A 100 by 50 picture at scale 0.5 gives 64 by 32: its drawn size of 50 by 25 plus the
        // margin.
        setContentSize(Size(s.width * 1.28f * scale, s.height * 1.28f * scale));
    }
    picture->setScale(scale);
    picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void ListIconView::onClickEffect(bool selected) {
    // The old mark goes first, so choosing the same icon twice doesn't stack two marks.
    if (Node* old = getChildByName("list_yes")) old->removeFromParent();
    if (!selected) return;
    const Size size = getContentSize();
    if (getIsClickFlag() == MARK_HALO) {
        Sprite* halo = Sprite::create("list_yes_1.png");
        if (!halo) return;
        addChild(halo, -1, "list_yes");
        halo->setPosition(size.width / 2, size.height / 2);
        // RotateTo takes absolute angles, so the reset to 0 starts each four-second round from the
        // same place.
        halo->runAction(RepeatForever::create(Sequence::create(RotateTo::create(2, 180), RotateTo::create(2, 360),
                                                               CallFunc::create([halo] { halo->setRotation(0); }))));
    } else if (getIsClickFlag() == MARK_UNDER) {
        Sprite* mark = Sprite::create("list_yes_2.png");
        if (!mark) return;
        addChild(mark, -1, "list_yes");
        mark->setAnchorPoint(Vec2(0.5f, 0));
        mark->setPosition(size.width / 2, 0);
    }
}
