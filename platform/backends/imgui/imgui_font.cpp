#include "platform/backends/imgui/imgui_font.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_freetype.h>

#include "platform/engine/log.h"
#include "platform/engine/render/texture.h"

// The atlas packer ImGui calls directly. Its stb_truetype calls resolve to the engine's single copy
// (the interface text renderer), but that copy is built without this packer, so ImGui's own
// stb_truetype rasteriser would hand the packer a context of the wrong shape. The atlas is therefore
// rasterised with FreeType, and only the packer comes from here.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace vowline::backends {

namespace {

// Where Debian, Fedora and Arch put DejaVu, as the interface text renderer looks for it.
constexpr std::array<std::string_view, 3> kFontFolders = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/TTF"};

std::vector<std::filesystem::path> Candidates(const std::string& path) {
  if (!path.empty()) return {path};
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("VOWLINE_FONT"); env && *env) out.emplace_back(env);
  for (std::string_view folder : kFontFolders)
    out.push_back(std::filesystem::path(folder) / "DejaVuSans.ttf");
  return out;
}

// The file's bytes in memory the atlas may own and free, or null.
void* LoadFile(const std::filesystem::path& path, int& size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || bytes.size() > (64u << 20)) return nullptr;
  void* data = ImGui::MemAlloc(bytes.size());
  std::memcpy(data, bytes.data(), bytes.size());
  size = static_cast<int>(bytes.size());
  return data;
}

bool TryFile(ImFontAtlas& atlas, const std::filesystem::path& path, float pixels) {
  int size = 0;
  void* data = LoadFile(path, size);
  if (!data) return false;
  atlas.AddFontFromMemoryTTF(data, size, pixels);  // the atlas owns the data from here
  if (atlas.Build()) return true;
  engine::Log::Warning("Debug overlay: cannot use the font " + path.string());
  atlas.Clear();
  return false;
}

}  // namespace

std::shared_ptr<engine::Texture> BuildFontTexture(ImFontAtlas& atlas, const std::string& path, float pixels) {
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  bool built = false;
  for (const auto& candidate : Candidates(path)) {
    if ((built = TryFile(atlas, candidate, pixels))) break;
  }
  if (!built) {
    if (!path.empty()) engine::Log::Warning("Debug overlay: no font at " + path + "; using the built-in one");
    ImFontConfig config;
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
    if (!atlas.Build()) engine::Log::Error("Debug overlay: the built-in font did not build");
  }

  unsigned char* pixelsRgba = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsRGBA32(&pixelsRgba, &width, &height);
  auto texture = std::make_shared<engine::Texture>();
  texture->name = "DebugOverlayFont";
  if (pixelsRgba && width > 0 && height > 0) {
    texture->width = width;
    texture->height = height;
    texture->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
      std::memcpy(texture->pixels.data() + static_cast<std::size_t>(height - 1 - y) * row,
                  pixelsRgba + static_cast<std::size_t>(y) * row, row);
    }
  } else {
    *texture = *engine::Texture::White();
    texture->name = "DebugOverlayFont";
  }
  atlas.SetTexID(static_cast<void*>(texture.get()));
  atlas.ClearTexData();
  return texture;
}

}  // namespace vowline::backends
