/*
 * Keeps the registry of component types and puts it to work: field values are read from and
 * written to JSON, and whole object trees are cloned. The codec templates end in the ReadScalar,
 * ReadEnum and jsonio functions here, and errors travel back up as a Status. A reference is read
 * only as path text; ResolvePath finds the object in a separate step. Cloning takes two passes
 * over a shared map from originals to copies: CopyTree makes the objects, then InstantiateWithPose
 * copies the registered fields.
 */
#include "platform/core/reflect.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/world.h"

namespace platform {

// --- Registry -------------------------------------------------------------------

TypeRegistry& TypeRegistry::Get() {
    // A function-local static is built on the first call, so registrars that run during static
    // initialisation can add types whatever order the .cpp files start in.
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> t) {
    // Two types under one name would make scene files build the wrong one.
    if (types_.count(t->name))
        std::fprintf(stderr, "[error] component type '%s' is registered twice\n", t->name.c_str());
    types_[t->name] = std::move(t);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& cppType) const {
    auto it = byCppType_.find(std::type_index(cppType));
    return it == byCppType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

// Looks the base up by name on each call instead of storing a pointer, so a derived type may be
// registered before its base. An unregistered base name gives null and ends the chain there.
const TypeInfo* TypeInfo::base() const {
    return baseName.empty() ? nullptr : TypeRegistry::Get().Find(baseName);
}

// Searches this type first and then its bases upwards, so a field of a derived type hides a base
// field of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Recurses to the root type before adding its own fields. Unlike FindField it hides nothing: a
// name registered in both base and derived type appears twice.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t->name == typeName) return true;
    return false;
}

// Null when the type has no create function, which TypeRegistrar leaves unset for abstract classes
// and those without a default constructor.
std::unique_ptr<Component> TypeInfo::Make() const {
    if (!create) return nullptr;
    auto c = create();
    c->type_ = this;
    c->hooks_ = hooks;
    return c;
}

// --- Scalars --------------------------------------------------------------------

namespace {
// Callers pass the address of x, so the n floats must lie one after another in memory. Elements
// are stored as they are read: an error at [2] leaves [0] and [1] already changed.
Status ReadFloats(const Json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) return Status::Error(std::string("expected ") + what);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return Status::Error(std::string("expected ") + what);
        if (auto e = ReadScalar(j[i], out[i]); !e.ok())
            return Status::Error("[" + std::to_string(i) + "]: " + e.message());
    }
    return {};
}
}  // namespace

Status ReadScalar(const Json& j, int& v) {
    // Range first: converting an out-of-range number to int would wrap (or be undefined).
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // This test is true for signed and unsigned numbers alike. Unsigned ones are compared as
    // unsigned, because 18446744073709551615 would become -1 as a long long and pass the range
    // check.
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(kMax)
                                   : (j.get<long long>() < kMin || j.get<long long>() > kMax))
            return Status::Error("integer out of range");
        v = j.get<int>();
        return {};
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Whole floats are accepted: 3.0 gives 3, while 3.5 falls through to the error. NaN fails
        // these comparisons, and the range test must precede the cast, which is undefined for
        // values an int cannot hold.
        if (d >= kMin && d <= kMax && d == std::floor(d)) {
            v = static_cast<int>(d);
            return {};
        }
    }
    return Status::Error("expected an integer");
}
Status ReadScalar(const Json& j, float& v) {
    if (!j.is_number()) return Status::Error("expected a number");
    // A double beyond the float range would turn into infinity.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return Status::Error("number out of range: " + j.dump());
    v = static_cast<float>(d);
    return {};
}
Status ReadScalar(const Json& j, double& v) {
    if (!j.is_number()) return Status::Error("expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d)) return Status::Error("number out of range: " + j.dump());
    v = d;
    return {};
}
Status ReadScalar(const Json& j, bool& v) {
    if (!j.is_boolean()) return Status::Error("expected true or false");
    v = j.get<bool>();
    return {};
}
Status ReadScalar(const Json& j, std::string& v) {
    if (!j.is_string()) return Status::Error("expected a string");
    v = j.get<std::string>();
    return {};
}
Status ReadScalar(const Json& j, Vec2& v) { return ReadFloats(j, &v.x, 2, "an array of 2 numbers"); }
Status ReadScalar(const Json& j, Vec3& v) { return ReadFloats(j, &v.x, 3, "an array of 3 numbers"); }
Status ReadScalar(const Json& j, Vec4& v) { return ReadFloats(j, &v.x, 4, "an array of 4 numbers"); }
Status ReadScalar(const Json& j, Quat& v) {
    Vec3 e;
    if (auto err = ReadFloats(j, &e.x, 3, "Euler angles: an array of 3 numbers (degrees)"); !err.ok())
        return err;
    v = math::Euler(e);
    return {};
}
Status ReadScalar(const Json& j, Color& v) {
    if (j.is_string()) {
        if (Color::FromHex(j.get<std::string>().c_str(), v)) return {};
        return Status::Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [0.5, 0, 0] becomes (0.5, 0, 0, 1). The colour is assigned only
        // after every channel has been read.
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return Status::Error("expected a colour \"#RRGGBB\" or [r, g, b, a]");
            if (auto e = ReadScalar(j[i], f[i]); !e.ok())
                return Status::Error("[" + std::to_string(i) + "]: " + e.message());
        }
        v = Color(f[0], f[1], f[2], f[3]);
        return {};
    }
    return Status::Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

void WriteScalar(Json& out, int v) { out = v; }
void WriteScalar(Json& out, float v) { out = v; }
void WriteScalar(Json& out, double v) { out = v; }
void WriteScalar(Json& out, bool v) { out = v; }
void WriteScalar(Json& out, const std::string& v) { out = v; }
void WriteScalar(Json& out, const Vec2& v) { out = Json::array({v.x, v.y}); }
void WriteScalar(Json& out, const Vec3& v) { out = Json::array({v.x, v.y, v.z}); }
void WriteScalar(Json& out, const Vec4& v) { out = Json::array({v.x, v.y, v.z, v.w}); }
void WriteScalar(Json& out, const Quat& v) {
    const Vec3 e = math::ToEuler(v);
    out = Json::array({e.x, e.y, e.z});
}
void WriteScalar(Json& out, const Color& v) { out = Json::array({v.r, v.g, v.b, v.a}); }

Json FieldCodec::Write(const void* field) const {
    Json out;
    WriteTo(field, out);
    return out;
}

// --- JSON access for the codec templates --------------------------------------------

namespace jsonio {
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t i) { return j[i]; }
Status ForEachMember(const Json& j, const std::function<Status(const std::string&, const Json&)>& fn) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (auto e = fn(it.key(), it.value()); !e.ok()) return e;
    return {};
}
void SetNull(Json& out) { out = nullptr; }
void SetText(Json& out, const std::string& text) { out = text; }
void SetArray(Json& out) { out = Json::array(); }
// The reference lasts until the next Append, because growing the array may move its elements.
// VectorCodec fills each element before it adds another.
Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}
void SetObject(Json& out) { out = Json::object(); }
std::string Dump(const Json& j) { return j.dump(); }
Json& Member(Json& object, const std::string& key) { return object[key]; }
}  // namespace jsonio

// --- Enums ----------------------------------------------------------------------------

Status ReadEnum(const Json& j, int& value, std::span<const char* const> names, bool named) {
    if (j.is_number_integer()) {
        if (named) {
            // With 3 names, 0 to 2 are accepted. An unsigned number too large for long long turns
            // negative in the conversion, so the first test refuses it.
            const auto n = static_cast<long long>(names.size());
            if (j.get<long long>() < 0 || j.get<long long>() >= n)
                return Status::Error("enum number " + j.dump() + " is out of range (0 to " +
                                     std::to_string(n - 1) + ")");
        }
        value = j.get<int>();
        return {};
    }
    if (named && j.is_string()) {
        // The position in the list becomes the enum's value, so names must follow the enumerators
        // from 0 without gaps.
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                value = static_cast<int>(i);
                return {};
            }
        std::string all;
        for (auto* n : names) all += std::string(all.empty() ? "" : ", ") + n;
        return Status::Error("unknown name '" + j.get<std::string>() + "' (one of: " + all + ")");
    }
    return Status::Error("expected an enum name or number");
}

void WriteEnum(Json& out, int value, std::span<const char* const> names, bool named) {
    if (named && value >= 0 && static_cast<size_t>(value) < names.size())
        out = names[static_cast<size_t>(value)];
    else
        out = value;
}

// --- References -------------------------------------------------------------------

std::string ReadableTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    if (out.rfind("platform::", 0) == 0) out = out.substr(10);
    return out;
}

// After an ok result the caller must look at isNull first: for a JSON null, path is left as it
// was. An empty string counts as null in both the plain and the object form.
Status ReadRefPath(const Json& j, std::string& path, bool& isNull) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return {};
    }
    if (j.is_string()) {
        path = j.get<std::string>();
        isNull = path.empty();
        return {};
    }
    if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        path = j["path"].get<std::string>();
        isNull = path.empty();
        return {};
    }
    return Status::Error("expected a reference: an object path string or null");
}

SceneObject* ResolvePath(const std::string& path, Transform* base, const std::vector<SceneObject*>& roots) {
    if (path == "." || path == "./") return base ? base->gameObject() : nullptr;
    std::string p = path;
    if (p.rfind("./", 0) == 0) p = p.substr(2);
    if (base) {
        Transform* t = base->Find(p);
        return t ? t->gameObject() : nullptr;
    }
    // Without a base, the first segment picks a root and the rest is searched below it:
    // "UI/Panel/Ok" needs a root named UI and then looks for Panel/Ok.
    const size_t slash = p.find('/');
    const std::string first = p.substr(0, slash);
    for (SceneObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name, so a failed search goes on to the next match instead of
        // returning null.
        if (Transform* t = r->transform()->Find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// --- Cloning --------------------------------------------------------------------------

namespace {

struct CloneJob {
    SceneObject* original;
    SceneObject* copy;
};

// First pass: builds the objects depth first, parent before child, and records each pair in ctx
// and jobs. Field values wait for the second pass, because a reference may point at an object
// further down the tree that has no copy yet.
void CopyTree(World& w, Scene& scene, SceneObject* src, Transform* parent, CloneContext& ctx,
              std::vector<CloneJob>& jobs, bool isRoot) {
    // Cloning Ball with a child Skin gives Ball(Clone) with a child Skin: only the root is
    // renamed, so paths below it still match.
    SceneObject* dst = w.CreateObjectIn(scene, isRoot ? src->name() + "(Clone)" : src->name(), parent);
    dst->SetTag(src->tag());
    dst->SetLayer(src->layer());
    dst->SetActive(src->activeSelf());
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    ctx.map[src] = dst;
    ctx.map[st] = dt;
    for (auto& c : src->components()) {
        // The new object already has a transform, filled in above, so the original's is not added
        // again.
        if (c.get() == st || !c->IsAlive()) continue;
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->create) continue;  // unregistered types are not cloned
        Component* nc = dst->AddComponent(info->Make());
        nc->SetEnabled(c->enabled());
        ctx.map[c.get()] = nc;
    }
    jobs.push_back({src, dst});
    for (Transform* child : st->children())
        if (child->IsAlive()) CopyTree(w, scene, child->gameObject(), dt, ctx, jobs, false);
}

}  // namespace

SceneObject* World::Instantiate(SceneObject* original, Transform* parent) {
    return InstantiateWithPose(original, parent, nullptr, nullptr);
}

SceneObject* World::InstantiateWithPose(SceneObject* original, Transform* parent, const Vec3* position,
                                        const Quat* rotation) {
    if (!original || !original->IsAlive()) return nullptr;
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene_;
    if (!scene) scene = persistent_;
    BeginBuild();
    CloneContext ctx;
    std::vector<CloneJob> jobs;
    // Built without a parent and attached afterwards, so when parent lies inside original the walk
    // does not meet the new copy among the children.
    CopyTree(*this, *scene, original, nullptr, ctx, jobs, true);
    SceneObject* root = jobs.front().copy;
    if (parent) root->transform()->SetParent(parent, false);
    // Comes after SetParent so that the pose is applied with the parent in place. A null pointer
    // keeps the local value copied from the original.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    // Second pass: the copies now exist, so ctx can redirect references. If A refers to its child
    // B, the copy of A refers to the copy of B; a reference to something outside the tree keeps
    // its target, as Map returns unmapped pointers unchanged.
    for (const CloneJob& j : jobs) {
        for (auto& c : j.original->components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info) continue;
            auto it = ctx.map.find(c.get());
            // Components that CopyTree passed over, such as dead ones, have no copy to fill.
            if (it == ctx.map.end()) continue;
            Component* nc = static_cast<Component*>(it->second);
            for (const FieldInfo* f : info->AllFields())
                f->codec->Copy(f->address(nc), f->address(c.get()), ctx);
        }
    }
    EndBuild();
    return root;
}

SceneObject* World::Instantiate(SceneObject* original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    return InstantiateWithPose(original, parent, &position, &rotation);
}

}  // namespace platform
