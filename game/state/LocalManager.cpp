#include "state/LocalManager.h"

LocalManager* LocalManager::getInstance() {
    static LocalManager* l = new LocalManager();
    return l;
}
