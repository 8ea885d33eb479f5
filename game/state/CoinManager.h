#pragma once
// The coins the mini-games earn; saved through LocalManager.
class CoinManager {
public:
    static CoinManager* getInstance();
    virtual ~CoinManager() = default;
    virtual int getCoinNum() { return _coins; }
    virtual void setCoinNum(int n) { _coins = n; }

private:
    CoinManager() = default;
    int _coins = 0;
};
