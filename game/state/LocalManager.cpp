/*
 * Copies the coin count and the sound switch between the key-value store and the managers that
 * hold them during play. Setting a coin count in CoinManager does not save it, so writeLocal_Coin
 * has to follow the change.
 */
#include "state/LocalManager.h"

#include "engine/storage/KeyValueStore.h"
#include "fx/SoundManager.h"
#include "state/CoinManager.h"
#include "state/MapManager.h"

LocalManager* LocalManager::getInstance() {
    static LocalManager* l = new LocalManager();
    return l;
}

void LocalManager::readLocal() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // With nothing stored yet, the game starts with 0 coins and sound on.
    CoinManager::getInstance()->setCoinNum(store.getIntegerForKey(kCoinKey, 0));
    // Every building is open from the first run on.
    MapManager::getInstance()->openAll();
    SoundManager::getInstance()->setSoundFlag(store.getBoolForKey(kSoundKey, true));
}

void LocalManager::writeLocal_Coin() {
    engine::KeyValueStore::getInstance().setIntegerForKey(kCoinKey, CoinManager::getInstance()->getCoinNum());
}

void LocalManager::writeLocal_Sound() {
    engine::KeyValueStore::getInstance().setBoolForKey(kSoundKey, SoundManager::getInstance()->getSoundFlag());
}
