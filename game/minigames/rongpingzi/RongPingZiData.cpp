/*
 * Creates the shared game state on first use and never deletes it.
 */
#include "minigames/rongpingzi/RongPingZiData.h"

RongPingZiData* RongPingZiData::getInstance() {
    static RongPingZiData* d = new RongPingZiData();
    return d;
}
