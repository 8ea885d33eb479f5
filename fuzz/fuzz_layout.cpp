// The layout reader: parse, check, and when the file passes, build its tree
// and timeline the way a scene does.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/layout/LayoutTimeline.h"

// One process runs many inputs through here, so nothing made for one input may be left for the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    // The static's initializer runs on the first input only, so the asset root and the silenced
    // log are set once.
    static bool ready = [] {
        FileUtils::getInstance().setAssetRoot(fuzz::scratch().string());
        AssetLog::getInstance().setEcho(false);
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    nlohmann::json doc = LayoutSchema::parse(text, &error);
    if (doc.is_discarded()) return 0;
    LayoutReport report = LayoutSchema::validate(doc);
    if (!report.ok()) return 0;
    fuzz::writeFile(fuzz::scratch() / "case.csb", data, size);
    // Each input is written under the same name, so the cache is emptied first or a load could
    // answer with an earlier input's layout.
    LayoutReader::purgeCache();
    if (Node* n = LayoutReader::load("case.csb")) n->getChildrenCount();
    LayoutReader::loadTimeline("case.csb");
    // Releases the autoreleased objects now, as no frame loop does it here.
    AutoreleasePool::getInstance().drain();
    AssetLog::getInstance().clear();
    return 0;
}
