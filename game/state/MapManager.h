#pragma once
// The zoo map's buildings and the one entered last (for the flag).
#include <vector>

struct MapEntry {
    int id = 0;
    bool open = false;
};

class MapManager {
public:
    static MapManager* getInstance();
    virtual ~MapManager() = default;
    // A copy; an unknown id gives a closed entry with that id.
    MapEntry getMap(int id) const;
    void setOpen(int id, bool open);
    void openAll();
    virtual int getCurrentMap() { return _current; }
    virtual void setCurrentMap(int id) { _current = id; }
    const std::vector<MapEntry>& entries() const { return _entries; }
    // A new run's values (tests).
    void reset();

private:
    MapManager() { reset(); }
    std::vector<MapEntry> _entries;
    int _current = 1;
};
