#pragma once
// What the fuzzers share: a scratch folder on a memory file system, so that
// readers that take a file see one without the disk slowing every run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("menagerie-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Kept apart from the static, which may be gone when the handler runs.
        static const std::string* gone = new std::string(d.string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*gone, ec);
        });
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
}

}  // namespace fuzz
