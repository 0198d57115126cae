#pragma once
// Component reflection: each registered component type names its fields and its
// callable methods. Scene files set fields by name through it, clones copy field
// values through it, and inspector events and animation events call methods
// through it.
//
// Registering a type (in its .cpp file):
//   GLOOPA_COMPONENT(BallMovement, "BallMovement") {
//       t.Field("jumpHeight", &BallMovement::jumpHeight);
//       t.Method("ResetMovement", &BallMovement::ResetMovement);
//   }
// A derived type names its base with t.Base("BaseName") and inherits its fields.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_types.h"
#include "platform/core/json_fwd.h"
#include "platform/core/result.h"
#include "platform/core/scene_object.h"
#include "platform/core/trace_arg.h"
#include "platform/core/transform.h"
#include "platform/core/type_name.h"

namespace platform {

/// Reference fix-ups and the place being read, collected while a scene or
/// template is built; references are resolved once every object exists.
struct LoadContext {
    struct Fixup {
        std::string path;  // object path, relative to `base` (or to the scene when base is null)
        Transform* base = nullptr;
        std::string where;                        // file and place, for the error message
        std::function<bool(SceneObject*)> apply;  // false: the object lacks the wanted component
        std::string wanted;                       // component type wanted, for the message
    };
    std::vector<Fixup> fixups;
    Transform* base = nullptr;  // root that relative paths start from
};

/// Maps original objects and components to their copies during a clone.
struct CloneContext {
    std::map<const Object*, Object*> map;
    template <class T>
    T* Map(T* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

/// Type-erased reading and copying of one field type.
struct FieldCodec {
    virtual ~FieldCodec() = default;
    /// Reads `j` into the field; ok, or an error such as "expected a number".
    virtual Status Read(const Json& j, void* field, LoadContext& ctx, const std::string& where) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
    /// Writes the field's value into `out`.
    virtual void WriteTo(const void* field, Json& out) const = 0;
    /// The field's value as JSON (for callers that have the JSON library).
    Json Write(const void* field) const;
    virtual const char* Kind() const = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void*(Component*)> address;
    const FieldCodec* codec = nullptr;
};

struct MethodInfo {
    std::string name;
    /// Called with the argument of an inspector event (null when none); an
    /// argument that does not read as the parameter's type fails the call
    /// without calling the method.
    std::function<Status(Component*, const Json*)> call;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    std::function<std::unique_ptr<Component>()> create;
    /// Per-frame hooks the type overrides (see HookMaskOf).
    uint8_t hooks = kAllHooks;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    /// Own fields and those of every base, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    const TypeInfo* base() const;
    bool IsA(const std::string& typeName) const;
    /// Makes a component of this type and stamps its type.
    std::unique_ptr<Component> Make() const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();
    void Add(std::unique_ptr<TypeInfo> t);
    const TypeInfo* Find(const std::string& name) const;
    /// The type registered for a C++ class (components added in code find
    /// their type this way), or null.
    const TypeInfo* Find(const std::type_info& cppType) const;
    void Bind(const std::type_info& cppType, const TypeInfo* info) {
        byCppType_[std::type_index(cppType)] = info;
    }
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::map<std::type_index, const TypeInfo*> byCppType_;
};

// --- Codecs -------------------------------------------------------------------

template <class T, class = void>
struct IsRef : std::false_type {};
template <class T>
struct RefTarget;
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

Status ReadScalar(const Json& j, int& v);
Status ReadScalar(const Json& j, float& v);
Status ReadScalar(const Json& j, double& v);
Status ReadScalar(const Json& j, bool& v);
Status ReadScalar(const Json& j, std::string& v);
Status ReadScalar(const Json& j, Vec2& v);
Status ReadScalar(const Json& j, Vec3& v);
Status ReadScalar(const Json& j, Vec4& v);
Status ReadScalar(const Json& j, Quat& v);
Status ReadScalar(const Json& j, Color& v);
void WriteScalar(Json& out, int v);
void WriteScalar(Json& out, float v);
void WriteScalar(Json& out, double v);
void WriteScalar(Json& out, bool v);
void WriteScalar(Json& out, const std::string& v);
void WriteScalar(Json& out, const Vec2& v);
void WriteScalar(Json& out, const Vec3& v);
void WriteScalar(Json& out, const Vec4& v);
void WriteScalar(Json& out, const Quat& v);
void WriteScalar(Json& out, const Color& v);

/// JSON access for the codec templates below, kept out of line so that the
/// files registering types do not compile the JSON library.
namespace jsonio {
bool IsArray(const Json& j);
bool IsObject(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t i);
/// Calls `fn` with each member of an object, in order, until one returns an error.
Status ForEachMember(const Json& j, const std::function<Status(const std::string&, const Json&)>& fn);
void SetNull(Json& out);
void SetText(Json& out, const std::string& text);
void SetArray(Json& out);
/// Appends a null element to an array and returns it.
Json& Append(Json& array);
void SetObject(Json& out);
/// The JSON text of a value, for messages.
std::string Dump(const Json& j);
/// The member `key` of an object (made null when new).
Json& Member(Json& object, const std::string& key);
}  // namespace jsonio

/// Reads an enum written by name (one of `names`) or number; with no names
/// any number is taken.
Status ReadEnum(const Json& j, int& value, std::span<const char* const> names, bool named);
void WriteEnum(Json& out, int value, std::span<const char* const> names, bool named);

/// Reads a reference description: "Path/To/Object" (or {"path": ...}); null or
/// "" means no reference.
Status ReadRefPath(const Json& j, std::string& path, bool& isNull);
/// Finds the object named by a path relative to `base` (null base: the scene
/// being built, whose roots are listed in `roots`). "." is the base itself.
SceneObject* ResolvePath(const std::string& path, Transform* base, const std::vector<SceneObject*>& roots);

template <class T>
struct ScalarCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext&, const std::string&) const override {
        return ReadScalar(j, *static_cast<T*>(f));
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<T*>(d) = *static_cast<const T*>(s);
    }
    void WriteTo(const void* f, Json& out) const override { WriteScalar(out, *static_cast<const T*>(f)); }
    const char* Kind() const override { return "value"; }
};

template <class E>
struct EnumCodec final : FieldCodec {
    static std::span<const char* const> Names() {
        if constexpr (HasEnumNames<E>::value)
            return EnumNames(EnumNamesTag<E>{});
        else
            return {};
    }
    Status Read(const Json& j, void* f, LoadContext&, const std::string&) const override {
        int v = 0;
        if (auto e = ReadEnum(j, v, Names(), HasEnumNames<E>::value); !e.ok()) return e;
        *static_cast<E*>(f) = static_cast<E>(v);
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<E*>(d) = *static_cast<const E*>(s);
    }
    void WriteTo(const void* f, Json& out) const override {
        WriteEnum(out, static_cast<int>(*static_cast<const E*>(f)), Names(), HasEnumNames<E>::value);
    }
    const char* Kind() const override { return "enum"; }
};

template <class T>
struct RefCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        std::string path;
        bool isNull = false;
        if (auto e = ReadRefPath(j, path, isNull); !e.ok()) return e;
        auto* ref = static_cast<Ref<T>*>(f);
        ref->Reset();
        if (isNull) return {};
        LoadContext::Fixup fx;
        fx.path = path;
        fx.base = ctx.base;
        fx.where = where;
        if constexpr (std::is_same_v<T, SceneObject>) {
            fx.apply = [ref](SceneObject* o) {
                ref->Reset(o);
                return true;
            };
            fx.wanted = "";
        } else if constexpr (std::is_same_v<T, Object>) {
            fx.apply = [ref](SceneObject* o) {
                ref->Reset(o);
                return true;
            };
        } else {
            fx.apply = [ref](SceneObject* o) {
                T* c = o->GetComponent<T>();
                ref->Reset(c);
                return c != nullptr;
            };
            fx.wanted = ReadableTypeName(typeid(T));
        }
        ctx.fixups.push_back(std::move(fx));
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto* src = static_cast<const Ref<T>*>(s);
        static_cast<Ref<T>*>(d)->Reset(ctx.Map(src->Get()));
    }
    void WriteTo(const void* f, Json& out) const override {
        auto* r = static_cast<const Ref<T>*>(f);
        T* t = r->Get();
        if (!t)
            jsonio::SetNull(out);
        else if constexpr (std::is_same_v<T, Object>)
            jsonio::SetText(out, TraceObjectName(t));
        else
            jsonio::SetText(out, t->transform()->Path());
    }
    const char* Kind() const override { return "reference"; }
};

template <class V>
struct VectorCodec final : FieldCodec {
    using T = typename V::value_type;
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        if (!jsonio::IsArray(j)) return Status::Error("expected an array");
        V& v = *static_cast<V*>(f);
        v.clear();
        v.resize(jsonio::Size(j));
        const FieldCodec* inner = CodecFor<T>();
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string w = where + "/" + std::to_string(i);
            if (auto e = inner->Read(jsonio::At(j, i), &v[i], ctx, w); !e.ok())
                return Status::Error("[" + std::to_string(i) + "]: " + e.message());
        }
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        const V& src = *static_cast<const V*>(s);
        V& dst = *static_cast<V*>(d);
        dst.clear();
        dst.resize(src.size());
        const FieldCodec* inner = CodecFor<T>();
        for (size_t i = 0; i < src.size(); ++i) inner->Copy(&dst[i], &src[i], ctx);
    }
    void WriteTo(const void* f, Json& out) const override {
        jsonio::SetArray(out);
        const V& v = *static_cast<const V*>(f);
        for (auto& x : v) CodecFor<T>()->WriteTo(&x, jsonio::Append(out));
    }
    const char* Kind() const override { return "list"; }
};

template <class T>
struct RecordCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        if (!jsonio::IsObject(j)) return Status::Error("expected an object");
        auto& rec = RecordOf<T>();
        T* t = static_cast<T*>(f);
        return jsonio::ForEachMember(j, [&](const std::string& key, const Json& value) -> Status {
            size_t k = 0;
            for (; k < rec.addrs.size(); ++k)
                if (rec.addrs[k].first == key) break;
            if (k == rec.addrs.size()) return Status::Error("unknown field '" + key + "'");
            if (auto e = rec.codecs[k]->Read(value, rec.addrs[k].second(t), ctx, where + "/" + key); !e.ok())
                return Status::Error("field '" + key + "': " + e.message());
            return {};
        });
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& rec = RecordOf<T>();
        T* dt = static_cast<T*>(d);
        T* st = const_cast<T*>(static_cast<const T*>(s));
        for (size_t k = 0; k < rec.addrs.size(); ++k)
            rec.codecs[k]->Copy(rec.addrs[k].second(dt), rec.addrs[k].second(st), ctx);
    }
    void WriteTo(const void* f, Json& out) const override {
        auto& rec = RecordOf<T>();
        T* t = const_cast<T*>(static_cast<const T*>(f));
        jsonio::SetObject(out);
        for (size_t k = 0; k < rec.addrs.size(); ++k)
            rec.codecs[k]->WriteTo(rec.addrs[k].second(t), jsonio::Member(out, rec.addrs[k].first));
    }
    const char* Kind() const override { return "record"; }
};

template <class T>
const FieldCodec* CodecFor() {
    if constexpr (CustomCodec<T>::value) {
        return CustomCodec<T>::Get();
    } else if constexpr (std::is_enum_v<T>) {
        static EnumCodec<T> c;
        return &c;
    } else if constexpr (IsRef<T>::value) {
        static RefCodec<typename RefTarget<T>::type> c;
        return &c;
    } else if constexpr (IsVector<T>::value) {
        static VectorCodec<T> c;
        return &c;
    } else if constexpr (IsRecord<T>::value) {
        static RecordCodec<T> c;
        return &c;
    } else {
        static ScalarCodec<T> c;
        return &c;
    }
}

template <class T>
template <class M>
void RecordFields<T>::Field(const std::string& n, M T::*member) {
    addrs.emplace_back(n, [member](T* t) -> void* { return &(t->*member); });
    codecs.push_back(CodecFor<M>());
}

// --- Type builder ---------------------------------------------------------------

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.address = [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); };
        f.codec = CodecFor<M>();
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& Base(const std::string& baseName) {
        info_.baseName = baseName;
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)()) {
        info_.methods.push_back({name, [m](Component* c, const Json*) {
                                     (static_cast<T*>(c)->*m)();
                                     return Status();
                                 }});
        return *this;
    }
    template <class A>
    TypeBuilder& Method(const std::string& name, void (T::*m)(A)) {
        using D = std::decay_t<A>;
        info_.methods.push_back({name, [m](Component* c, const Json* arg) {
                                     D v{};
                                     if (arg) {
                                         LoadContext ctx;
                                         // A bad argument is not passed on as a default value.
                                         if (auto e = CodecFor<D>()->Read(*arg, &v, ctx, ""); !e.ok())
                                             return Status::Error("argument " + jsonio::Dump(*arg) + ": " +
                                                                  e.message());
                                     }
                                     (static_cast<T*>(c)->*m)(v);
                                     return Status();
                                 }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
struct TypeRegistrar {
    TypeRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->hooks = HookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> b(*info);
        describe(b);
        const TypeInfo* raw = info.get();
        TypeRegistry::Get().Add(std::move(info));
        TypeRegistry::Get().Bind(typeid(T), raw);
    }
};

}  // namespace platform

#define GLOOPA_CONCAT_(a, b) a##b
#define GLOOPA_CONCAT(a, b) GLOOPA_CONCAT_(a, b)

/// Registers component type `Type` under `Name`; the block that follows
/// describes its fields and methods through `t`.
#define GLOOPA_COMPONENT(Type, Name)                                                       \
    static void GLOOPA_CONCAT(DescribeType_, __LINE__)(::platform::TypeBuilder<Type> & t); \
    static ::platform::TypeRegistrar<Type> GLOOPA_CONCAT(registrar_, __LINE__){            \
        Name, &GLOOPA_CONCAT(DescribeType_, __LINE__)};                                    \
    static void GLOOPA_CONCAT(DescribeType_, __LINE__)([[maybe_unused]] ::platform::TypeBuilder<Type> & t)

/// Defines a record's fields (in a .cpp file, at global namespace scope).
#define GLOOPA_RECORD_DEF(T)                                                             \
    static void GLOOPA_CONCAT(DescribeRecord_, __LINE__)(platform::RecordFields<T> & r); \
    template <>                                                                          \
    platform::RecordFields<T>& platform::RecordOf<T>() {                                 \
        static platform::RecordFields<T> rec = [] {                                      \
            platform::RecordFields<T> x;                                                 \
            GLOOPA_CONCAT(DescribeRecord_, __LINE__)(x);                                 \
            return x;                                                                    \
        }();                                                                             \
        return rec;                                                                      \
    }                                                                                    \
    static void GLOOPA_CONCAT(DescribeRecord_, __LINE__)([[maybe_unused]] platform::RecordFields<T> & r)
