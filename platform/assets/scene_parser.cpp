/*
 * Checks scene and template documents and expands them into ObjectDef trees, without creating
 * objects in the world. ParseEntry sends each array element to ParseRing or ParseObject; an object
 * that places a template goes through Expand, which runs ParseObject on the template's own
 * document. FileCtx carries the file name, placing chain and nesting depth along, so errors and
 * field values know where they were written. The parser also keeps a stack of templates being
 * expanded and a child nesting counter, both put back on the way out, also after an error. Tags,
 * layers and component types must be registered beforehand.
 */
#include "platform/assets/scene_parser.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"
#include "platform/assets/json_file.h"
#include "platform/core/layers.h"

namespace platform {

namespace {

bool OneOf(const std::string& k, std::initializer_list<const char*> keys) {
    for (const char* s : keys)
        if (k == s) return true;
    return false;
}

/// Objects merge key by key, so that an override can change one colour of a
/// material; anything else replaces.
void MergeInto(Json& base, const Json& patch) {
    // An array is not an object, so a patched array replaces the old one whole. {"a": 1, "c":
    // {"r": 0, "g": 0}} patched with {"c": {"g": 1}} becomes {"a": 1, "c": {"r": 0, "g": 1}}.
    if (!base.is_object() || !patch.is_object()) {
        base = patch;
        return;
    }
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (base.contains(it.key()))
            MergeInto(base[it.key()], it.value());
        else
            base[it.key()] = it.value();
    }
}

// Follows child names down from `root`: "Arm/Hand" is the Hand child of root's Arm child, and
// "./Arm" means the same as "Arm". The result points into the tree, so it goes stale if the vector
// holding it grows; it is null when a name has no match.
ObjectDef* FindDef(ObjectDef& root, const std::string& path) {
    std::string p = path;
    if (p == "." || p == "./") return &root;
    if (p.rfind("./", 0) == 0) p = p.substr(2);
    ObjectDef* cur = &root;
    size_t start = 0;
    while (cur) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        const std::string part = p.substr(start, slash - start);
        ObjectDef* next = nullptr;
        for (ObjectDef& c : cur->children)
            if (c.name == part) {
                // The first child with the name wins, so a later sibling of the same name cannot
                // be reached by path.
                next = &c;
                break;
            }
        cur = next;
        if (slash == p.size()) break;
        start = slash + 1;
    }
    return cur;
}

const char* kNameRule = "names use letters, digits, '_', '-' and '/' and stay inside assets/templates/";

}  // namespace

SceneParser::SceneParser(AssetDatabase& db) : db_(db) {}
SceneParser::~SceneParser() = default;

// Joins file, pointer, message and placing chain into one text. An index prefix moves into the
// pointer first: "/objects/0/position" with "[1]: expected a number" is reported at
// /objects/0/position/1. Each recursive call peels one index, so nested arrays work too.
Status SceneParser::Err(const FileCtx& f, const std::string& ptr, const std::string& msg) const {
    // A value reader names the element of an array that was wrong as "[i]: ".
    if (msg.size() > 4 && msg[0] == '[') {
        const size_t end = msg.find("]: ");
        // The first character after '[' that is not a digit must be the closing bracket; otherwise
        // the text stays in the message.
        if (end != std::string::npos && end > 1 && msg.find_first_not_of("0123456789", 1) == end)
            return Err(f, ptr + "/" + msg.substr(1, end - 1), msg.substr(end + 3));
    }
    return Status::Error(f.file + "#" + ptr + ": " + msg + f.chain);
}

Status SceneParser::ParseScene(const Json& doc, const std::string& file, SceneDef& out) {
    FileCtx f{file, "", 0};
    // Depth 0 and an empty chain mark the scene file itself, whose references start from the
    // scene's roots.
    if (!doc.is_object()) return Err(f, "", "expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            return Err(f, "/" + PointerToken(it.key()), "unknown key '" + it.key() + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return Err(f, "/objects", "expected an array of objects");
    const Json& objs = doc["objects"];
    // A ring entry can append several roots or none, so positions in out.roots need not match the
    // indexes in the file.
    for (size_t i = 0; i < objs.size(); ++i)
        if (auto e = ParseEntry(objs[i], "/objects/" + std::to_string(i), f, out.roots); !e.ok()) return e;
    return {};
}

Status SceneParser::ParseTemplate(const std::string& name, ObjectDef& out) {
    FileCtx f{"", "", 0};
    // Expand makes the same check, but its message would begin with the context's file name, which
    // is empty here.
    if (!IsSafeAssetName(name))
        return Status::Error("template name '" + name + "' is not allowed (" + kNameRule + ")");
    return Expand(name, "", f, out);
}

// Appends to `out` only once the element has passed its checks. An element with a "ring" key may
// add many objects, or none when all its slots are skipped.
Status SceneParser::ParseEntry(const Json& j, const std::string& ptr, const FileCtx& f,
                               std::vector<ObjectDef>& out) {
    if (!j.is_object()) return Err(f, ptr, "expected an object");
    if (j.contains("ring")) return ParseRing(j, ptr, f, out);
    ObjectDef o;
    if (auto e = ParseObject(j, ptr, f, o); !e.ok()) return e;
    out.push_back(std::move(o));
    return {};
}

// Fills one object from a plain or a placing element. Expand calls this directly for a template's
// root, which has not been through ParseEntry, so the object and ring checks are needed here as
// well.
Status SceneParser::ParseObject(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& out) {
    if (!j.is_object()) return Err(f, ptr, "expected an object");
    if (j.contains("ring"))
        return Err(f, ptr + "/ring", "a ring places several objects and cannot stand here");
    if (j.contains("template")) return ParsePlacement(j, ptr, f, out);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!OneOf(it.key(), {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                              "children"}))
            return Err(f, ptr + "/" + PointerToken(it.key()), "unknown key '" + it.key() + "'");
    // Only a plain object must give a name; a placed template brings the one from its root.
    if (!j.contains("name")) return Err(f, ptr, "missing \"name\"");
    if (auto e = ReadProps(j, ptr, f, out); !e.ok()) return e;
    if (j.contains("components")) {
        const Json& cs = j["components"];
        if (!cs.is_array()) return Err(f, ptr + "/components", "expected an array of components");
        for (size_t i = 0; i < cs.size(); ++i) {
            ComponentDef c;
            if (auto e = ReadComponent(cs[i], ptr + "/components/" + std::to_string(i), f, c); !e.ok())
                return e;
            out.components.push_back(std::move(c));
        }
    }
    return ReadChildren(j, ptr, f, out);
}

Status SceneParser::ParsePlacement(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& out) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!OneOf(it.key(), {"template", "name", "tag", "layer", "active", "position", "rotation", "scale",
                              "overrides", "children"}))
            return Err(f, ptr + "/" + PointerToken(it.key()),
                       it.key() == "components"
                           ? std::string("a placed template changes its components through \"overrides\"")
                           : "unknown key '" + it.key() + "'");
    if (!j["template"].is_string()) return Err(f, ptr + "/template", "expected a template name");
    // The order decides who wins. Expand fills `out` from the template, overrides then change
    // component fields, and the placement's own properties replace the template's. Children come
    // last, so override paths reach only the template's objects, not those this placement adds.
    if (auto e = Expand(j["template"].get<std::string>(), ptr + "/template", f, out); !e.ok()) return e;
    if (j.contains("overrides"))
        if (auto e = ApplyOverrides(j["overrides"], ptr + "/overrides", f, out); !e.ok()) return e;
    if (auto e = ReadProps(j, ptr, f, out); !e.ok()) return e;
    return ReadChildren(j, ptr, f, out);
}

// Places copies of one template at even steps around a circle about the Y axis, each turned by its
// slot's angle. Everything is checked before the first copy is appended, so an error leaves `out`
// as it was.
Status SceneParser::ParseRing(const Json& j, const std::string& ptr, const FileCtx& f,
                              std::vector<ObjectDef>& out) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!OneOf(it.key(), {"ring", "overrides"}))
            return Err(f, ptr + "/" + PointerToken(it.key()), "unknown key '" + it.key() + "'");
    const Json& r = j["ring"];
    const std::string rp = ptr + "/ring";
    if (!r.is_object()) return Err(f, rp, "expected an object");
    for (auto it = r.begin(); it != r.end(); ++it)
        if (!OneOf(it.key(), {"template", "count", "radius", "startAngle", "skip", "y", "namePrefix"}))
            return Err(f, rp + "/" + PointerToken(it.key()), "unknown key '" + it.key() + "'");
    if (!r.contains("template") || !r["template"].is_string())
        return Err(f, rp + "/template", "expected a template name");
    // The range is tested as long long before the value is narrowed to int. The upper bound also
    // limits the size of `skipped` and the number of copies.
    if (!r.contains("count") || !r["count"].is_number_integer() || r["count"].get<long long>() < 1 ||
        r["count"].get<long long>() > 100000)
        return Err(f, rp + "/count", "expected a whole number of slots, at least 1");
    const int count = r["count"].get<int>();
    float radius = 0, startAngle = 0, y = 0;
    const std::pair<const char*, float*> numbers[] = {
        {"radius", &radius}, {"startAngle", &startAngle}, {"y", &y}};
    // Absent numbers stay 0. Without a radius all copies stand at the same point and differ only
    // in name and yaw.
    for (auto& [key, dst] : numbers)
        if (r.contains(key))
            if (auto e = ReadScalar(r[key], *dst); !e.ok()) return Err(f, rp + "/" + key, e.message());
    std::vector<bool> skipped(static_cast<size_t>(count), false);
    if (r.contains("skip")) {
        if (!r["skip"].is_array()) return Err(f, rp + "/skip", "expected an array of slot numbers");
        for (size_t i = 0; i < r["skip"].size(); ++i) {
            const Json& s = r["skip"][i];
            if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() >= count)
                return Err(f, rp + "/skip/" + std::to_string(i),
                           "expected a slot number from 0 to " + std::to_string(count - 1));
            // The range check above keeps the index inside the vector; listing a slot twice
            // changes nothing further.
            skipped[s.get<size_t>()] = true;
        }
    }

    // The template is expanded and overridden once and then copied, so a mistake in it is reported
    // once for the ring and not per slot.
    ObjectDef proto;
    if (auto e = Expand(r["template"].get<std::string>(), rp + "/template", f, proto); !e.ok()) return e;
    if (j.contains("overrides"))
        if (auto e = ApplyOverrides(j["overrides"], ptr + "/overrides", f, proto); !e.ok()) return e;
    std::string prefix = proto.name;
    if (r.contains("namePrefix")) {
        if (!r["namePrefix"].is_string()) return Err(f, rp + "/namePrefix", "expected a string");
        prefix = r["namePrefix"].get<std::string>();
    }
    for (int i = 0; i < count; ++i) {
        // Skipped slots still count. With count 4, startAngle 0 and skip [1], the copies are
        // numbered 0, 2 and 3 and stand at 0, 180 and 270 degrees.
        if (skipped[static_cast<size_t>(i)]) continue;
        const float angle = startAngle + static_cast<float>(i) * 360.f / static_cast<float>(count);
        const Quat yaw = math::AngleAxis(angle, Vec3(0, 1, 0));
        ObjectDef copy = proto;
        copy.name = prefix + std::to_string(i);
        // The slot's yaw goes on top of the template's own rotation, while the template's own
        // position is replaced. With count 4, radius 5, startAngle 0 and y 1, slot 2 has the angle
        // 2 * 360 / 4 = 180 and stands at (0, 1, -5).
        copy.rotation = yaw * proto.rotation;
        copy.position = yaw * Vec3(0, 0, radius) + Vec3(0, y, 0);
        out.push_back(std::move(copy));
    }
    return {};
}

// Fills `out` with the named template's root, one nesting level deeper than `f`. `ptr` is the
// place of the template name in the placing file; it appears in errors here and in the chain of
// everything parsed below.
Status SceneParser::Expand(const std::string& name, const std::string& ptr, const FileCtx& f,
                           ObjectDef& out) {
    // Run-time instantiation has no placing file: then `f.file` is empty.
    const bool placed = !f.file.empty();
    if (!IsSafeAssetName(name))
        return Err(f, ptr, "template name '" + name + "' is not allowed (" + kNameRule + ")");
    const std::string display = AssetDisplayName("templates/" + name + ".json");
    // Without this check a template that places itself would recurse without end. If A places B
    // and B places A, the message shows the loop "A -> B -> A".
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        std::string loop;
        for (auto& n : expanding_) loop += n + " -> ";
        return Err(f, ptr, "template '" + name + "' places itself (" + loop + name + ")");
    }
    std::string error;
    bool missing = false;
    // The shared pointer keeps the document alive for the whole expansion, whatever happens to the
    // cache entry.
    std::shared_ptr<const Json> doc = db_.TemplateDocument(name, error, missing);
    if (!doc) {
        // A missing file is blamed on the place that names it. Other failures keep the error they
        // came with and get the placing as a suffix.
        if (missing)
            return placed ? Err(f, ptr, "missing template '" + name + "' (" + display + " not found)")
                          : Status::Error("missing template '" + name + "' (" + display + " not found)");
        return Status::Error(placed ? error + " (in template '" + name + "' placed at " + f.file + "#" + ptr +
                                          f.chain + ")"
                                    : error);
    }
    FileCtx tf;
    tf.file = display;
    tf.depth = f.depth + 1;
    // The chain grows outward: for B placed in A placed in a scene, it names B's place in A first
    // and A's place in the scene after it.
    if (placed) tf.chain = " (in template '" + name + "' placed at " + f.file + "#" + ptr + f.chain + ")";
    // The name is on the stack only while its document is parsed, and it is popped before the
    // result is looked at. The same template can therefore be placed again beside this one.
    expanding_.push_back(name);
    Status e = ParseObject(*doc, "", tf, out);
    expanding_.pop_back();
    if (!e.ok()) return e;
    // A template whose root places another template shares that root: the
    // root then starts both files' relative paths.
    out.instanceDepth = tf.depth;
    // When a scene places A and A's root places B, the call for B sets depth 2 and one level, then
    // the call for A sets depth 1 and two levels. SceneBuilder reads this as depths 1 and 2 both
    // starting at this object.
    out.instanceLevels = out.instanceLevels + 1;
    return {};
}

// Writes only the keys that are present, so a plain object keeps the ObjectDef defaults and a
// placement keeps what the template set.
Status SceneParser::ReadProps(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& o) {
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Err(f, ptr + "/name", "expected a string");
        o.name = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return Err(f, ptr + "/tag", "expected a tag name");
        const std::string t = j["tag"].get<std::string>();
        if (!Layers::IsKnownTag(t))
            return Err(f, ptr + "/tag", "unknown tag '" + t + "' (tags come from settings.json)");
        o.tag = t;
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        if (l.is_string()) {
            // The name becomes an index now, so the names in Layers must already be set when a
            // file is parsed.
            const int idx = Layers::NameToLayer(l.get<std::string>());
            if (idx < 0)
                return Err(f, ptr + "/layer",
                           "unknown layer '" + l.get<std::string>() + "' (layers come from settings.json)");
            o.layer = idx;
        } else if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32) {
            // A number is taken without asking whether that layer has a name.
            o.layer = l.get<int>();
        } else {
            return Err(f, ptr + "/layer", "expected a layer name or a number from 0 to 31");
        }
    }
    if (j.contains("active"))
        if (auto e = ReadScalar(j["active"], o.active); !e.ok()) return Err(f, ptr + "/active", e.message());
    if (j.contains("position"))
        if (auto e = ReadScalar(j["position"], o.position); !e.ok())
            return Err(f, ptr + "/position", e.message());
    if (j.contains("rotation"))
        if (auto e = ReadScalar(j["rotation"], o.rotation); !e.ok())
            return Err(f, ptr + "/rotation", e.message());
    if (j.contains("scale"))
        if (auto e = ReadScalar(j["scale"], o.scale); !e.ok()) return Err(f, ptr + "/scale", e.message());
    return {};
}

// Appends to the children already in `o`, so a placement adds to the template's children and does
// not replace them.
Status SceneParser::ReadChildren(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& o) {
    if (!j.contains("children")) return {};
    const Json& cs = j["children"];
    if (!cs.is_array()) return Err(f, ptr + "/children", "expected an array of objects");
    // One file cannot nest deeper than the JSON reader allows, but templates
    // placed inside templates can: the object tree has its own limit.
    if (childDepth_ >= kMaxObjectNesting)
        return Err(f, ptr + "/children",
                   "objects nested deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    // The counter belongs to the parser and not to a file, so it goes on counting when a child
    // places a template with children of its own. It has to come down again on every path, which
    // is why the loop below stops on an error instead of returning.
    ++childDepth_;
    Status result;
    for (size_t i = 0; i < cs.size() && result.ok(); ++i)
        result = ParseEntry(cs[i], ptr + "/children/" + std::to_string(i), f, o.children);
    --childDepth_;
    return result;
}

// Finds the type before the fields, because SetFields looks up field names and codecs on it.
Status SceneParser::ReadComponent(const Json& j, const std::string& ptr, const FileCtx& f, ComponentDef& c) {
    if (!j.is_object()) return Err(f, ptr, "expected a component object");
    if (!j.contains("type") || !j["type"].is_string())
        return Err(f, ptr + "/type", "expected a component type name");
    const std::string type = j["type"].get<std::string>();
    c.type = TypeRegistry::Get().Find(type);
    if (!c.type) return Err(f, ptr + "/type", "unknown component '" + type + "'");
    // Scratch and SceneBuilder both make instances of the type, so one without a create function
    // is refused before either is reached.
    if (!c.type->create)
        return Err(f, ptr + "/type", "component '" + type + "' cannot be created from a file");
    return SetFields(j, ptr, f, c, true);
}

// Keeps one throw-away component per type, made on first use and owned by scratch_; the caller
// only borrows it. Values from earlier checks remain in it, so only the outcome of a read means
// anything, not the contents.
Component* SceneParser::Scratch(const TypeInfo* t) {
    auto& slot = scratch_[t];
    if (!slot) slot = t->Make();
    return slot.get();
}

// Serves both component definitions and overrides. Values are stored as JSON after the check,
// because SceneBuilder reads them again into the real component. With skipType the "type" key is
// passed over; in an override it is looked up as a field name like any other.
Status SceneParser::SetFields(const Json& j, const std::string& ptr, const FileCtx& f, ComponentDef& c,
                              bool skipType) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string fp = ptr + "/" + PointerToken(key);
        if (skipType && key == "type") continue;
        if (key == "enabled") {
            if (auto e = ReadScalar(it.value(), c.enabled); !e.ok()) return Err(f, fp, e.message());
            continue;
        }
        const FieldInfo* fi = c.type->FindField(key);
        if (!fi) return Err(f, fp, "unknown field '" + key + "' on " + c.type->name);
        // Check the value now by reading it into a throw-away instance.
        LoadContext scratchCtx;
        // References found by this read go into a context that is dropped, since no target exists
        // yet. SceneBuilder's later read collects the ones that get resolved.
        if (auto e = ReadWithPlace(*fi->codec, it.value(), fi->address(Scratch(c.type)), scratchCtx,
                                   f.file + "#" + fp);
            !e.ok())
            return e.WithSuffix(f.chain);
        // Fields are matched by their FieldInfo, so an override changes the stored entry and does
        // not add a second one for the same field.
        auto existing =
            std::find_if(c.fields.begin(), c.fields.end(), [fi](const FieldDef& d) { return d.field == fi; });
        if (existing != c.fields.end()) {
            MergeInto(existing->value, it.value());
            // Place, chain and depth now come from the overriding file, so errors name that file
            // and references start from its instance root.
            existing->where = f.file + "#" + fp;
            existing->chain = f.chain;
            existing->depth = f.depth;
        } else {
            c.fields.push_back({fi, it.value(), f.file + "#" + fp, f.chain, f.depth});
        }
    }
    return {};
}

// Changes fields of components already in the expanded tree; it adds no objects and no components.
Status SceneParser::ApplyOverrides(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& root) {
    if (!j.is_object()) return Err(f, ptr, "expected an object of \"<path>:<ComponentType>\" keys");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string kp = ptr + "/" + PointerToken(key);
        // Splitting at the last colon makes "Arm/Hand:Light" mean Light on Arm/Hand, and lets an
        // object name contain ':' itself. An empty path is refused, so the root is written as
        // ".:Light".
        const size_t colon = key.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == key.size())
            return Err(f, kp, "expected a key \"<path inside the template>:<ComponentType>\"");
        const std::string path = key.substr(0, colon);
        const std::string type = key.substr(colon + 1);
        ObjectDef* target = FindDef(root, path);
        if (!target) return Err(f, kp, "no object '" + path + "' inside the template");
        // Asked apart from the search below, so that a misspelled type gets a different message
        // from a component the object lacks.
        if (!TypeRegistry::Get().Find(type)) return Err(f, kp, "unknown component '" + type + "'");
        // IsA is asked of the component's own type, so the key may also name a base type. The
        // first match takes the values; a further component of that type on the same object stays
        // as it was.
        auto c = std::find_if(target->components.begin(), target->components.end(),
                              [&](const ComponentDef& d) { return d.type->IsA(type); });
        if (c == target->components.end())
            return Err(f, kp, "object '" + path + "' of the template has no component " + type);
        if (!it.value().is_object()) return Err(f, kp, "expected an object of field values");
        if (auto e = SetFields(it.value(), kp, f, *c, false); !e.ok()) return e;
    }
    return {};
}

}  // namespace platform
