/*
 * Converts JSON values to member values and back, on behalf of the codecs in the header. A value
 * of the wrong JSON kind leaves the member as it was and goes to FieldContext::Error, which counts
 * and logs it with its place. Lists and records recurse through callbacks, and the shared
 * fieldPath grows while an entry is read and is then put back. Object references go to deferRef
 * with a callback that binds them later. The writers report no errors and just fill the given
 * output value.
 */
#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/JsonFieldWriter.h"

namespace hr {

std::string FieldContext::Where() const {
  std::string w = Log::Name(file);
  if (!objectPath.empty()) w += ": object '" + Log::Name(objectPath) + "'";
  if (!component.empty()) w += ": " + component;
  // With component "Mover" and field "path[2]" the text ends in ": Mover.path[2]"; with no
  // component it ends in ": path[2]".
  if (!fieldPath.empty()) w += (component.empty() ? ": " : ".") + fieldPath;
  return w;
}

void FieldContext::Error(std::string_view message) {
  ++errors;
  Log::Error(Where() + ": " + std::string(message));
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& v, FieldContext& c) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) {
    c.Error("expected a template name");
    return;
  }
  v.name = j.get<std::string>();
  // The name is already stored, so an unknown one is reported but kept. The check is skipped when
  // no templateExists is set.
  if (!v.name.empty() && c.templateExists && !c.templateExists(v.name))
    c.Error("no template '" + v.name + "'");
}

namespace fields {

bool ReadBool(const nlohmann::json& j, bool& v, FieldContext& ctx) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  // The numbers 0 and 1 also count as false and true; 2 or 1.0 is an error.
  if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    v = j.get<long long>() == 1;
    return true;
  }
  ctx.Error("expected true or false");
  return false;
}

bool ReadInt(const nlohmann::json& j, long long& v, FieldContext& ctx) {
  return ReadIntIn(j, v, std::numeric_limits<long long>::min(),
                   std::numeric_limits<long long>::max(), ctx);
}

bool ReadIntIn(const nlohmann::json& j, long long& v, long long lo, long long hi,
               FieldContext& ctx) {
  auto outOfRange = [&](const std::string& shown) {
    ctx.Error("out of range: " + shown + " (allowed " + std::to_string(lo) + " to " +
              std::to_string(hi) + ")");
    return false;
  };
  long long x = 0;
  // Must come before the next test, because is_number_integer is also true for unsigned values,
  // and one above the long long maximum would change its value in the conversion.
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return outOfRange(std::to_string(u));
    x = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    // Whole floats pass the next branch, so 3.0 reads as 3 while 3.5 is refused. NaN is unequal to
    // itself and is refused too.
    x = j.get<long long>();
  } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
    double d = j.get<double>();
    // Beyond 2^53 a double no longer names one whole number.
    if (std::fabs(d) >= 9e15) return outOfRange(j.dump());
    x = static_cast<long long>(d);
  } else {
    ctx.Error("expected a whole number");
    return false;
  }
  // v is written only after this check, so callers such as ReadEnum can rely on it being unchanged
  // on failure.
  if (x < lo || x > hi) return outOfRange(std::to_string(x));
  v = x;
  return true;
}

bool ReadFloat(const nlohmann::json& j, double& v, FieldContext& ctx) {
  return ReadReal(j, v, std::numeric_limits<double>::max(), ctx);
}

bool ReadReal(const nlohmann::json& j, double& v, double limit, FieldContext& ctx) {
  if (!j.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > limit) {
    ctx.Error("out of range: " + j.dump());
    return false;
  }
  v = d;
  return true;
}

bool ToFloat(double d, float& out) {
  // Tested before the cast, since converting a double outside float's range is undefined
  // behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& ctx) {
  static const char* keys[] = {"x", "y", "z", "w"};
  // Values gather here and are copied out only when all are good, so a bad third number does not
  // leave the first two changed.
  float tmp[4];
  // A list may be shorter than n but needs at least two entries when n is 2 or more. For n = 3,
  // [5, 6] sets x and y and keeps the current z.
  if (j.is_array() && static_cast<int>(j.size()) >= std::min(n, 2) &&
      static_cast<int>(j.size()) <= n) {
    for (int i = 0; i < n; ++i) {
      if (i >= static_cast<int>(j.size())) {
        tmp[i] = out[i];
        continue;
      }
      if (!j[size_t(i)].is_number() || !ToFloat(j[size_t(i)].get<double>(), tmp[i])) {
        ctx.Error("expected numbers");
        return false;
      }
    }
  } else if (j.is_object() && n <= 3) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      tmp[i] = out[i];
      if (it != j.end() && (!it->is_number() || !ToFloat(it->get<double>(), tmp[i]))) {
        ctx.Error("expected numbers");
        return false;
      }
    }
  } else {
    ctx.Error("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  std::copy(tmp, tmp + n, out);
  return true;
}

void ReadText(const nlohmann::json& j, std::string& v, FieldContext& ctx) {
  if (j.is_string())
    v = j.get<std::string>();
  else if (j.is_null())
    v.clear();
  else
    ctx.Error("expected text");
}

bool ReadColor(const nlohmann::json& j, Color& v, FieldContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // Six digits leave alpha at 255, so "#FF8000" gives 255, 128, 0, 255.
    unsigned r, g, b, a = 255;
    bool ok = (s.size() == 6 && std::sscanf(s.c_str(), "%2x%2x%2x", &r, &g, &b) == 3) ||
              (s.size() == 8 && std::sscanf(s.c_str(), "%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    // sscanf's %x also accepts signs and leading spaces, so the digits are checked separately.
    if (ok && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      v = Color32{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}.ToColor();
      return true;
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 when the list has three entries. The numbers are taken as they are, without
    // clamping to 0..1.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number() || !ToFloat(j[i].get<double>(), f[i])) goto bad;
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
// Reached by the goto and also by falling through, when a string is malformed or the value has
// another kind.
bad:
  ctx.Error("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
  return false;
}

std::string ColorToHex(Color c) {
  auto q = Color32::From(c);
  // Holds '#', eight hex digits and the terminating zero.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", q.r, q.g, q.b, q.a);
  return buf;
}

long long ReadEnum(const nlohmann::json& j, std::span<const std::string_view> names,
                   long long current, long long lo, long long hi, FieldContext& ctx) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) return static_cast<long long>(i);
    ctx.Error("unknown value '" + s + "'");
    return current;
  }
  if (!j.is_number_integer()) {
    ctx.Error("expected an enumeration value");
    return current;
  }
  // With three names, numbers are limited to 0 to 2, even if the underlying type allows more.
  if (!names.empty()) hi = std::min(hi, static_cast<long long>(names.size()) - 1);
  long long v = current;
  // On failure v still holds current, so the result can be ignored here.
  ReadIntIn(j, v, names.empty() ? lo : std::max(lo, 0LL), hi, ctx);
  return v;
}

void ReadSprite(const nlohmann::json& j, SpriteRef& v, FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = {};
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected a picture path");
    return;
  }
  // The path is kept even when loading fails, so writing the field back still gives the same path.
  v.path = j.get<std::string>();
  v.sprite = ctx.resources ? ctx.resources->LoadSprite(v.path) : nullptr;
  if (!v.sprite) ctx.Error("missing picture '" + v.path + "'");
}

void ReadAssetPath(const nlohmann::json& j, std::string& path, int kind, FieldContext& ctx) {
  if (j.is_null()) {
    path.clear();
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected a resource path");
    return;
  }
  path = j.get<std::string>();
  // An empty path means no asset. Without resources the path is stored unchecked.
  if (path.empty() || !ctx.resources) return;
  // Kind 1 looks for a sound; any other value looks for a font.
  bool found = kind == 1 ? ctx.resources->FindSound(path).has_value()
                         : ctx.resources->FindFont(path).has_value();
  if (!found) ctx.Error(std::string("missing ") + (kind == 1 ? "sound '" : "font '") + path + "'");
}

void ReadObjectRef(const nlohmann::json& j, std::function<void(SceneObject*)> bind,
                   FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    bind(nullptr);
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected an object path");
    return;
  }
  // Where() is taken now because fieldPath will have changed by the time the reference is bound.
  // The callback may hold a reference to the member, which must therefore stay in place until
  // then.
  if (ctx.deferRef) ctx.deferRef(j.get<std::string>(), std::move(bind), ctx.Where());
}

void ReadList(const nlohmann::json& j, FieldContext& ctx, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const nlohmann::json&)>& entry) {
  if (!j.is_array()) {
    ctx.Error("expected a list");
    return;
  }
  // All entries are made before any is read. Growing the list during the loop could move earlier
  // entries, and handles among them may have callbacks waiting that refer to their address.
  resize(j.size());
  std::string base = ctx.fieldPath;
  for (size_t i = 0; i < j.size(); ++i) {
    // In a field "points" the entries read as "points[0]", "points[1]" and so on, and nested
    // fields add to that.
    ctx.fieldPath = base + "[" + std::to_string(i) + "]";
    entry(i, j[i]);
  }
  ctx.fieldPath = base;
}

void ReadRecord(const nlohmann::json& j, FieldContext& ctx,
                const std::function<void(FieldVisitor&)>& visit) {
  if (!j.is_object()) {
    ctx.Error("expected a record");
    return;
  }
  // Each record gets its own reader and so its own set of seen names, while the context and its
  // error count are shared.
  JsonFieldReader r(j, ctx);
  visit(r);
  // Must follow the visit, as keys count as unknown until a field has asked for them.
  r.ReportUnknown();
}

bool IsNull(const nlohmann::json& j) { return j.is_null(); }

void WriteNull(nlohmann::json& out) { out = nullptr; }
void WriteBool(bool v, nlohmann::json& out) { out = v; }
void WriteInt(long long v, nlohmann::json& out) { out = v; }
// Separate from WriteInt so that values above the long long maximum keep their magnitude.
void WriteUnsigned(unsigned long long v, nlohmann::json& out) { out = v; }
void WriteReal(double v, nlohmann::json& out) { out = v; }
void WriteText(std::string_view v, nlohmann::json& out) { out = std::string(v); }

void WriteFloats(const float* v, int n, nlohmann::json& out) {
  out = nlohmann::json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

void WriteEnum(long long v, std::span<const std::string_view> names, nlohmann::json& out) {
  if (v >= 0 && v < static_cast<long long>(names.size()))
    WriteText(names[size_t(v)], out);
  else
    WriteInt(v, out);
}

void WriteList(size_t n, const std::function<void(size_t, nlohmann::json&)>& entry,
               nlohmann::json& out) {
  out = nlohmann::json::array();
  for (size_t i = 0; i < n; ++i) {
    // Starts as null for each entry, so nothing carries over from the one before.
    nlohmann::json e;
    entry(i, e);
    out.push_back(std::move(e));
  }
}

void WriteRecord(const std::function<void(FieldVisitor&)>& visit, nlohmann::json& out) {
  JsonFieldWriter w;
  // Runs the same Fields member as reading does, so one declaration serves both directions.
  visit(w);
  out = std::move(w.result);
}

}  // namespace fields
}  // namespace hr
