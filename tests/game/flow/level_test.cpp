/*
 * Drives a level with two recording characters and checks what it asks of them. SetPlayers comes
 * first, since it hands out the roads and subscribes to the characters' events; the start calls
 * and the wedding camera target then work on the characters it was given. Effects that the level
 * puts off to the end of a frame show only after Step.
 */
#include "game/flow/level.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "platform/engine/world.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

using GameMode = GameManager::GameMode;

// Sets up a level, a junction with two paths and one recorder per character, but leaves SetPlayers
// to the tests, so that they can first choose a game mode, trackers or an empty slot.
class LevelTest : public testing::WorldTest {
 protected:
  LevelTest() {
    level = &World().CreateObject("Level").AddComponent<Level>();
    engine::Object& junctionObject = World().CreateObject("Junction");
    junction = &junctionObject.AddComponent<JunctionData>();
    // The order counts: path 0 goes to the man and path 1 to the girl.
    for (const char* name : {"ManJunction", "GirlJunction"}) {
      junction->junctions.emplace_back(
          &World().CreateObject(name, &junctionObject).AddComponent<spline::SplinePath>());
    }
    man = &World().CreateObject("Man").AddComponent<RecordingSlot>();
    girl = &World().CreateObject("Girl").AddComponent<RecordingSlot>();
    // A recorder starts out as the man, so only the girl's type has to be set.
    girl->type = ControllerType::girl;
    level->junctionData = junction;
  }

  Level* level = nullptr;
  JunctionData* junction = nullptr;
  RecordingSlot* man = nullptr;
  RecordingSlot* girl = nullptr;
};

TEST_F(LevelTest, SetPlayersHandsEachCharacterItsJunctionPathAndRoads) {
  level->SetPlayers(man, girl);
  EXPECT_EQ(man->junctionGiven, junction->Junction(0));
  EXPECT_EQ(girl->junctionGiven, junction->Junction(1));
  EXPECT_EQ(level->ManManager(), man);
  EXPECT_EQ(level->GirlManager(), girl);
  // Both run in the two-character mode: nobody waits at the junction.
  EXPECT_EQ(man->calls, std::vector<std::string>{"SetRoads"});
  EXPECT_EQ(girl->calls, std::vector<std::string>{"SetRoads"});
  EXPECT_TRUE(level->weddingCamTarget);
  // The camera target is a root object, so it does not go away as a child of the level; the level
  // has to destroy it, which the camera test below checks.
  EXPECT_EQ(level->weddingCamTarget->Parent(), nullptr);
}

TEST_F(LevelTest, InAOneCharacterGameTheOtherWaitsAtTheJunction) {
  GameManager& game = World().CreateObject("Game").AddComponent<GameManager>();
  // The number is the one who waits, 0 for the man and 1 for the girl: when the girl is played,
  // the man stands at the junction.
  for (const auto& [mode, waiter] :
       {std::pair{GameMode::GirlPlaying, 0}, std::pair{GameMode::ManPlaying, 1}}) {
    game.gameMode = mode;
    // The same characters go through both modes, so calls from the first round must not count in
    // the second.
    man->calls.clear();
    girl->calls.clear();
    level->SetPlayers(man, girl);
    RecordingSlot* waiting = waiter == 0 ? man : girl;
    RecordingSlot* running = waiter == 0 ? girl : man;
    EXPECT_EQ(waiting->managerType, ManagerType::Waiter);
    EXPECT_EQ(running->managerType, ManagerType::Runner);
    EXPECT_EQ(waiting->calls.back(), "StartAtJunction");
    EXPECT_EQ(running->calls.back(), "SetRoads");
  }
}

TEST_F(LevelTest, PassesRoadEventsOnUntilDisabled) {
  std::vector<std::pair<PlayerSlot*, RoadType>> ends, starts;
  level->OnPlayerFinishedRoad.Subscribe([&](PlayerSlot& s, RoadType r) { ends.emplace_back(&s, r); });
  level->OnPlayerStartedRoad.Subscribe([&](PlayerSlot& s, RoadType r) { starts.emplace_back(&s, r); });
  level->SetPlayers(man, girl);
  level->SetPlayers(man, girl);  // set up again: still one subscription each
  man->OnReachedSplineEnd.Raise(*man, RoadType::self);
  girl->OnSplineStart.Raise(*girl, RoadType::junction);
  EXPECT_EQ(ends, (std::vector<std::pair<PlayerSlot*, RoadType>>{{man, RoadType::self}}));
  EXPECT_EQ(starts, (std::vector<std::pair<PlayerSlot*, RoadType>>{{girl, RoadType::junction}}));

  // Switching the level's object off must end its subscriptions; the events raised after this
  // leave both lists at one entry.
  level->GetObject().SetActive(false);
  man->OnReachedSplineEnd.Raise(*man, RoadType::wedding);
  girl->OnSplineStart.Raise(*girl, RoadType::final);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(LevelTest, StartsTheWeddingRoadAtTheEndOfTheFrameGirlFirst) {
  std::vector<std::string> order;
  level->SetPlayers(man, girl);
  // Drops the SetRoads entry from SetPlayers, so that the empty checks before Step prove the
  // wedding start is delayed.
  man->calls.clear();
  girl->calls.clear();
  level->StartWeddingControl();
  EXPECT_TRUE(man->calls.empty());
  EXPECT_TRUE(girl->calls.empty());
  Step();
  EXPECT_EQ(girl->calls, std::vector<std::string>{"StartWeddingControl"});
  EXPECT_EQ(man->calls, std::vector<std::string>{"StartWeddingControl"});
}

TEST_F(LevelTest, TheWeddingCameraTargetStaysBetweenTheTwoTrackers) {
  engine::Transform& a = World().CreateObject("ManTracker").GetTransform();
  engine::Transform& b = World().CreateObject("GirlTracker").GetTransform();
  a.SetPosition({-1, 0, 10});
  b.SetPosition({1, 2, 12});
  a.SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  b.SetRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)));
  man->tracker = &a;
  girl->tracker = &b;
  level->SetPlayers(man, girl);
  Step();
  const engine::Transform& target = level->weddingCamTarget->GetTransform();
  // The position is the midpoint of (-1, 0, 10) and (1, 2, 12). The turns of 30 and -30 degrees
  // about the vertical cancel out, which leaves the target facing +Z.
  EXPECT_TRUE(Near(target.Position(), {0, 1, 11}));
  EXPECT_TRUE(Near(target.Forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(target.Up(), {0, 1, 0}));

  // The reference is taken before the level is destroyed and tests false once the target is gone
  // as well.
  engine::Ref<engine::Object> camTarget = level->weddingCamTarget;
  World().Destroy(level->GetObject());
  Step();
  EXPECT_FALSE(camTarget);
}

TEST_F(LevelTest, EmptySlotsAreSkipped) {
  // With no man, and a girl without a tracker, none of these calls may fail, and the girl must
  // still get each call meant for her. Step is needed because the wedding start waits for the end
  // of the frame.
  level->SetPlayers(nullptr, girl);
  level->StartManControl();
  level->StartGirlControl();
  level->StartWeddingControl();
  level->RotateWeddingCamTarget();
  Step();
  EXPECT_EQ(girl->calls, (std::vector<std::string>{"SetRoads", "StartConrol", "StartWeddingControl"}));
}

}  // namespace
}  // namespace vowline::game::leveltest
