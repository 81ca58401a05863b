/*
 * Turns material JSON into a Material and rejects the whole text at the first unknown field or
 * malformed value. Load finds the file and hands its text to Parse, which fills a fresh object and
 * gives it out only once all fields have passed. Get goes through the engine's asset loading
 * instead, and so returns the shared object.
 */
#include "platform/render/Material.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Strings.h"
#include "platform/render/TextureGenerator.h"

namespace stuntline {

namespace {

// out is written only on success, so a rejected value leaves the caller's colour as it was.
bool ReadColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) {
    auto c = TextureGenerator::ParseColor(v.get<std::string>());
    if (c) out = *c;
    return c.has_value();
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Three numbers leave the fourth at 1, so [0.8, 0.2, 0.1] comes out opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      c[i] = v[i].get<float>();
      // 1e39 is a valid JSON number but lies beyond float's range.
      if (!std::isfinite(c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

bool ReadVec2(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

std::string Material::FilePath(std::string_view name) { return fmt::format("materials/{}.material.json", name); }

std::shared_ptr<Material> Material::Load(Engine& engine, std::string_view name, std::string& error) {
  const std::string relative = FilePath(name);
  std::string text;
  if (!AssetReader::ReadText(engine.AssetPath(relative), text, error)) {
    error = fmt::format("{}: no such material file", relative);
    return nullptr;
  }
  return Parse(engine, text, name, relative, error);
}

std::shared_ptr<Material> Material::Parse(Engine& engine, std::string_view text, std::string_view name,
                                          const std::string& relative, std::string& error) {
  nlohmann::json doc;
  if (!JsonFile::Parse(text, relative, doc, error)) return nullptr;
  if (!doc.is_object()) {
    error = fmt::format("{}: not a JSON object", relative);
    return nullptr;
  }
  // The type is tested as well as the value: 1.0 parses as a floating-point number and is refused,
  // though it equals 1.
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1) {
    error = fmt::format("{}: version: expected 1", relative);
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  for (auto& [key, value] : doc.items()) {
    bool ok = true;
    if (key == "version") continue;
    if (key == "color") ok = ReadColor(value, material->color);
    else if (key == "tiling") ok = ReadVec2(value, material->tiling);
    else if (key == "offset") ok = ReadVec2(value, material->offset);
    else if (key == "unlit" || key == "transparent" || key == "doubleSided") {
      ok = value.is_boolean();
      // The nested choice yields a reference to the matching flag, which then takes the value.
      if (ok) (key == "unlit" ? material->unlit : key == "transparent" ? material->transparent : material->doubleSided) = value.get<bool>();
    } else if (key == "specular") {
      ok = value.is_number() && std::isfinite(value.get<float>());
      if (ok) material->specular = value.get<float>();
    } else if (key == "mainTexture") {
      ok = value.is_string();
      if (ok) {
        // ok covers only the value's type here; whether the texture loaded does not decide the
        // result of the parse.
        material->mainTexture = engine.LoadAsset<Texture>(value.get<std::string>());
      }
    } else {
      // Unknown keys are errors, so a misspelt field is reported instead of silently leaving its
      // default in place.
      error = fmt::format("{}: unknown field {}", relative, Quoted(key));
      return nullptr;
    }
    if (!ok) {
      error = fmt::format("{}: {}: malformed value {}", relative, key, Excerpt(value.dump()));
      return nullptr;
    }
  }
  return material;
}

std::shared_ptr<Material> Material::Get(Engine& engine, const std::string& name) {
  return engine.LoadAsset<Material>(name).asset;
}

}  // namespace stuntline
