#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Image.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

class SceneObject;
class Component;
class Resources;

// A template (object tree stored as data) named in a scene file.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
};

// Pictures, sounds and fonts referenced by resource path.
struct SpriteRef {
  std::string path;
  std::shared_ptr<Sprite> sprite;
  Sprite* get() const { return sprite.get(); }
  explicit operator bool() const { return sprite && sprite->valid(); }
};
struct SoundRef {
  std::string path;
};
struct FontRef {
  std::string path;
};

// Where a field is being read, for error messages, and the work deferred until the tree is built.
struct FieldContext {
  std::string file;
  std::string objectPath;
  std::string component;
  std::string fieldPath;
  Resources* resources = nullptr;
  std::function<bool(std::string_view)> templateExists;
  // Path references resolve after the whole tree exists; the callback gets null when dangling.
  std::function<void(std::string path, std::function<void(SceneObject*)> bind, std::string where)>
      deferRef;
  int errors = 0;

  std::string Where() const;
  void Error(std::string_view message);
};

// Enumerations read from names when EnumNames<E> is specialised, else from their integer value.
template <class E>
struct EnumNames {
  static std::span<const std::string_view> names() { return {}; }
};

#define HR_ENUM_NAMES(E, ...)                                \
  template <>                                                \
  struct hr::EnumNames<E> {                                  \
    static std::span<const std::string_view> names() {       \
      static constexpr std::string_view n[] = {__VA_ARGS__}; \
      return n;                                              \
    }                                                        \
  }

template <class T>
struct FieldCodec;

template <class T>
concept HasFields = requires(T& t, class FieldVisitor& v) {
  t.Fields(v);
};

// Visits the named members of a component or record. The loader reads them from JSON; the dumper
// writes them. Codecs only pass JSON values on to the functions below, so the many sources that
// declare fields need not compile the JSON library.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(std::string_view name, T& value) {
    Field(
        name,
        [&value](const nlohmann::json& j, FieldContext& ctx) {
          FieldCodec<T>::Read(j, value, ctx);
        },
        [&value](nlohmann::json& out) { FieldCodec<T>::Write(value, out); });
  }

 protected:
  virtual void Field(std::string_view name,
                     const std::function<void(const nlohmann::json&, FieldContext&)>& read,
                     const std::function<void(nlohmann::json&)>& write) = 0;
};

// ---- codecs ----

namespace fields {
bool ReadBool(const nlohmann::json& j, bool& v, FieldContext& ctx);
bool ReadInt(const nlohmann::json& j, long long& v, FieldContext& ctx);
// A whole number in [lo, hi]; outside it is logged as out of range and v is left alone.
bool ReadIntIn(const nlohmann::json& j, long long& v, long long lo, long long hi,
               FieldContext& ctx);
bool ReadFloat(const nlohmann::json& j, double& v, FieldContext& ctx);
// A finite number no larger in size than limit.
bool ReadReal(const nlohmann::json& j, double& v, double limit, FieldContext& ctx);
// The float nearest a finite number in float range; false for anything else.
bool ToFloat(double d, float& out);
void ReadText(const nlohmann::json& j, std::string& v, FieldContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& v, FieldContext& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& ctx);
// By name, or by number within [lo, hi] (and within the names when there are any).
long long ReadEnum(const nlohmann::json& j, std::span<const std::string_view> names,
                   long long current, long long lo, long long hi, FieldContext& ctx);
template <class T>
constexpr long long MaxOf() {
  // Wider unsigned values than this cannot come from a whole number in a file.
  if constexpr (std::numeric_limits<T>::max() > std::numeric_limits<long long>::max())
    return std::numeric_limits<long long>::max();
  else
    return static_cast<long long>(std::numeric_limits<T>::max());
}
void ReadSprite(const nlohmann::json& j, SpriteRef& v, FieldContext& ctx);
void ReadAssetPath(const nlohmann::json& j, std::string& path, int kind, FieldContext& ctx);
void ReadObjectRef(const nlohmann::json& j, std::function<void(SceneObject*)> bind,
                   FieldContext& ctx);
// A list: resize(n) makes room for n entries, then each entry is read with its index in the
// field path.
void ReadList(const nlohmann::json& j, FieldContext& ctx, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const nlohmann::json&)>& entry);
// A record: its fields visited by a reader, then its unknown keys reported.
void ReadRecord(const nlohmann::json& j, FieldContext& ctx,
                const std::function<void(FieldVisitor&)>& visit);
bool IsNull(const nlohmann::json& j);

void WriteNull(nlohmann::json& out);
void WriteBool(bool v, nlohmann::json& out);
void WriteInt(long long v, nlohmann::json& out);
void WriteUnsigned(unsigned long long v, nlohmann::json& out);
void WriteReal(double v, nlohmann::json& out);
void WriteText(std::string_view v, nlohmann::json& out);
void WriteFloats(const float* v, int n, nlohmann::json& out);
void WriteEnum(long long v, std::span<const std::string_view> names, nlohmann::json& out);
void WriteList(size_t n, const std::function<void(size_t, nlohmann::json&)>& entry,
               nlohmann::json& out);
void WriteRecord(const std::function<void(FieldVisitor&)>& visit, nlohmann::json& out);
std::string ColorToHex(Color c);
}  // namespace fields

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& v, FieldContext& c) { fields::ReadBool(j, v, c); }
  static void Write(const bool& v, nlohmann::json& out) { fields::WriteBool(v, out); }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static void Read(const nlohmann::json& j, T& v, FieldContext& c) {
    long long x;
    if (fields::ReadIntIn(j, x, std::numeric_limits<T>::min(), fields::MaxOf<T>(), c))
      v = static_cast<T>(x);
  }
  static void Write(const T& v, nlohmann::json& out) {
    if constexpr (std::is_signed_v<T>)
      fields::WriteInt(v, out);
    else
      fields::WriteUnsigned(v, out);
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static void Read(const nlohmann::json& j, T& v, FieldContext& c) {
    double x;
    if (fields::ReadReal(j, x, static_cast<double>(std::numeric_limits<T>::max()), c))
      v = static_cast<T>(x);
  }
  static void Write(const T& v, nlohmann::json& out) {
    fields::WriteReal(static_cast<double>(v), out);
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void Read(const nlohmann::json& j, E& v, FieldContext& c) {
    using U = std::underlying_type_t<E>;
    v = static_cast<E>(fields::ReadEnum(j, EnumNames<E>::names(), static_cast<long long>(v),
                                        std::numeric_limits<U>::min(), fields::MaxOf<U>(), c));
  }
  static void Write(const E& v, nlohmann::json& out) {
    fields::WriteEnum(static_cast<int>(v), EnumNames<E>::names(), out);
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& v, FieldContext& c) {
    fields::ReadText(j, v, c);
  }
  static void Write(const std::string& v, nlohmann::json& out) { fields::WriteText(v, out); }
};

template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& j, Color& v, FieldContext& c) {
    fields::ReadColor(j, v, c);
  }
  static void Write(const Color& v, nlohmann::json& out) {
    fields::WriteText(fields::ColorToHex(v), out);
  }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(const nlohmann::json& j, Vec2& v, FieldContext& c) {
    float f[2] = {v.x, v.y};
    if (fields::ReadFloats(j, f, 2, c)) v = {f[0], f[1]};
  }
  static void Write(const Vec2& v, nlohmann::json& out) {
    const float f[2] = {v.x, v.y};
    fields::WriteFloats(f, 2, out);
  }
};

template <>
struct FieldCodec<Vec3> {
  static void Read(const nlohmann::json& j, Vec3& v, FieldContext& c) {
    float f[3] = {v.x, v.y, v.z};
    if (fields::ReadFloats(j, f, 3, c)) v = {f[0], f[1], f[2]};
  }
  static void Write(const Vec3& v, nlohmann::json& out) {
    const float f[3] = {v.x, v.y, v.z};
    fields::WriteFloats(f, 3, out);
  }
};

template <>
struct FieldCodec<Vec4> {
  static void Read(const nlohmann::json& j, Vec4& v, FieldContext& c) {
    float f[4] = {v.x, v.y, v.z, v.w};
    if (fields::ReadFloats(j, f, 4, c)) v = {f[0], f[1], f[2], f[3]};
  }
  static void Write(const Vec4& v, nlohmann::json& out) {
    const float f[4] = {v.x, v.y, v.z, v.w};
    fields::WriteFloats(f, 4, out);
  }
};

template <>
struct FieldCodec<Rect> {
  static void Read(const nlohmann::json& j, Rect& v, FieldContext& c) {
    float f[4] = {v.x, v.y, v.width, v.height};
    if (fields::ReadFloats(j, f, 4, c)) v = {f[0], f[1], f[2], f[3]};
  }
  static void Write(const Rect& v, nlohmann::json& out) {
    const float f[4] = {v.x, v.y, v.width, v.height};
    fields::WriteFloats(f, 4, out);
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(const nlohmann::json& j, TemplateRef& v, FieldContext& c);
  static void Write(const TemplateRef& v, nlohmann::json& out) { fields::WriteText(v.name, out); }
};

template <>
struct FieldCodec<SpriteRef> {
  static void Read(const nlohmann::json& j, SpriteRef& v, FieldContext& c) {
    fields::ReadSprite(j, v, c);
  }
  static void Write(const SpriteRef& v, nlohmann::json& out) { fields::WriteText(v.path, out); }
};

template <>
struct FieldCodec<SoundRef> {
  static void Read(const nlohmann::json& j, SoundRef& v, FieldContext& c) {
    fields::ReadAssetPath(j, v.path, 1, c);
  }
  static void Write(const SoundRef& v, nlohmann::json& out) { fields::WriteText(v.path, out); }
};

template <>
struct FieldCodec<FontRef> {
  static void Read(const nlohmann::json& j, FontRef& v, FieldContext& c) {
    fields::ReadAssetPath(j, v.path, 2, c);
  }
  static void Write(const FontRef& v, nlohmann::json& out) { fields::WriteText(v.path, out); }
};

// Object references are written as paths from the scene (or template) root.
template <class T>
struct FieldCodec<Handle<T>> {
  static void Read(const nlohmann::json& j, Handle<T>& v, FieldContext& c) {
    std::string where = c.Where();
    fields::ReadObjectRef(
        j,
        [&v, where](SceneObject* o) {
          if constexpr (std::is_same_v<T, SceneObject>) {
            v = o;
          } else {
            v = o ? o->GetComponent<T>() : nullptr;
            if (o && !v) Log::Error(where + ": '" + o->path() + "' has no such component");
          }
        },
        c);
  }
  static void Write(const Handle<T>& v, nlohmann::json& out) {
    auto* p = v.get();
    if (!p)
      fields::WriteNull(out);
    else if constexpr (std::is_same_v<T, SceneObject>)
      fields::WriteText(p->path(), out);
    else
      fields::WriteText(p->gameObject().path(), out);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& v, FieldContext& c) {
    fields::ReadList(
        j, c,
        [&v](size_t n) {
          v.clear();
          v.resize(n);
        },
        [&v, &c](size_t i, const nlohmann::json& e) { FieldCodec<T>::Read(e, v[i], c); });
  }
  static void Write(const std::vector<T>& v, nlohmann::json& out) {
    fields::WriteList(
        v.size(), [&v](size_t i, nlohmann::json& e) { FieldCodec<T>::Write(v[i], e); }, out);
  }
};

// Nested records: any struct with a Fields(FieldVisitor&) member.
template <class T>
requires HasFields<T>
struct FieldCodec<T> {
  static void Read(const nlohmann::json& j, T& v, FieldContext& c) {
    fields::ReadRecord(j, c, [&v](FieldVisitor& r) { v.Fields(r); });
  }
  static void Write(const T& v, nlohmann::json& out) {
    fields::WriteRecord([&v](FieldVisitor& w) { const_cast<T&>(v).Fields(w); }, out);
  }
};

}  // namespace hr
