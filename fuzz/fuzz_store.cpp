// The saved game: whatever store.json holds is read, its keys asked for,
// and a changed value written back, the way the game does at start.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::KeyValueStore;
    std::filesystem::path dir = fuzz::scratch() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fuzz::writeFile(dir / "store.json", data, size);
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setDirectory(dir);
    int coins = store.getIntegerForKey("coinNum", 0);
    bool sound = store.getBoolForKey("sound_flag", true);
    store.getStringForKey("name");
    store.setBoolForKey("sound_flag", !sound);
    store.setIntegerForKey("coinNum", coins == 0 ? 1 : 0);
    // What was written must read back.
    store.setDirectory(dir);
    if (store.getIntegerForKey("coinNum", -1) != (coins == 0 ? 1 : 0)) __builtin_trap();
    return 0;
}
