/*
 * Turns named image files into shared textures and maps texture fields of templates to and from
 * those names. A load looks in a table of live textures first, then resolves the name, reads the
 * whole file into memory, decodes it and records the result. Reading a field goes through that
 * same load, and writing one consults the same table to recover the name.
 */
#include "platform/engine/render/texture_asset.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

// The decoder is compiled into this file alone, with internal linkage, so another module that
// embeds it too cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vowline::engine {

namespace {

// Weak entries let a texture die with its last holder; the expired entry stays until the name is
// loaded again. Keys are names as spelled, so "Textures/Dot" and "Textures/Dot.png" give two
// separate textures.
std::map<std::string, std::weak_ptr<const Texture>, std::less<>>& LoadedTextures() {
  static std::map<std::string, std::weak_ptr<const Texture>, std::less<>> loaded;
  return loaded;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Resources::Resolve tries only .json and .txt for a bare name, so .png has to be added here;
// other image formats need their extension written out.
std::optional<std::filesystem::path> ResolveImage(std::string_view name) {
  if (std::filesystem::path(name).has_extension()) return Resources::Resolve(name);
  return Resources::Resolve(std::string(name) + ".png");
}

}  // namespace

std::shared_ptr<const Texture> LoadTexture(std::string_view name) {
  auto& loaded = LoadedTextures();
  if (auto it = loaded.find(name); it != loaded.end()) {
    if (auto live = it->second.lock()) return live;
  }
  const auto file = ResolveImage(name);
  if (!file) {
    Log::Error("Texture not found: " + std::string(name));
    return nullptr;
  }
  const auto bytes = ReadBytes(*file);
  if (!bytes) {
    Log::Error("Texture could not be read: " + std::string(name));
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int size = static_cast<int>(bytes->size());
  // Without kept pixels (a run that draws nothing) only the image's size is read.
  stbi_uc* pixels = nullptr;
  // The final 4 makes the decoder deliver four channels whatever the file holds, which the row
  // size below relies on; `channels` receives the file's own count.
  const bool readable =
      Texture::PixelsKept()
          ? (pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4)) != nullptr
          : stbi_info_from_memory(data, size, &width, &height, &channels) != 0;
  if (!readable) {
    Log::Error("Texture " + std::string(name) + " is not a readable image: " + stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = std::string(name);
  texture->width = width;
  texture->height = height;
  // A failed decode has already returned, so null here means pixels are not kept: the texture has
  // its size but an empty pixel array.
  if (!pixels) {
    loaded[std::string(name)] = texture;
    return texture;
  }
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  texture->pixels.resize(row * static_cast<std::size_t>(height));
  // Image files store the top row first; textures keep the bottom row first, like the screen.
  for (int y = 0; y < height; ++y) {
    // With height 3, file row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    std::memcpy(texture->pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                pixels + row * static_cast<std::size_t>(y), row);
  }
  stbi_image_free(pixels);
  // Recorded only on success, so a name that failed is tried again on the next call.
  loaded[std::string(name)] = texture;
  return texture;
}

bool FieldCodec<std::shared_ptr<const Texture>>::Read(const Json& j, std::shared_ptr<const Texture>& v,
                                                      FieldContext&, std::string& problem) {
  // Catching the empty string here also keeps text.front() below valid.
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v.reset();
    return true;
  }
  if (!j.is_string()) {
    problem = std::string("expected \"@path\" or \"White\", found ") + std::string(JsonTypeName(j));
    return false;
  }
  const std::string& text = j.get_ref<const std::string&>();
  if (text == "White") {
    v = Texture::White();
    return true;
  }
  if (text.front() != '@') {
    problem = "expected \"@path\" or \"White\", found \"" + text + "\"";
    return false;
  }
  const std::string path = text.substr(1);
  // Checked before loading so that a missing file is reported through `problem` alone, without
  // LoadTexture's log line as well.
  if (!ResolveImage(path)) {
    problem = "texture @" + path + " not found under the content root";
    return false;
  }
  v = LoadTexture(path);
  if (!v) {
    problem = "texture @" + path + " could not be loaded";
    return false;
  }
  return true;
}

// A name is written only if the table still maps it to this very object; a texture built in code
// that merely shares a file's name becomes null.
Json FieldCodec<std::shared_ptr<const Texture>>::Write(const std::shared_ptr<const Texture>& v) {
  if (!v) return nullptr;
  if (v == Texture::White()) return "White";
  auto& loaded = LoadedTextures();
  if (auto it = loaded.find(v->name); it != loaded.end() && it->second.lock() == v) return "@" + v->name;
  return nullptr;
}

}  // namespace vowline::engine
