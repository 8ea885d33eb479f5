// The particle reader: a property list read into a description, then a
// system made from it and played for a second.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/fx/ParticleDescription.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    auto plist = PropertyList::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!plist) return 0;
    ParticleDescription d = ParticleDescription::fromPropertyList(*plist);
    if (ParticleSystem* ps = ParticleSystem::createWithDescription(d, nullptr)) {
        ps->retain();
        for (int frame = 0; frame < 60; ++frame) ps->update(1.0f / 60);
        ps->release();
    }
    AutoreleasePool::getInstance().drain();
    return 0;
}
