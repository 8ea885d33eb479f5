/*
 * Creates the one coin counter on first use and keeps it.
 */
#include "state/CoinManager.h"

CoinManager* CoinManager::getInstance() {
    static CoinManager* c = new CoinManager();
    return c;
}
