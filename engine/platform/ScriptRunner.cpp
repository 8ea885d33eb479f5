/*
 * Plays parsed commands one at a time: run passes each to execute, which sends it to a touch,
 * node, key, file or check step. Game time moves only through frames, which asks the target for
 * one frame after another and stops if it was interrupted. Node commands look their node up when
 * they are played, then go through the same touch path as plain touches, so the finger bookkeeping
 * covers both. Failures travel back as a reason, and run adds the line.
 */
#include "engine/platform/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/base/AssetLog.h"
#include "engine/base/Director.h"
#include "engine/base/Node.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/HostCallLog.h"
#include "engine/platform/NodePath.h"
#include "engine/platform/SceneDump.h"
#include "engine/platform/ScriptTarget.h"

namespace engine {

using Kind = ScriptCommand::Kind;

namespace {

std::string describePoint(const Vec2& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

}  // namespace

// Keeps references only; the target and the stream must outlive the runner.
ScriptRunner::ScriptRunner(ScriptTarget& target, std::ostream& out) : _target(target), _out(out) {}

// Checks for interruption before each frame, so _frames counts only frames that were run. With n
// of 0 it succeeds at once.
bool ScriptRunner::frames(long n, std::string& reason) {
    for (long i = 0; i < n; ++i) {
        if (_target.interrupted()) {
            reason = "interrupted";
            return false;
        }
        _target.advanceFrame();
        ++_frames;
    }
    return true;
}

// finger must be from 0 to kFingers - 1, since the bitset throws beyond that; the parser ensures
// it for scripts. Down and Tap need the finger up, Move and Up need it down, and a refused call
// sends nothing to the game.
bool ScriptRunner::touch(Kind kind, const Vec2& p, int finger, std::string& reason) {
    // The script's fingers, not the dispatcher's touches: the game may cancel
    // a touch (a scene change does) and the finger is still on the glass.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const auto bit = static_cast<std::size_t>(finger);
    const std::string which = "finger " + std::to_string(finger);
    // Makes the advice match what to type: "up 3" for finger 3, plain "up" for finger 0, the
    // default.
    const std::string suffix = finger == kTouchId ? "" : std::string(" ").append(std::to_string(finger));
    if (kind == Kind::Down || kind == Kind::Tap) {
        if (_fingersDown.test(bit)) {
            reason = which + " is already down; lift it with up" + suffix + " first";
            return false;
        }
        events->touchBegan(finger, p);
        _fingersDown.set(bit);
        if (kind == Kind::Tap) {
            // One frame passes between press and lift, so the game gets to update while the finger
            // is down.
            if (!frames(1, reason)) return false;
            events->touchEnded(finger, p);
            _fingersDown.reset(bit);
        }
        return true;
    }
    if (!_fingersDown.test(bit)) {
        reason = which + " is not down; press it with down" + suffix + " first";
        return false;
    }
    if (kind == Kind::Move) {
        events->touchMoved(finger, p);
    } else {
        events->touchEnded(finger, p);
        _fingersDown.reset(bit);
    }
    return true;
}

bool ScriptRunner::tapNode(const std::string& path, std::string& reason) {
    Node* node = NodePath(path).findTopMostVisible(Director::getInstance()->getRunningScene());
    if (!node) {
        reason = "no visible node matches '" + path + "'";
        return false;
    }
    // Aims at the middle of the node's world box. The touch goes through the dispatcher like any
    // other, so nothing here guarantees that this node receives it.
    Rect box = NodePath::worldBoundingBox(node);
    return touch(Kind::Tap, {box.getMidX(), box.getMidY()}, kTouchId, reason);
}

bool ScriptRunner::dragNode(const ScriptCommand& c, std::string& reason) {
    Node* node = NodePath(c.path).findTopMostVisible(Director::getInstance()->getRunningScene());
    if (!node) {
        reason = "no visible node matches '" + c.path + "'";
        return false;
    }
    Rect box = NodePath::worldBoundingBox(node);
    // Taken once, before the press; the drag's path does not follow the node if it moves.
    Vec2 from(box.getMidX(), box.getMidY());
    if (!touch(Kind::Down, from, kTouchId, reason)) return false;
    // One small step a frame, so the game sees a finger sliding, not jumping.
    long steps = std::max(1L, ScriptParser::framesFor(c.seconds));
    // A drag of 0 seconds still gets one step. Each move is sent after its frame, and no frame
    // runs between the last move and the lift.
    for (long i = 1; i <= steps; ++i) {
        if (!frames(1, reason)) return false;
        // At 0.5 seconds there are 30 steps; step 15 has t = 0.5, halfway, and step 30 has t = 1,
        // the end point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touch(Kind::Move, from + (c.point - from) * t, kTouchId, reason);
    }
    return touch(Kind::Up, c.point, kTouchId, reason);
}

bool ScriptRunner::writeText(const std::string& path, const std::string& text, std::string& reason) {
    if (path == "-") {
        _out << text;
        _out.flush();
        return true;
    }
    // Replaces an existing file; binary mode keeps line ends as they are on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << text;
    if (!f) {
        reason = "could not write " + path;
        return false;
    }
    return true;
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& reason) {
    reason.clear();
    switch (c.kind) {
        case Kind::Wait:
            // A wait too short for half a frame runs none.
            return frames(ScriptParser::framesFor(c.seconds), reason);
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap:
            if (!touch(c.kind, c.point, c.finger, reason)) {
                reason += " (at " + describePoint(c.point) + ")";
                return false;
            }
            return true;
        case Kind::TapNode:
            return tapNode(c.path, reason);
        case Kind::DragNode:
            return dragNode(c, reason);
        case Kind::KeyBack: {
            EventDispatcher* events = Director::getInstance()->getEventDispatcher();
            // Press and release go out together, with no frame in between.
            events->keyPressed(KeyCode::KEY_BACK);
            events->keyReleased(KeyCode::KEY_BACK);
            return true;
        }
        case Kind::Shot:
            return _target.saveFrame(c.path, reason);
        case Kind::Dump:
            // Without a running scene this writes "null".
            return writeText(c.path, SceneDump::describeRunningScene().dump(2) + "\n", reason);
        case Kind::HostLog: {
            std::string text;
            // entries() returns its own vector, so calls logged meanwhile do not disturb the loop.
            for (const std::string& call : HostCallLog::getInstance().entries()) text += call + "\n";
            return writeText(c.path, text, reason);
        }
        case Kind::AssertNoAssetFailures: {
            // Reads the log without clearing it, so a later assert reports the same failures
            // again. Two failures read "2 assets failed to load: [a] [b]".
            const auto& failures = AssetLog::getInstance().failures();
            if (failures.empty()) return true;
            reason = std::to_string(failures.size()) + (failures.size() == 1 ? " asset" : " assets") +
                     " failed to load:";
            for (const std::string& f : failures) reason += " [" + f + "]";
            return false;
        }
        case Kind::Quit:
            // Only raises the flag; code that calls execute directly has to ask quitRequested
            // itself.
            _quit = true;
            return true;
    }
    // Reached only by a kind that has no case above.
    reason = "command not handled";
    return false;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands, ScriptError& error) {
    for (const ScriptCommand& c : commands) {
        std::string reason;
        if (!execute(c, reason)) {
            error = {c.line, reason};
            return false;
        }
        // Leaves the remaining commands unplayed and still counts as success.
        if (_quit) break;
    }
    return true;
}

}  // namespace engine
