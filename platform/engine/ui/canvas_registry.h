#pragma once
// The enabled canvases of one world, kept as a world service so the renderer and the pointer test
// find them without searching the scene. Every enabled canvas holds a share; the last one to be
// disabled takes it down. Private to the interface folder.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/world.h"

namespace vowline::engine {

class Canvas;

class CanvasRegistry : public std::enable_shared_from_this<CanvasRegistry> {
 public:
  explicit CanvasRegistry(World& world) : _world(world) {}
  ~CanvasRegistry();
  CanvasRegistry(const CanvasRegistry&) = delete;
  CanvasRegistry& operator=(const CanvasRegistry&) = delete;

  static std::shared_ptr<CanvasRegistry> Acquire(World& world);

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled root canvases in drawing order (sortOrder, then enable order), into a reused list.
  const std::vector<Canvas*>& RootsInOrder();

 private:
  World& _world;
  std::vector<Canvas*> _canvases;
  std::vector<Canvas*> _ordered;
  std::uint64_t _lastStamp = 0;
};

}  // namespace vowline::engine
