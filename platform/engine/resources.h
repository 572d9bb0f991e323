#pragma once
// The game's resources: text, JSON data assets and object templates, found by name under the content
// root (`content/` beside the executable, $VOWLINE_CONTENT, or --content DIR). A name is a relative
// path without extension ("Levels/Level03" finds Levels/Level03.json or .txt). Loaded assets are
// cached and shared; UnloadUnusedAssets drops every asset no one holds any more.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/engine/asset_text_reader.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"

namespace vowline::engine {

struct TextAsset {
  std::string name;
  std::string text;
};

class Template;

class Resources {
 public:
  static void SetContentRoot(const std::filesystem::path& root);
  static const std::filesystem::path& ContentRoot();
  // $VOWLINE_CONTENT when set, else `content` beside the running executable.
  static std::filesystem::path DefaultContentRoot();

  // The file a name refers to, or nothing when the name is absolute, climbs out of the content root,
  // or matches no file.
  static std::optional<std::filesystem::path> Resolve(std::string_view name);
  // Whether Resolve would find a file, without copying its path: for checks made once per field.
  static bool Exists(std::string_view name);

  static std::shared_ptr<const TextAsset> LoadText(std::string_view name);
  // Parses a JSON resource; a file that is not valid JSON gives one error line with its position.
  static std::shared_ptr<const Json> LoadJson(std::string_view name);
  static std::shared_ptr<const Template> LoadTemplate(std::string_view name);
  // The template already loaded under `name`, or null; never reads the disk and never logs.
  static std::shared_ptr<const Template> FindLoadedTemplate(std::string_view name);
  // A data asset: a JSON object read into a described struct. Problems with single fields are
  // logged and leave those fields at their defaults.
  template <typename T>
  static std::shared_ptr<const T> Load(std::string_view name);
  // The same data asset read afresh and not cached, for a caller that keeps the one copy itself.
  template <typename T>
  static std::shared_ptr<T> Read(std::string_view name);

  static std::size_t UnloadUnusedAssets();
  static std::size_t LoadedAssetCount();

 private:
  static std::optional<std::filesystem::path> ResolveOnDisk(std::string_view name);
  // The cached file for a name, finding it on disk the first time; null when there is none.
  static const std::filesystem::path* Found(std::string_view name);
  // Resolves and reads a resource file, logging why when it cannot.
  static std::optional<std::pair<std::filesystem::path, std::string>> ReadResource(std::string_view name);
  // The text of a resource file, or nothing (and no line logged) when there is none to read.
  static std::optional<std::string> ReadResourceQuietly(std::string_view name);
  // Reads and parses a JSON resource without caching the tree: data assets and templates are
  // decoded from it once and keep only their own form.
  static std::optional<Json> ParseResource(std::string_view name);
  using Key = std::pair<std::type_index, std::string>;
  static std::shared_ptr<const void> Cached(const Key& key);
  static void Store(const Key& key, std::shared_ptr<const void> asset);
  // Data assets may name other data assets; one that is still being read when it is asked for again
  // is a cycle, which would otherwise recurse until the stack runs out.
  static bool BeginLoading(const Key& key);
  static void EndLoading(const Key& key);
  static std::string FileLabel(std::string_view name);
};

// Parses JSON text; on failure logs "<file>: not valid JSON at line L, column C: <reason>".
std::optional<Json> ParseJson(std::string_view text, std::string_view file);

// A reference from data to another asset, written "@path".
template <typename T>
struct Asset {
  std::string path;
  std::shared_ptr<const T> value;

  const T* get() const { return value.get(); }
  const T* operator->() const { return value.get(); }
  const T& operator*() const { return *value; }
  explicit operator bool() const { return static_cast<bool>(value); }
};

template <typename T>
std::shared_ptr<const T> LoadAsset(std::string_view name) {
  if constexpr (std::is_same_v<T, Template>) {
    return Resources::LoadTemplate(name);
  } else if constexpr (std::is_same_v<T, TextAsset>) {
    return Resources::LoadText(name);
  } else if constexpr (std::is_same_v<T, Json>) {
    return Resources::LoadJson(name);
  } else {
    return Resources::Load<T>(name);
  }
}

template <typename T>
struct FieldCodec<Asset<T>> {
  static bool Read(const Json& j, Asset<T>& v, FieldContext&, std::string& problem) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      v = {};
      return true;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().front() != '@') {
      problem = "expected an \"@path\" asset reference";
      return false;
    }
    const std::string path = j.get<std::string>().substr(1);
    if (!Resources::Exists(path)) {
      // Said here rather than by the loader, so a dangling reference is one line naming the field.
      problem = "asset @" + path + " not found under the content root";
      return false;
    }
    auto asset = LoadAsset<T>(path);
    if (!asset) {
      problem = "asset @" + path + " could not be loaded";
      return false;
    }
    v = {path, std::move(asset)};
    return true;
  }
  static Json Write(const Asset<T>& v) { return v.path.empty() ? Json() : Json("@" + v.path); }
};

template <typename T>
std::shared_ptr<const T> Resources::Load(std::string_view name) {
  const Key key{std::type_index(typeid(T)), std::string(name)};
  if (auto cached = Cached(key)) return std::static_pointer_cast<const T>(cached);
  std::shared_ptr<const T> asset = Read<T>(name);
  if (asset) Store(key, asset);
  return asset;
}

template <typename T>
std::shared_ptr<T> Resources::Read(std::string_view name) {
  const Key key{std::type_index(typeid(T)), std::string(name)};
  if constexpr (AssetTextReader<T>::kAvailable) {
    // Read straight from the text when the type has a reader for it and the JSON tree is not loaded
    // already; whatever that reader does not take is read the general way below.
    if (!Cached({std::type_index(typeid(Json)), std::string(name)})) {
      if (const auto text = ReadResourceQuietly(name)) {
        auto asset = std::make_shared<T>();
        if (AssetTextReader<T>::Read(*text, *asset)) return asset;
      }
    }
  }
  auto json = ParseResource(name);
  if (!json) return nullptr;
  const std::string file = FileLabel(name);
  if (!BeginLoading(key)) {
    Log::Error(file + ": refers back to itself through its asset references");
    return nullptr;
  }
  auto asset = std::make_shared<T>();
  FieldContext ctx;
  ctx.file = file;
  std::string problem;
  const bool ok = FieldCodec<T>::Read(*json, *asset, ctx, problem);
  EndLoading(key);
  if (!ok) {
    ReportFieldProblem(ctx, problem);
    return nullptr;
  }
  return asset;
}

}  // namespace vowline::engine
