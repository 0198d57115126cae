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
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/scene_graph.h"

namespace platform {

using Json = nlohmann::json;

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
    virtual Json Write(const void* field) const = 0;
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

/// Enum names for scene files: GLOOPA_ENUM(MyEnum, "A", "B") next to the enum
/// (in its namespace) lets files write "B" and traces print it.
template <class E>
struct EnumNamesTag {};

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames(EnumNamesTag<T>{}))>> : std::true_type {};

/// Plain records (structs) read from JSON objects: specialise by writing
/// GLOOPA_RECORD(Type) { r.Field("name", &Type::name); } in a .cpp file.
template <class T>
struct RecordFields {
    std::vector<std::pair<std::string, std::function<void*(T*)>>> addrs;
    std::vector<const FieldCodec*> codecs;
    template <class M>
    void Field(const std::string& n, M T::*member);
};
template <class T>
RecordFields<T>& RecordOf();  // defined by GLOOPA_RECORD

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

template <class T>
const FieldCodec* CodecFor();

// Marker for record types.
template <class T>
struct IsRecord : std::false_type {};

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
Json WriteScalar(int v);
Json WriteScalar(float v);
Json WriteScalar(double v);
Json WriteScalar(bool v);
Json WriteScalar(const std::string& v);
Json WriteScalar(const Vec2& v);
Json WriteScalar(const Vec3& v);
Json WriteScalar(const Vec4& v);
Json WriteScalar(const Quat& v);
Json WriteScalar(const Color& v);

/// The C++ name of a type as people write it ("Gloopa::Stage"), for messages.
std::string ReadableTypeName(const std::type_info& t);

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
    Json Write(const void* f) const override { return WriteScalar(*static_cast<const T*>(f)); }
    const char* Kind() const override { return "value"; }
};

template <class E>
struct EnumCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext&, const std::string&) const override {
        E& e = *static_cast<E*>(f);
        if (j.is_number_integer()) {
            if constexpr (HasEnumNames<E>::value) {
                const auto n = static_cast<long long>(EnumNames(EnumNamesTag<E>{}).size());
                if (j.get<long long>() < 0 || j.get<long long>() >= n)
                    return Status::Error("enum number " + j.dump() + " is out of range (0 to " +
                                         std::to_string(n - 1) + ")");
            }
            e = static_cast<E>(j.get<int>());
            return {};
        }
        if constexpr (HasEnumNames<E>::value) {
            if (j.is_string()) {
                auto names = EnumNames(EnumNamesTag<E>{});
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        e = static_cast<E>(i);
                        return {};
                    }
                std::string all;
                for (auto* n : names) all += std::string(all.empty() ? "" : ", ") + n;
                return Status::Error("unknown name '" + j.get<std::string>() + "' (one of: " + all + ")");
            }
        }
        return Status::Error("expected an enum name or number");
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<E*>(d) = *static_cast<const E*>(s);
    }
    Json Write(const void* f) const override {
        const int v = static_cast<int>(*static_cast<const E*>(f));
        if constexpr (HasEnumNames<E>::value) {
            auto names = EnumNames(EnumNamesTag<E>{});
            if (v >= 0 && static_cast<size_t>(v) < names.size()) return names[static_cast<size_t>(v)];
        }
        return v;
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
    Json Write(const void* f) const override {
        auto* r = static_cast<const Ref<T>*>(f);
        T* t = r->Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return t->transform()->Path();
        else if constexpr (std::is_same_v<T, Object>)
            return TraceObjectName(t);
        else
            return t->transform()->Path();
    }
    const char* Kind() const override { return "reference"; }
};

template <class V>
struct VectorCodec final : FieldCodec {
    using T = typename V::value_type;
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        if (!j.is_array()) return Status::Error("expected an array");
        V& v = *static_cast<V*>(f);
        v.clear();
        v.resize(j.size());
        const FieldCodec* inner = CodecFor<T>();
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string w = where + "/" + std::to_string(i);
            if (auto e = inner->Read(j[i], &v[i], ctx, w); !e.ok())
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
    Json Write(const void* f) const override {
        Json a = Json::array();
        const V& v = *static_cast<const V*>(f);
        for (auto& x : v) a.push_back(CodecFor<T>()->Write(&x));
        return a;
    }
    const char* Kind() const override { return "list"; }
};

template <class T>
struct RecordCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        if (!j.is_object()) return Status::Error("expected an object");
        auto& rec = RecordOf<T>();
        T* t = static_cast<T*>(f);
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t k = 0;
            for (; k < rec.addrs.size(); ++k)
                if (rec.addrs[k].first == it.key()) break;
            if (k == rec.addrs.size()) return Status::Error("unknown field '" + it.key() + "'");
            if (auto e = rec.codecs[k]->Read(it.value(), rec.addrs[k].second(t), ctx, where + "/" + it.key());
                !e.ok())
                return Status::Error("field '" + it.key() + "': " + e.message());
        }
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& rec = RecordOf<T>();
        T* dt = static_cast<T*>(d);
        T* st = const_cast<T*>(static_cast<const T*>(s));
        for (size_t k = 0; k < rec.addrs.size(); ++k)
            rec.codecs[k]->Copy(rec.addrs[k].second(dt), rec.addrs[k].second(st), ctx);
    }
    Json Write(const void* f) const override {
        auto& rec = RecordOf<T>();
        T* t = const_cast<T*>(static_cast<const T*>(f));
        Json o = Json::object();
        for (size_t k = 0; k < rec.addrs.size(); ++k)
            o[rec.addrs[k].first] = rec.codecs[k]->Write(rec.addrs[k].second(t));
        return o;
    }
    const char* Kind() const override { return "record"; }
};

/// Types with their own codec (inspector events, curves) specialise this.
template <class T>
struct CustomCodec {
    static constexpr bool value = false;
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
                                             return Status::Error("argument " + arg->dump() + ": " +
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

/// Declares enum names (in the enum's namespace, in a header).
#define GLOOPA_ENUM(E, ...)                                                      \
    inline std::span<const char* const> EnumNames(::platform::EnumNamesTag<E>) { \
        static const char* const names[] = {__VA_ARGS__};                        \
        return names;                                                            \
    }                                                                            \
    inline const char* TraceName(E e) {                                          \
        auto n = EnumNames(::platform::EnumNamesTag<E>{});                       \
        const auto i = static_cast<size_t>(e);                                   \
        return i < n.size() ? n[i] : "?";                                        \
    }

/// Declares a record type (in a header, at global namespace scope).
#define GLOOPA_RECORD_DECL(T)                         \
    template <>                                       \
    struct platform::IsRecord<T> : std::true_type {}; \
    template <>                                       \
    platform::RecordFields<T>& platform::RecordOf<T>();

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
