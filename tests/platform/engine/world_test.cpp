/*
 * Pins down the order in which a world calls component and phase hooks, what deferred and
 * immediate destruction leave behind, and how game time follows its scale. Recorder components
 * append the hooks they receive to a journal held by the fixture; a test steps the world and
 * compares the whole journal with the expected sequence, so an extra call fails as surely as a
 * missing one. Setting up objects already writes entries, which is why many tests clear the
 * journal before the step they care about. A second fixture covers hooks that change the hook list
 * while it is being run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives as "<name>.<Hook>" into a shared journal.
class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string name, int order = 0)
      : _journal(journal), _name(std::move(name)), _order(order) {}
  // Lower values run earlier: -200 comes before -100, which comes before 0.
  int ExecutionOrder() const override { return _order; }
  std::function<void()> onAwake;
  // Runs after "Update" has been noted, so whatever it causes shows up later in the journal, as
  // "child.Awake" does after "spawner.Update".
  std::function<void()> onUpdate;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  // The name "a" and the hook "Awake" give the entry "a.Awake".
  void Note(const char* hook) { _journal->push_back(_name + "." + hook); }
  Journal* _journal;
  std::string _name;
  int _order;
};

class WorldLifecycle : public testing::WorldTest {
 protected:
  // On an active object, Awake and OnEnable run inside this call, so the journal has two more
  // entries by the time it returns. The name serves both the object and its recorder.
  Recorder& Add(const std::string& name, int order = 0, Object* parent = nullptr) {
    return World().CreateObject(name, parent).AddComponent<Recorder>(&journal, name, order);
  }
  Journal journal;
};

// The objects are added as b, a, s, against their execution order. The creation hooks follow the
// order of adding because they run inside Add, while the frame sorts by -200, -100, 0. The Start
// calls come first as a group, ahead of the first Update.
TEST_F(WorldLifecycle, ObjectsCreatedAtStartAwakeAtOnceAndStartBeforeTheirFirstUpdateInExecutionOrder) {
  Add("b", 0);
  Add("a", -100);
  Add("s", -200);
  EXPECT_EQ(journal, (Journal{"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable", "s.Awake", "s.OnEnable"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"s.Start", "a.Start", "b.Start", "s.Update", "a.Update", "b.Update",
                              "s.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(WorldLifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  Recorder& spawner = Add("spawner");
  journal.clear();
  // The update callback runs again in the second frame; without this flag it would add another
  // child there and spoil the second journal.
  bool spawned = false;
  spawner.onUpdate = [&] {
    if (!spawned) {
      spawned = true;
      Add("child");
    }
  };
  Step();
  // The child wakes in the middle of the update pass but gets no Start, Update or LateUpdate in
  // this frame.
  EXPECT_EQ(journal, (Journal{"spawner.Start", "spawner.Update", "child.Awake", "child.OnEnable",
                              "spawner.LateUpdate"}));
  journal.clear();
  Step();
  // The child's Start now comes before the spawner's Update, although the spawner was added first:
  // pending starts are handled before the update pass begins.
  EXPECT_EQ(journal, (Journal{"child.Start", "spawner.Update", "child.Update", "spawner.LateUpdate",
                              "child.LateUpdate"}));
}

TEST_F(WorldLifecycle, InactiveObjectWaitsForActivationAndDeactivationDisables) {
  Object& parent = World().CreateObject("parent");
  parent.SetActive(false);
  // Under an inactive parent even Awake is held back, which the empty journal after the step
  // confirms.
  Add("child", 0, &parent);
  Step();
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
  // Lets Start run once, so that the second activation further down can show that it is not
  // repeated.
  Step();
  parent.SetActive(false);
  // Cleared after the deactivation, so that the check covers what the step alone does.
  journal.clear();
  Step();
  EXPECT_TRUE(journal.empty()) << "an inactive subtree gets no Update";
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"child.OnEnable"})) << "Awake and Start run once in a lifetime";
}

TEST_F(WorldLifecycle, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
  Object& o = World().CreateObject("o");
  // The object is switched off first so that the recorder can be disabled before it wakes. On an
  // active object AddComponent would have called Awake and OnEnable at once.
  o.SetActive(false);
  Recorder& r = o.AddComponent<Recorder>(&journal, "r");
  r.SetEnabled(false);
  o.SetActive(true);
  Step();
  // Activating the object wakes the disabled component, but OnEnable, Start and the per-frame
  // hooks wait for SetEnabled.
  EXPECT_EQ(journal, (Journal{"r.Awake"}));
  r.SetEnabled(true);
  Step();
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(WorldLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadEmptyAfter) {
  Recorder& victim = Add("victim");
  Object& child = World().CreateObject("child", &victim.GetObject());
  Ref<Recorder> ref(victim);
  Ref<Object> childRef(child);
  Recorder& killer = Add("killer");
  killer.onUpdate = [&] {
    // The killer updates in both frames but acts in the second, so the victim has had its Start
    // and one full frame before it is destroyed.
    if (Time::frameCount() == 2) World().Destroy(victim.GetObject());
  };
  Step();
  journal.clear();
  Step();
  // Both have the same execution order, so the victim updates first, as it was added first. Its
  // LateUpdate is already missing in the frame of the Destroy call, while OnDisable and OnDestroy
  // come after the killer's LateUpdate.
  EXPECT_EQ(journal, (Journal{"victim.Update", "killer.Update", "killer.LateUpdate", "victim.OnDisable",
                              "victim.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(ref.Get(), nullptr);
  // The victim and its child are gone; the killer's object is the one left.
  EXPECT_EQ(World().ObjectCount(), 1u);
}

TEST_F(WorldLifecycle, DestroyImmediateDuringUpdateSkipsTheDestroyedComponent) {
  Recorder& first = Add("first");
  Recorder& second = Add("second");
  Ref<Recorder> secondRef(second);
  first.onUpdate = [&] {
    // The component's object is reached through the ref, and the ref is tested first because the
    // callback would find it empty on any later update.
    if (secondRef) World().DestroyImmediate(secondRef->GetObject());
  };
  Step();
  EXPECT_FALSE(secondRef);
  // The second recorder was started and stood next in the update pass, yet it gets no Update. Its
  // OnDisable and OnDestroy run inside the DestroyImmediate call, before the pass ends.
  EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable",
                              "first.Start", "second.Start", "first.Update", "second.OnDisable",
                              "second.OnDestroy", "first.LateUpdate"}));
}

TEST_F(WorldLifecycle, ARefToARecycledSlotStaysEmpty) {
  Object& a = World().CreateObject("a");
  Ref<Object> stale(a);
  World().DestroyImmediate(a);
  Object& b = World().CreateObject("b");  // likely reuses the slot
  // Should b have taken over the slot of a, a ref that went by the slot alone would now wrongly
  // lead to b.
  EXPECT_FALSE(stale);
  EXPECT_TRUE(Ref<Object>(b));
}

TEST_F(WorldLifecycle, FindByTypeIncludesInactiveOnlyWhenAsked) {
  Object& off = World().CreateObject("off");
  off.SetActive(false);
  // The object "inner" is not switched off itself; it counts as inactive because its parent is.
  Recorder& hidden = World().CreateObject("inner", &off).AddComponent<Recorder>(&journal, "hidden");
  EXPECT_EQ(World().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(World().FindObjectOfType<Recorder>(true), &hidden);
  Recorder& shown = Add("shown");
  std::vector<Recorder*> all;
  World().FindObjectsOfType(all, true);
  // The results come in the order the components were added, the inactive one included.
  EXPECT_EQ(all, (std::vector<Recorder*>{&hidden, &shown}));
  std::vector<Recorder*> inChildren;
  off.GetComponentsInChildren(inChildren, true);
  EXPECT_EQ(inChildren, (std::vector<Recorder*>{&hidden}));
  EXPECT_EQ(off.GetComponentInChildren<Recorder>(), nullptr);
}

// A type with only one of the two per-frame hooks, to show each loop keeps what it needs.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(Journal* journal) : _journal(journal) {}

 protected:
  void Update() override { _journal->push_back("u.Update"); }

 private:
  Journal* _journal;
};
// The counterpart with LateUpdate alone; the two write fixed entries, so they need no name.
class LateOnly : public Component {
 public:
  explicit LateOnly(Journal* journal) : _journal(journal) {}

 protected:
  void LateUpdate() override { _journal->push_back("l.LateUpdate"); }

 private:
  Journal* _journal;
};
// Plain overrides no hook at all. Base and Derived exist so that a lookup by base type can be told
// from one by exact type.
class Plain : public Component {};
class Base : public Component {};
class Derived : public Base {};

TEST_F(WorldLifecycle, ComponentsWithOneOrNoPerFrameHookStillGetTheirsInOrderEveryFrame) {
  Object& o = World().CreateObject("o");
  o.AddComponent<Plain>();
  o.AddComponent<LateOnly>(&journal);
  // The recorder is added after LateOnly and before UpdateOnly. With equal execution order the
  // late pass therefore gives l then b, and the update pass b then u.
  Add("b");
  auto& u = o.AddComponent<UpdateOnly>(&journal);
  // Takes b.Start out of the way, so the frames that follow hold per-frame hooks alone.
  Step();
  journal.clear();
  Step(2);
  const Journal frame{"b.Update", "u.Update", "l.LateUpdate", "b.LateUpdate"};
  Journal twice = frame;
  // Two steps must give the same four entries twice, eight in all.
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(journal, twice);
  // Disabled and enabled again, it is still in its loop.
  u.SetEnabled(false);
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"b.Update", "l.LateUpdate", "b.LateUpdate"}));
  u.SetEnabled(true);
  journal.clear();
  Step();
  // After being enabled again, u is back in its old place behind b.
  EXPECT_EQ(journal, frame);
}

TEST_F(WorldLifecycle, GetComponentFollowsTheObjectsComponentsAsTheyChange) {
  Object& o = World().CreateObject("o");
  EXPECT_EQ(o.GetComponent<Base>(), nullptr);  // a miss, asked again after the change below
  auto& derived = o.AddComponent<Derived>();
  EXPECT_EQ(o.GetComponent<Base>(), &derived);
  EXPECT_EQ(o.GetComponent<Derived>(), &derived);
  // Every component matches this base type, so the one added first is the answer.
  EXPECT_EQ(o.GetComponent<Component>(), &derived);
  // More types than the object remembers at once: every answer stays right.
  auto& plain = o.AddComponent<Plain>();
  // The second round repeats the same five questions after other types have been asked for, mixing
  // hits and misses, so a remembered answer that went stale or was mixed up would show.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.GetComponent<Plain>(), &plain);
    EXPECT_EQ(o.GetComponent<UpdateOnly>(), nullptr);
    EXPECT_EQ(o.GetComponent<LateOnly>(), nullptr);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.GetComponent<Base>(), &derived);
  }
  // A deferred destroy hides the component at once; the next one of the type is found instead.
  auto& second = o.AddComponent<Derived>();
  // With two matches the earlier one wins, so adding the second changes nothing yet.
  EXPECT_EQ(o.GetComponent<Base>(), &derived);
  World().Destroy(derived);
  EXPECT_EQ(o.GetComponent<Base>(), &second);
  // Carries out the deferred destroy; the answer must be the same before and after it.
  Step();
  EXPECT_EQ(o.GetComponent<Base>(), &second);
  World().DestroyImmediate(second);
  EXPECT_EQ(o.GetComponent<Base>(), nullptr);
  // The object held derived, plain and second in that order; with both Derived components gone,
  // plain is the first that is left.
  EXPECT_EQ(o.GetComponent<Component>(), &plain);
  // Destroying the object hides all of them before the frame ends.
  World().Destroy(o);
  EXPECT_EQ(o.GetComponent<Plain>(), nullptr);
}

TEST_F(WorldLifecycle, ApplicationMessagesReachActiveComponentsInExecutionOrder) {
  Add("late", 5);
  Add("early", -5);
  Object& off = World().CreateObject("off");
  off.AddComponent<Recorder>(&journal, "off");
  // This recorder has been awake and enabled, so its absence from the messages is due to the
  // deactivation alone.
  off.SetActive(false);
  journal.clear();
  World().SendApplicationPause(true);
  World().SendApplicationQuit();
  // The recorder with order -5 comes first although it was added second, and the pause reaches
  // both before the quit is sent.
  EXPECT_EQ(journal, (Journal{"early.Pause", "late.Pause", "early.Quit", "late.Quit"}));
}

TEST_F(WorldLifecycle, APauseOrResumeThatChangesNothingIsNotSent) {
  Add("a", 0);
  journal.clear();
  EXPECT_FALSE(World().applicationPaused());
  // The world starts unpaused, so of the four calls here the second and the fourth change the
  // state and are sent; the first and third are dropped.
  World().SendApplicationPause(false);
  World().SendApplicationPause(true);
  World().SendApplicationPause(true);
  EXPECT_TRUE(World().applicationPaused());
  World().SendApplicationPause(false);
  EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume"}));
  EXPECT_FALSE(World().applicationPaused());
  // Focus is a state of its own: pausing and resuming have left it at true.
  EXPECT_TRUE(World().applicationFocused());
  World().SendApplicationFocus(false);
  EXPECT_FALSE(World().applicationFocused());
}

TEST_F(WorldLifecycle, WorldTeardownRunsDisableAndDestroyHooks) {
  {
    // The qualified name is needed because World alone would find the fixture's accessor here. The
    // inner block ends this world's life before the journal is checked.
    engine::World local;
    local.CreateObject("x").AddComponent<Recorder>(&journal, "x");
  }
  // No frame was stepped, so there is no Start between the creation and the teardown hooks.
  EXPECT_EQ(journal, (Journal{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

TEST_F(WorldLifecycle, PhaseHooksRunInTheDocumentedFrameOrder) {
  Recorder& r = Add("r");
  (void)r;
  World().AddPhaseHook(FramePhase::Input, [&] { journal.push_back("Input"); });
  World().AddPhaseHook(FramePhase::Physics, [&] { journal.push_back("Physics"); });
  World().AddPhaseHook(FramePhase::Tweens, [&] { journal.push_back("Tweens"); });
  const auto render = World().AddPhaseHook(FramePhase::Render, [&] { journal.push_back("Render"); });
  journal.clear();
  Step();
  // Input comes before the pending starts, physics between Start and Update, tweens between Update
  // and LateUpdate, and render last.
  EXPECT_EQ(journal,
            (Journal{"Input", "r.Start", "Physics", "r.Update", "Tweens", "r.LateUpdate", "Render"}));
  World().RemovePhaseHook(render);
  journal.clear();
  Step();
  // Besides the removed render hook, r.Start is missing too, because it ran in the first frame.
  EXPECT_EQ(journal, (Journal{"Input", "Physics", "r.Update", "Tweens", "r.LateUpdate"}));
}

TEST_F(WorldLifecycle, TimeScaleScalesGameTimeButNotRealTime) {
  // Sixty steps make one second, so a step is 1/60 of a second.
  Step(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  // Real time goes on through the stopped half second: 60 + 30 steps give 1.5 seconds, while game
  // time stays at 1.0.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5, 1e-9);
  // A scale below zero reads back as 0 and leaves a warning in the log.
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Time scale"));
  // Frames are counted while time stands still as well: 60 + 30.
  EXPECT_EQ(Time::frameCount(), 90);
}

TEST_F(WorldLifecycle, AHeldTimeScaleStopsGameTimeAndKeepsTheScaleSetMeanwhile) {
  Time::SetTimeScale(0.5f);
  // Holds are counted, so two of them need two releases before time moves again.
  Time::HoldTimeScale();
  Time::HoldTimeScale();
  // A scale set during a hold is kept for later: it replaces the 0.5, while timeScale still reads
  // 0.
  Time::SetTimeScale(2.0f);
  Step(30);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::ReleaseTimeScale();
  EXPECT_TRUE(Time::IsTimeScaleHeld());  // one hold is still in place
  Time::ReleaseTimeScale();
  Time::ReleaseTimeScale();  // an extra release changes nothing
  EXPECT_EQ(Time::timeScale(), 2.0f);
  Step(30);
  // Thirty steps of 1/60 second at scale 2 make one second; the held steps before them added
  // nothing.
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
}

}  // namespace
}  // namespace vowline::engine

namespace vowline::engine {
namespace {

class PhaseHooks : public testing::WorldTest {};

TEST_F(PhaseHooks, AHookMayRemoveItselfOrAnotherAndAddHooksWhileRunning) {
  std::vector<std::string> calls;
  // Both tokens are declared before the hooks because the first lambda captures them by reference.
  // They are filled in by the time it runs, since that happens within Step.
  World::HookToken second = 0;
  World::HookToken self = 0;
  self = World().AddPhaseHook(FramePhase::Tweens, [&] {
    calls.push_back("first");
    World().RemovePhaseHook(self);
    World().RemovePhaseHook(second);
    // The hook goes on running after removing itself, so its captures have to stay usable while
    // the world takes in 32 new hooks.
    for (int i = 0; i < 32; ++i) World().AddPhaseHook(FramePhase::Render, [&] { calls.push_back("added"); });
  });
  second = World().AddPhaseHook(FramePhase::Tweens, [&] { calls.push_back("second"); });
  Step();
  // Checking the front and a count leaves open whether the added render hooks already run in this
  // same frame.
  EXPECT_EQ(calls.front(), "first");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "second"), 0) << "removed before its turn";
  calls.clear();
  Step();
  // Had the first hook survived, there would be its own entry and another 32 hooks on top.
  EXPECT_EQ(calls.size(), 32u) << "only the added render hooks remain";
}

}  // namespace
}  // namespace vowline::engine
