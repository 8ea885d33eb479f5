#pragma once
// A play from launch on a hall's player fixture: the wall clock starts once
// the game has launched, and how long the play took is reported at the end.
#include <chrono>

#include "GameFixture.h"

namespace gametest {

template <class Player>
class FromLaunch : public Player {
protected:
    void SetUp() override {
        Player::SetUp();
        started = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        this->reportPlayTime(started);
        Player::TearDown();
    }
    std::chrono::steady_clock::time_point started;
};

}  // namespace gametest
