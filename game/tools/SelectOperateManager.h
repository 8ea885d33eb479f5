#pragma once
// The editing frame around a placed sticker.
class SelectOperateManager {
public:
    static SelectOperateManager* getInstance();
    void removeSelectOperate() {}
};
