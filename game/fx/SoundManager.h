#pragma once
// The one door to the audio player: one looping background track, effects,
// named looping effects, a throttled effect and the music switch.
#include <map>
#include <string>
#include <vector>

struct LOOPEFFECT {
    std::string name;
    unsigned id = 0;
};

class SoundManager {
public:
    static SoundManager* getInstance();
    virtual ~SoundManager() = default;
    virtual bool getSoundFlag() { return _soundFlag; }
    virtual void setSoundFlag(bool on) { _soundFlag = on; }

    void playSound();
    void stopSound();
    void playBgSound(const std::string& file);
    unsigned playEffect(const std::string& file);
    void playLoopEffect(const std::string& file);
    void stopLoopEffect(const std::string& file);
    void stopAllLoopEffect();
    void stopAllEffect();
    // At most one such effect starts per window of `seconds`, whatever the name.
    void playTimeEffect(const std::string& file, float seconds);

    void playClickTool() { playEffect("click_btn.mp3"); }
    void playClickToolDouDou() { playEffect("doudou.mp3"); }
    void playAddTool() { playEffect("daojuchuxian.mp3"); }
    // The keeper's babble while a bubble grows, one for each kind of line.
    enum class Babble { Question, Cheer, TryAgain };
    static const char* babbleFile(Babble kind);
    void playBabble(Babble kind) { playEffect(babbleFile(kind)); }

    const std::vector<LOOPEFFECT>& getLoopList() const { return _loops; }
    // A new run's values (tests).
    void reset() {
        _loops.clear();
        _effectsThisFrame.clear();
        _timeBusy = false;
        _soundFlag = true;
    }

private:
    SoundManager() = default;
    std::vector<LOOPEFFECT> _loops;
    std::map<std::string, unsigned> _effectsThisFrame;
    unsigned long long _effectsFrame = 0;
    bool _timeBusy = false;
    bool _soundFlag = true;
};
