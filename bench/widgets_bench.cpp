// A currency counter with 20 particles in flight, one world frame per iteration, against a baseline
// of the same motion on 20 plain structs in a vector. The world frame also carries the canvas layout
// of the particles' rectangles, which is what the ratio mostly shows. A flight that lands is replaced
// at once, so every measured frame has particles in the air; allocations per frame must stay 0.
// Further down: every page of the widget gallery against plain images.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/composition.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/gallery/widget_gallery.h"

namespace engine = vowline::engine;
using vowline::widgets::CurrencyHudWidget;

namespace {

constexpr int kParticles = 20;
constexpr glm::vec2 kPopPoint{360.0f, 340.0f};

struct PlainParticle {
  glm::vec2 position{0.0f, -800.0f};
  glm::vec2 velocity{0.0f};
  glm::vec2 firstDirection{0.0f};
  float age = 0.0f;
  bool burst = true;
  bool active = true;

  void Step(float dt) {
    if (!active) return;
    age += dt;
    if (age < 0.5f) {
      velocity -= velocity * std::clamp(6.0f * dt, 0.0f, 1.0f);
    } else {
      const glm::vec2 toGoal = glm::length(position) > 1e-5f ? -glm::normalize(position) : glm::vec2(0.0f);
      if (burst) {
        burst = false;
        firstDirection = toGoal;
      }
      velocity += toGoal * 25.0f;
      if (glm::length(velocity) > 2000.0f) velocity = glm::normalize(velocity) * 2000.0f;
    }
    position += velocity * dt;
    if (glm::length(position) > 1e-5f && glm::dot(-glm::normalize(position), firstDirection) < 0.0f) {
      *this = PlainParticle{};
    }
  }
};

void BM_Baseline_PlainParticles(benchmark::State& state) {
  std::array<PlainParticle, kParticles> particles{};
  for (PlainParticle& p : particles) {
    p.velocity = {engine::Random::Range(-2000.0f, 2000.0f), engine::Random::Range(-2000.0f, 2000.0f)};
  }
  for (auto _ : state) {
    for (PlainParticle& p : particles) p.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(particles.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_PlainParticles)->Name("Widgets/baseline:plain_20_particles");

// A canvas with the widget, its icon, text and container, woken with its pool built.
CurrencyHudWidget& MakeHud(engine::World& world) {
  engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
  engine::Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::Object& hud = world.CreateObject("Hud", &canvas);
  hud.SetActive(false);
  hud.AddComponent<engine::RectTransform>().anchoredPosition = {0, 500};
  engine::Object& icon = world.CreateObject("Icon", &hud);
  icon.AddComponent<engine::RectTransform>();
  auto& image = icon.AddComponent<engine::Image>();
  image.sprite = engine::Texture::Solid(64, 64, 0xffffffffu, "Coin");
  engine::Object& amount = world.CreateObject("Amount", &hud);
  amount.AddComponent<engine::RectTransform>();
  auto& text = amount.AddComponent<engine::Text>();
  engine::Object& particles = world.CreateObject("Particles", &hud);
  particles.AddComponent<engine::RectTransform>();
  auto& group = particles.AddComponent<engine::CanvasGroup>();
  auto& widget = hud.AddComponent<CurrencyHudWidget>();
  widget.poppedTransform = icon;
  widget.currencyIconImage = image;
  widget.currencyAmountText = text;
  widget.particleContainer = group;
  hud.SetActive(true);
  return widget;
}

void BM_CurrencyHud_20InFlight(benchmark::State& state) {
  engine::World world;
  CurrencyHudWidget& widget = MakeHud(world);
  auto frame = [&] {
    if (widget.ActiveParticleCount() == 0) widget.AddCurrencyWithAnimation(kParticles, kPopPoint);
    world.Step(1.0 / 60.0);
  };
  for (int i = 0; i < 600; ++i) frame();  // settle: starts, first flights, layout storage
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_CurrencyHud_20InFlight)->Name("Widgets/currency_hud_20_in_flight");

// One animated addition of 20 from a free pool and the reset that frees the pool again, no frame.
void BM_CurrencyHud_Addition(benchmark::State& state) {
  engine::World world;
  CurrencyHudWidget& widget = MakeHud(world);
  world.Step(1.0 / 60.0);
  widget.AddCurrencyWithAnimation(kParticles, kPopPoint);  // warm-up
  widget.SetCurrencyAmount(0);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    widget.AddCurrencyWithAnimation(kParticles, kPopPoint);
    widget.SetCurrencyAmount(0);
    ++calls;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_CurrencyHud_Addition)->Name("Widgets/addition_of_20_and_reset");

// Each page of the widget gallery, its widgets running, one world frame per iteration (the widgets'
// updates, their tweens, the layout and the interface draw list), against a baseline frame of a
// canvas with as many plain images as the page has graphics, laid out the same way. The ratio says
// what the kit costs over the plainest interface of the same size; allocs_per_frame must stay 0 once
// a page's demonstrations have started.
namespace gallery_bench {

constexpr int kSettleFrames = 90;

struct GalleryScene {
  std::unique_ptr<engine::PreferenceStore> preferences = engine::PreferenceStore::InMemory();
  vowline::options::OptionsPanel panel;
  engine::World world;
  vowline::app::WorldServices services{world, panel};
  vowline::widgets::WidgetGallery* gallery = nullptr;

  GalleryScene() {
    engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
    engine::Preferences::Install(preferences.get());
    vowline::app::RegisterAllTypes();
    if (auto scene = engine::Resources::LoadTemplate("Scenes/Widgets")) world.Instantiate(*scene);
    world.Step(1.0 / 60.0);
    gallery = world.FindObjectOfType<vowline::widgets::WidgetGallery>();
  }
  ~GalleryScene() { engine::Preferences::Install(nullptr); }

  // The graphics that the page at `index` draws, once it is shown; -1 when there is no such page.
  int Show(int index) {
    if (!gallery || index >= gallery->PageCount()) return -1;
    gallery->ShowPage(index);
    for (int i = 0; i < kSettleFrames; ++i) world.Step(1.0 / 60.0);
    const auto* page = gallery->Page(index);
    if (!page) return -1;
    std::vector<engine::Graphic*> graphics;
    page->GetObject().GetComponentsInChildren<engine::Graphic>(graphics);
    return static_cast<int>(graphics.size());
  }
};

void BM_Baseline_PlainImagesPage(benchmark::State& state) {
  int count = 0;
  {
    GalleryScene scene;
    count = scene.Show(static_cast<int>(state.range(0)));
  }
  if (count < 0) {
    state.SkipWithError("no such gallery page");
    return;
  }
  vowline::options::OptionsPanel panel;
  engine::World world;
  vowline::app::WorldServices services{world, panel};
  engine::Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  const auto texture = engine::Texture::Solid(16, 16, 0xffffffffu, "Plain");
  for (int i = 0; i < count; ++i) {
    engine::Object& o = world.CreateObject("Image" + std::to_string(i), &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {120, 60};
    rect.anchoredPosition = {static_cast<float>(i % 5) * 130 - 260, static_cast<float>(i / 5) * 70 - 600};
    o.AddComponent<engine::Image>().sprite = texture;
  }
  for (int i = 0; i < kSettleFrames; ++i) world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["graphics"] = count;
}
BENCHMARK(BM_Baseline_PlainImagesPage)->Name("Widgets/baseline:plain_images_page")->DenseRange(0, 15);

void BM_GalleryPage(benchmark::State& state) {
  GalleryScene scene;
  const int count = scene.Show(static_cast<int>(state.range(0)));
  if (count < 0) {
    state.SkipWithError("no such gallery page");
    return;
  }
  state.SetLabel(scene.gallery->Page(static_cast<int>(state.range(0)))->title);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.world.Step(1.0 / 60.0);
    ++frames;
  }
  state.counters["graphics"] = count;
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_GalleryPage)->Name("Widgets/gallery_page")->DenseRange(0, 15);

}  // namespace gallery_bench

}  // namespace
