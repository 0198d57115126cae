/*
 * Turns JSON files under one root folder into settings, values, scenes and template instances.
 * Scene and template loads parse into a plain definition first, then build objects between
 * BeginBuild and EndBuild, and discard what was built if any step fails. Parsed template documents
 * are cached by name, while scene files are read again on each load. Failures come back as a
 * Status or error text, or go to the log when an instantiating caller passes no error string.
 */
#include "platform/assets/asset_database.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/scene_builder.h"
#include "platform/assets/scene_parser.h"
#include "platform/core/log.h"

namespace platform {

namespace {

const char* kSceneNameRule = "scene names use letters, digits, '_', '-' and '/'";

}  // namespace

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

std::string AssetDatabase::DefaultRoot() {
    // This file sits at <source>/platform/assets/; the assets folder is <source>/assets.
    namespace fs = std::filesystem;
    // Passing an error code makes the directory test report failure by returning false instead of
    // throwing.
    std::error_code ec;
    const fs::path here(__FILE__);
    // A relative __FILE__ would resolve against the working directory, so only an absolute one is
    // used to find the source tree.
    if (here.is_absolute()) {
        const fs::path assets = here.parent_path().parent_path().parent_path() / "assets";
        if (fs::is_directory(assets, ec)) return assets.string();
    }
    return "assets";
}

void AssetDatabase::SetRoot(std::string root) {
    root_ = std::move(root);
    // Cache keys are template names without the root, so entries from the old folder would
    // otherwise be returned for the new one.
    ClearCache();
}

Status AssetDatabase::LoadSettings(ProjectSettings& out) const {
    return ProjectSettings::LoadFile(root_ + "/settings.json", AssetDisplayName("settings.json"), out);
}

std::shared_ptr<const Json> AssetDatabase::TemplateDocument(const std::string& name, std::string& error,
                                                            bool& missing) {
    // `missing` separates an absent file from one that exists but cannot be read or parsed;
    // `error` is set in both cases. Failures are not cached, so a later call tries the file again.
    missing = false;
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    const std::string path = root_ + "/templates/" + name + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        missing = true;
        error = AssetDisplayName("templates/" + name + ".json") + ": file not found";
        return nullptr;
    }
    auto doc = std::make_shared<Json>();
    if (auto e = ReadJsonFile(path, AssetDisplayName("templates/" + name + ".json"), *doc); !e.ok()) {
        error = e.message();
        return nullptr;
    }
    templates_[name] = doc;
    return doc;
}

Status AssetDatabase::LoadSceneInto(World& world, Scene& scene, const std::string& sceneName) {
    if (!IsSafeAssetName(sceneName))
        return Status::Error("scene name '" + sceneName + "' is not allowed (" + kSceneNameRule + ")");
    const std::string display = AssetDisplayName("scenes/" + sceneName + ".json");
    Json doc;
    if (auto e = ReadJsonFile(root_ + "/scenes/" + sceneName + ".json", display, doc); !e.ok()) return e;
    SceneDef def;
    {
        SceneParser parser(*this);
        // Parsing finishes before the world is touched, so a bad file leaves the scene as it was.
        if (auto e = parser.ParseScene(doc, display, def); !e.ok()) return e;
    }

    // The object count before building tells DiscardBuilt which objects were already there. With 3
    // objects present, `keep` is 3 and a failed load must not remove those.
    const size_t keep = scene.ObjectCount();
    world.BeginBuild();
    SceneBuilder builder(world, scene);
    std::vector<SceneObject*> roots;
    std::string error;
    for (const ObjectDef& r : def.roots) {
        SceneObject* o = builder.Create(r, nullptr, error);
        if (!o) break;
        roots.push_back(o);
    }
    // Resolve runs only once all roots have been created without an error. The code below has no
    // early return, so EndBuild always closes the BeginBuild above.
    Status built = error.empty() ? builder.Resolve(roots) : Status::Error(error);
    if (!built.ok()) world.DiscardBuilt(scene, keep);
    world.EndBuild();
    return built;
}

SceneObject* AssetDatabase::InstantiateTemplate(World& world, const std::string& name, Transform* parent,
                                                std::string* error) {
    // Null position and rotation leave the template's own placement in force.
    return Instantiate(world, name, nullptr, nullptr, parent, error);
}

SceneObject* AssetDatabase::InstantiateTemplate(World& world, const std::string& name, const Vec3& position,
                                                const Quat& rotation, Transform* parent, std::string* error) {
    return Instantiate(world, name, &position, &rotation, parent, error);
}

SceneObject* AssetDatabase::Instantiate(World& world, const std::string& name, const Vec3* position,
                                        const Quat* rotation, Transform* parent, std::string* error) {
    // Reports to exactly one place, the caller's string or the log, and returns null so that
    // callers can return its result directly.
    auto fail = [error](const std::string& e) -> SceneObject* {
        if (error)
            *error = e;
        else
            Log::Error(e);
        return nullptr;
    };
    if (error) error->clear();
    if (parent && !parent->IsAlive())
        return fail("cannot place template '" + name + "' under a destroyed parent");
    ObjectDef def;
    {
        SceneParser parser(*this);
        if (auto e = parser.ParseTemplate(name, def); !e.ok()) return fail(e.message());
    }
    // Only this local definition is renamed, so the suffix does not build up over repeated
    // instantiations.
    def.name += "(Clone)";

    // A child joins its parent's scene; without a parent it goes to the active scene, or the
    // persistent one when none is active.
    Scene* scene = parent ? parent->gameObject()->scene() : world.ActiveScene();
    if (!scene) scene = &world.PersistentScene();
    const size_t keep = scene->ObjectCount();
    world.BeginBuild();
    SceneBuilder builder(world, *scene);
    std::string e;
    SceneObject* root = builder.Create(def, parent, e);
    if (root) {
        // Placement is applied after Create has attached the parent and before Resolve runs.
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
        e = builder.Resolve({}).message();
    }
    if (!e.empty()) {
        world.DiscardBuilt(*scene, keep);
        root = nullptr;
    }
    world.EndBuild();
    // `e` is empty only on success, and a failure is reported after the build has been closed.
    return e.empty() ? root : fail(e);
}

Status AssetDatabase::LoadJson(const std::string& relativePath, Json& out) const {
    // The check comes before the path is joined to the root, so a rejected path never reaches the
    // file system.
    if (!IsSafeRelativePath(relativePath))
        return Status::Error("'" + relativePath +
                             "' is not a path inside assets/ (segments of letters, digits, '_', '-', '.')");
    return ReadJsonFile(root_ + "/" + relativePath, AssetDisplayName(relativePath), out);
}

Status AssetDatabase::LoadValue(const std::string& relativePath, const FieldCodec& codec, void* out) const {
    Json j;
    if (auto e = LoadJson(relativePath, j); !e.ok()) return e;
    LoadContext ctx;
    return ReadWithPlace(codec, j, out, ctx, "assets/" + relativePath + "#");
}

AssetDatabase& AssetDatabase::Current() {
    // A database registered with the current services wins; otherwise one fallback, made on first
    // need, is shared by later callers.
    if (AssetDatabase* db = FindService<AssetDatabase>()) return *db;
    static AssetDatabase fallback;
    return fallback;
}

void AssetDatabase::SetCurrent(AssetDatabase* db) { CurrentServices().Lend(db); }

AssetDatabase& Assets() { return AssetDatabase::Current(); }

SceneFactory MakeSceneFactory(AssetDatabase& db) {
    // The factory holds a reference, so `db` must outlive it. It returns the error text, empty
    // when the scene loaded.
    return
        [&db](World& world, Scene& scene) { return db.LoadSceneInto(world, scene, scene.name()).message(); };
}

}  // namespace platform
