#pragma once
// The whole engine layer in one include.
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Geometry.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/storage/KeyValueStore.h"
