#pragma once
// The only class that touches the saved game: the coins and the music switch.
class LocalManager {
public:
    static LocalManager* getInstance();
    // Once at start-up, before any view exists.
    void readLocal();
    void writeLocal_Coin();
    void writeLocal_Sound();

    static constexpr const char* kCoinKey = "coinNum";
    static constexpr const char* kSoundKey = "sound_flag";
};
