/*
 * Creates the one set of per-run choices on first use.
 */
#include "state/DataManager.h"

DataManager* DataManager::getInstance() {
    static DataManager* d = new DataManager();
    return d;
}
