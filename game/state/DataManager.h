#pragma once
// Per-run flags and choices; nothing here is saved.
class DataManager {
public:
    static DataManager* getInstance();
    virtual ~DataManager() = default;

    // Set once the home screen has been shown in this run.
    virtual bool getFirstHome() { return _firstHome; }
    virtual void setFirstHome(bool v) { _firstHome = v; }
    // Set once the back key has asked for the host's "common" screen.
    virtual bool getIsCommon() { return _isCommon; }
    virtual void setIsCommon(bool v) { _isCommon = v; }
    // The giraffe brush pattern last picked.
    virtual int getLuHuaBi() { return _luHuaBi; }
    virtual void setLuHuaBi(int v) { _luHuaBi = v; }
    // The owl house last picked.
    virtual int getMaoTouYingFangZi() { return _maoTouYingFangZi; }
    virtual void setMaoTouYingFangZi(int v) { _maoTouYingFangZi = v; }
    // The peacock feather set last picked.
    virtual int getKongQueYuMao() { return _kongQueYuMao; }
    virtual void setKongQueYuMao(int v) { _kongQueYuMao = v; }
    // The juice last picked for the panda.
    virtual int getGuoZhiNum() { return _guoZhiNum; }
    virtual void setGuoZhiNum(int v) { _guoZhiNum = v; }

    // A new run's values (tests).
    void reset() {
        _firstHome = _isCommon = false;
        _luHuaBi = _maoTouYingFangZi = _kongQueYuMao = 1;
        _guoZhiNum = 0;
    }

private:
    DataManager() = default;
    bool _firstHome = false;
    bool _isCommon = false;
    int _luHuaBi = 1;
    int _maoTouYingFangZi = 1;
    int _kongQueYuMao = 1;
    int _guoZhiNum = 0;
};
