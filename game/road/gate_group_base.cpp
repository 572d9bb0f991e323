#include "game/road/gate_group_base.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

namespace vowline::game {

void GateGroupBase::Create() {
  if (gates.size() < 2) {
    engine::Log::Error("GateGroupBase on " + GetObject().Path() + ": needs two gates, has " +
                       std::to_string(gates.size()));
  }
  const int a = engine::Random::Range(0, 100);
  if (!gates.empty() && gates[0]) gates[0]->SetIsGood(a > 50);
  if (gates.size() > 1 && gates[1]) gates[1]->SetIsGood(a < 51);

  const GameManager* game = GameManager::Instance();
  const GameManager::GameTheme theme = game ? game->gameTheme : GameManager::GameTheme::Classic;
  // A group made again listens to each gate once.
  Unsubscribe();
  for (const engine::Ref<GateBase>& ref : gates) {
    GateBase* gate = ref.Get();
    if (!gate) continue;
    gate->Initialize(doorsGroupType, theme);
    gate->OnPassed.Subscribe(this, &GateGroupBase::Gate_OnPassed);
    _subscribed.push_back(ref);
  }
}

void GateGroupBase::Gate_OnPassed(GateBase& gate) {
  // A body that touches both gates in one step reaches the second after the group is gone.
  if (!GetObject().ActiveInHierarchy()) return;
  OnPassed.Raise(gate);
  GetObject().SetActive(false);
}

void GateGroupBase::OnDestroy() { Unsubscribe(); }

void GateGroupBase::Unsubscribe() {
  for (const engine::Ref<GateBase>& ref : _subscribed) {
    if (GateBase* gate = ref.Get()) gate->OnPassed.UnsubscribeOwner(this);
  }
  _subscribed.clear();
}

}  // namespace vowline::game
