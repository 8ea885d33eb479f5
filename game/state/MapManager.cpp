/*
 * Keeps a list of eight numbered buildings, each open or closed, plus the current one. The
 * constructor fills the list through reset with all of them closed, and LocalManager's readLocal
 * then opens them.
 */
#include "state/MapManager.h"

MapManager* MapManager::getInstance() {
    static MapManager* m = new MapManager();
    return m;
}

void MapManager::reset() {
    _entries.clear();
    for (int id = 1; id <= 8; ++id) _entries.push_back({id, false});
    _current = 1;
}

MapEntry MapManager::getMap(int id) const {
    for (const MapEntry& e : _entries)
        if (e.id == id) return e;
    return {id, false};
}

// An unknown id changes nothing.
void MapManager::setOpen(int id, bool open) {
    for (MapEntry& e : _entries)
        if (e.id == id) e.open = open;
}

void MapManager::openAll() {
    for (MapEntry& e : _entries) e.open = true;
}
