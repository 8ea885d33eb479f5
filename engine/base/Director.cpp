#include "engine/base/Director.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/actions/ActionManager.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may outlive static destruction order.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _clock(std::make_shared<RealClock>()) {}

void Director::runWithScene(Scene* scene) {
    if (scene == _runningScene) return;
    if (scene) scene->retain();
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = scene;
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::tick(double dt) {
    if (!_animating) return;
    if (_paused) dt = 0;
    _actionManager->beginFrame();
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        queued.swap(_mainThreadQueue);
    }
    for (auto& fn : queued) fn();
    _scheduler->update(dt);
    _actionManager->update(dt);
    AutoreleasePool::getInstance().drain();
    ++_frames;
}

void Director::render(Renderer* r) {
    if (_runningScene && r) _runningScene->visit(r, AffineTransform::identity(), 255, Color3B::WHITE);
}

void Director::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadQueue.push_back(std::move(fn));
}

void Director::purgeCachedData() {
    for (auto& h : _purgeHooks) h();
#ifdef __GLIBC__
    // What the last scene freed in small blocks stays in the process until
    // the top of the heap comes free, which it seldom does; hand those pages
    // back now, under the cover, before the next scene is built.
    malloc_trim(0);
#endif
}

void Director::reset() {
    runWithScene(nullptr);
    _actionManager->removeAllActions();
    AutoreleasePool::getInstance().drain();
    _paused = false;
    _animating = true;
}

}  // namespace engine
