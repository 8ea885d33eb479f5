#pragma once
// The frame loop's owner: the running scene, the window size, and one frame =
// schedules, then actions, then the autorelease pool.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    const Size& getWinSize() const { return _winSize; }
    void setWinSize(const Size& s) { _winSize = s; }
    Rect getVisibleRect() const { return {0, 0, _winSize.width, _winSize.height}; }

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    // Frame loop start and stop (the app going to the background and back).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Game-level pause: frames still run but no time passes.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // One frame of game logic with dt seconds passed.
    void tick(double dt);
    // Draws the running scene.
    void render(Renderer* r);
    // The renderer of the window (or the off-screen frame); null in pure
    // logic tests. Render textures draw through it.
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* r) { _renderer = r; }
    unsigned long long getTotalFrames() const { return _frames; }

    // Frees cached data no longer in use (textures, sounds, ...). Each cache
    // registers a hook.
    void purgeCachedData();
    void addPurgeHook(std::function<void()> hook) { _purgeHooks.push_back(std::move(hook)); }

    // The clock everything reads; tests swap in a virtual one.
    Clock& getClock() const { return *_clock; }
    void setClock(std::shared_ptr<Clock> c) { _clock = std::move(c); }

    // Safe from any thread: fn runs on the main thread at the start of the
    // next frame, before the schedules.
    void runOnMainThread(std::function<void()> fn);

    // Tears the running scene down and clears every action and schedule;
    // for tests that need a clean engine.
    void reset();

private:
    Director();
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::shared_ptr<Clock> _clock;
    Scene* _runningScene = nullptr;
    Renderer* _renderer = nullptr;
    Size _winSize{1024, 768};
    double _animationInterval = 1.0 / 60;
    bool _displayStats = false, _animating = true, _paused = false;
    unsigned long long _frames = 0;
    std::vector<std::function<void()>> _purgeHooks;
    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadQueue;
};

}  // namespace engine
