#include "views/HeadManager.h"

HeadManager* HeadManager::getInstance() {
    static HeadManager* h = new HeadManager();
    return h;
}
