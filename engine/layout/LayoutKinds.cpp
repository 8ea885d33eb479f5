#include "engine/layout/LayoutKinds.h"

#include "engine/layout/LayoutReader.h"

namespace engine {

void LayoutKinds::registerBuiltIn() {}

}  // namespace engine
