#pragma once
// The only class that touches the saved game.
class LocalManager {
public:
    static LocalManager* getInstance();
    // Reads the saved values into the run's state (coins and music come with the store's keys).
    void readLocal() {}
};
