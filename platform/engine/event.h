#pragma once
// Multicast events. Subscribing returns a token; unsubscribe by token or by owner (the object that
// subscribed, usually a component, so it can drop all its handlers in OnDestroy). Raising with no
// subscriber does nothing. A raise calls exactly the handlers that were subscribed when it began:
// handlers added during the raise wait for the next one, and a handler removed during the raise is
// not called afterwards, so a listener that unsubscribes (or is destroyed) never hears the rest.
// Raising allocates nothing; removal during a raise is deferred until the outermost raise returns.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vowline::engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler, const void* owner = nullptr) {
    EventToken token = ++_lastToken;
    _entries.push_back(std::make_unique<Entry>(Entry{token, owner, std::move(handler), true}));
    return token;
  }

  // Binds a member function: `OnFinished.Subscribe(this, &Panel::GameManager_OnFinished)`.
  template <typename T, typename R, typename... P>
  EventToken Subscribe(T* owner, R (T::*method)(P...)) {
    return Subscribe([owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }, owner);
  }

  void Unsubscribe(EventToken token) {
    RemoveIf([token](const Entry& e) { return e.token == token; });
  }
  void UnsubscribeOwner(const void* owner) {
    if (owner == nullptr) return;
    RemoveIf([owner](const Entry& e) { return e.owner == owner; });
  }
  void Clear() {
    RemoveIf([](const Entry&) { return true; });
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e->alive ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    const std::size_t count = _entries.size();
    ++_raiseDepth;
    for (std::size_t i = 0; i < count; ++i) {
      // Entries are heap-held so a handler that subscribes (growing the vector) keeps running safely.
      Entry& entry = *_entries[i];
      if (entry.alive) entry.handler(args...);
    }
    if (--_raiseDepth == 0 && _pendingRemoval) Compact();
  }

  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken token;
    const void* owner;
    Handler handler;
    bool alive;
  };

  template <typename Pred>
  void RemoveIf(Pred pred) {
    for (auto& e : _entries) {
      if (e->alive && pred(*e)) {
        e->alive = false;
        _pendingRemoval = true;
      }
    }
    if (_raiseDepth == 0 && _pendingRemoval) Compact();
  }

  void Compact() {
    std::erase_if(_entries, [](const auto& e) { return !e->alive; });
    _pendingRemoval = false;
  }

  std::vector<std::unique_ptr<Entry>> _entries;
  EventToken _lastToken = 0;
  int _raiseDepth = 0;
  bool _pendingRemoval = false;
};

// Unsubscribes in its destructor, so a listener that dies never hears the event again. The event
// must outlive the connection (or the connection must be released first).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  template <typename... Args>
  ScopedConnection(Event<Args...>& event, EventToken token)
      : _disconnect([&event, token] { event.Unsubscribe(token); }) {}
  ScopedConnection(ScopedConnection&& other) noexcept : _disconnect(std::exchange(other._disconnect, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _disconnect = std::exchange(other._disconnect, {});
    }
    return *this;
  }
  ~ScopedConnection() { Disconnect(); }
  void Disconnect() {
    if (_disconnect) std::exchange(_disconnect, {})();
  }

 private:
  std::function<void()> _disconnect;
};

}  // namespace vowline::engine
