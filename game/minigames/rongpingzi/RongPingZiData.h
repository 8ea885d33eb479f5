#pragma once
// The state of the running bottle game, shared by its views and its panel.
#include <vector>

class QiaoView;

class RongPingZiData {
public:
    static RongPingZiData* getInstance();
    virtual ~RongPingZiData() = default;
    virtual int getUiStyle() { return _uiStyle; }
    virtual void setUiStyle(int style) { _uiStyle = style; }
    virtual int getScore() { return _score; }
    virtual void setScore(int score) { _score = score; }
    virtual bool getIsPause() { return _isPause; }
    virtual void setIsPause(bool p) { _isPause = p; }
    virtual bool getIsEnd() { return _isEnd; }
    virtual void setIsEnd(bool e) { _isEnd = e; }
    virtual bool getIsFall() { return _isFall; }
    virtual void setIsFall(bool f) { _isFall = f; }
    virtual bool getIsStart() { return _isStart; }
    virtual void setIsStart(bool s) { _isStart = s; }
    // The planks on screen, oldest first; the last is the one to land on.
    std::vector<QiaoView*>& planks() { return _planks; }
    QiaoView* newPlank() { return _planks.empty() ? nullptr : _planks.back(); }

private:
    RongPingZiData() = default;
    int _uiStyle = 1;
    int _score = 0;
    bool _isPause = false, _isEnd = false, _isFall = false, _isStart = false;
    std::vector<QiaoView*> _planks;
};
