#pragma once
// Per-run flags and choices; nothing here is saved.
class DataManager {
public:
    static DataManager* getInstance();
    // Set once the home screen has been shown in this run.
    bool getFirstHome() const { return _firstHome; }
    void setFirstHome(bool v) { _firstHome = v; }
    // Set once the back key has asked for the host's "common" screen.
    bool getIsCommon() const { return _isCommon; }
    void setIsCommon(bool v) { _isCommon = v; }
    // A new run's values (tests).
    void reset() { *this = DataManager(); }

private:
    DataManager() = default;
    bool _firstHome = false;
    bool _isCommon = false;
};
