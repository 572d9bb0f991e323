/*
 * Decides whether the running device counts as a tablet, from its screen size in pixels, its
 * platform and its dpi.
 */
#include "marketing/core/ad_platform_base.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/input/input.h"

namespace vowline::marketing {

bool AdPlatformBase::IsTablet() {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (std::max(width, height) < 800.0f) return false;
  if (!engine::Application::isMobilePlatform()) return false;
  const float dpi = engine::Screen::dpi();
  // 1600 x 1200 at 250 dpi gives 6.4 by 4.8 inches, a diagonal of 8.0.
  const float diagonal = std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi));
  return diagonal >= 6.5f;
}

}  // namespace vowline::marketing
