// The host's settings file and the link check every address in it meets.
#include <cstdint>

#include "FuzzSupport.h"
#include "host/DesktopHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path file = fuzz::scratch() / "host.json";
    fuzz::writeFile(file, data, size);
    for (const auto& [key, address] : DesktopHost::readLinkSettings(file)) {
        bool safe = DesktopHost::isSafeLink(address);
        // Nothing that could be read as an option or a second line gets through.
        if (safe && (address.empty() || address.front() == '-' || address.find('\n') != std::string::npos))
            __builtin_trap();
    }
    // The raw bytes as one address, too.
    DesktopHost::isSafeLink(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
