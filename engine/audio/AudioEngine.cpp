#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"

#include <cstdio>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/AssetLog.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"

namespace engine {

namespace {
// Never destroyed, like the director: sounds may be stopped from static
// destructors of game singletons.
std::unique_ptr<AudioEngine>& installed() {
    static auto* p = new std::unique_ptr<AudioEngine>();
    return *p;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& p = installed();
    if (!p) p = std::make_unique<RecordingAudio>();
    return p.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> player) {
    installed() = std::move(player);
}

std::unique_ptr<AudioEngine> AudioEngine::createDefault(bool headless) {
    if (headless) return std::make_unique<RecordingAudio>();
    std::string why;
    if (auto mixer = SdlMixerAudio::open(&why)) return mixer;
    logInfo("no sound device (%s); the game runs silent", why.c_str());
    return std::make_unique<RecordingAudio>();
}

AudioEngine::AudioEngine() : _self(std::make_shared<AudioEngine*>(this)) {
    // The director keeps its hooks for ever, so the hook holds only a weak
    // handle and does nothing once this player is gone.
    std::weak_ptr<AudioEngine*> self = _self;
    Director::getInstance()->addPurgeHook([self] {
        if (auto p = self.lock()) (*p)->purgeUnusedEffects();
    });
}

AudioEngine::~AudioEngine() = default;

std::string AudioEngine::resolveSound(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) AssetLog::getInstance().recordFailure("sound", path);
    return full;
}

}  // namespace engine
