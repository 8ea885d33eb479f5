#pragma once
// Music and sound effects. The scene flow already calls these; the sound
// work itself comes with the audio of the halls.
#include <string>

class SoundManager {
public:
    static SoundManager* getInstance();
    void playBgSound(const std::string&) {}
    void stopAllEffect() {}
};
