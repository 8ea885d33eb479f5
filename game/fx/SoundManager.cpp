#include "fx/SoundManager.h"

SoundManager* SoundManager::getInstance() {
    static SoundManager* s = new SoundManager();
    return s;
}
