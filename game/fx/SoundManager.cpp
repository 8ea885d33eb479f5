/*
 * Passes sound requests to the audio engine and keeps what the engine is not asked for: the on/off
 * switch, the ids of running loops and the ids of effects started in the current frame. New
 * effects and loops are refused while the switch is off, but music is still loaded and runs at
 * volume 0. Whatever stops all effects also empties the id records, so that no later call uses a
 * dead id.
 */
#include "fx/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "state/LocalManager.h"

using namespace engine;

SoundManager* SoundManager::getInstance() {
    static SoundManager* s = new SoundManager();
    return s;
}

// The HUD sets the switch while it is built; only a real change is saved.
void SoundManager::playSound() {
    bool changed = !getSoundFlag();
    setSoundFlag(true);
    AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    if (changed) LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::stopSound() {
    bool changed = getSoundFlag();
    setSoundFlag(false);
    AudioEngine::getInstance()->stopAllEffects();
    // Without this, the same sound asked for again in this frame after switching back on would get
    // the stopped effect's id and stay silent.
    _effectsThisFrame.clear();
    _loops.clear();
    AudioEngine::getInstance()->setBackgroundMusicVolume(0.0f);
    if (changed) LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::playBgSound(const std::string& file) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic(file, true);
    // Off means silent, not stopped: switching on resumes at once.
    if (!getSoundFlag()) audio->setBackgroundMusicVolume(0.0f);
}

// Returns 0 while the switch is off. A repeat within the frame returns the first call's id, so
// stopping that id silences it for both callers.
unsigned SoundManager::playEffect(const std::string& file) {
    if (!getSoundFlag()) return 0;
    // Several things lighting up together ask for the same sound in one
    // frame: one is heard, not a louder, phasing pile of copies.
    const unsigned long long frame = Director::getInstance()->getTotalFrames();
    if (frame != _effectsFrame) {
        _effectsFrame = frame;
        _effectsThisFrame.clear();
    }
    if (auto it = _effectsThisFrame.find(file); it != _effectsThisFrame.end()) return it->second;
    const unsigned id = AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
    _effectsThisFrame[file] = id;
    return id;
}

void SoundManager::playLoopEffect(const std::string& file) {
    if (!getSoundFlag()) return;
    unsigned id = AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    _loops.push_back({file, id});
}

// Ends only the oldest loop of that name: one started twice needs two calls. An unknown name does
// nothing.
void SoundManager::stopLoopEffect(const std::string& file) {
    auto it = std::find_if(_loops.begin(), _loops.end(), [&](const LOOPEFFECT& l) { return l.name == file; });
    if (it == _loops.end()) return;
    AudioEngine::getInstance()->stopEffect(it->id);
    _loops.erase(it);
}

void SoundManager::stopAllLoopEffect() {
    for (const LOOPEFFECT& l : _loops) AudioEngine::getInstance()->stopEffect(l.id);
    _loops.clear();
}

void SoundManager::stopAllEffect() {
    stopAllLoopEffect();
    AudioEngine::getInstance()->stopAllEffects();
    _effectsThisFrame.clear();  // a sound asked for after this is a new one
}

void SoundManager::playTimeEffect(const std::string& file, float seconds) {
    if (_timeBusy) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    // Leaves before the busy flag is set, since without a scene no timer could clear it.
    if (!scene) return;
    _timeBusy = true;
    playEffect(file);
    scene->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { _timeBusy = false; })));
}

const char* SoundManager::babbleFile(Babble kind) {
    switch (kind) {
        case Babble::Cheer: return "shuohua_zan.mp3";
        case Babble::TryAgain: return "shuohua_zaishi.mp3";
        case Babble::Question: break;
    }
    // Question and any value outside the enum end here.
    return "shuohua_wen.mp3";
}
