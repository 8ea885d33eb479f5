#include "tools/SelectOperateManager.h"

SelectOperateManager* SelectOperateManager::getInstance() {
    static SelectOperateManager* s = new SelectOperateManager();
    return s;
}
