#pragma once
// The assets folder: settings, scenes, templates and data assets, all JSON
// (format: docs/scene_format.md).
//
// Loading a scene or template happens in three steps: the file is read and
// checked whole into definitions (templates expanded, component types, fields
// and value types checked), then the objects are created inside an open build
// of the world (so no Awake runs before everything is wired), then references
// are resolved. Any error returns one message naming the file and the place in
// it ("assets/scenes/Level1.json#/objects/3/components/1/jumpHeight: expected a
// number") and leaves nothing behind.
//
// Game code reaches the project's database through Assets().
#include <map>
#include <memory>
#include <string>

#include "platform/assets/json_file.h"
#include "platform/assets/project_settings.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

class AssetDatabase {
  public:
    /// `root` is the assets folder (settings.json, scenes/, templates/, data/).
    explicit AssetDatabase(std::string root = DefaultRoot());

    /// The assets folder of the source tree this was built from, or "assets"
    /// (relative to the working directory) when that folder does not exist.
    static std::string DefaultRoot();

    const std::string& root() const { return root_; }
    /// Changes the folder and forgets cached templates.
    void SetRoot(std::string root);

    /// Reads <root>/settings.json.
    Status LoadSettings(ProjectSettings& out) const;

    /// Builds <root>/scenes/<sceneName>.json into `scene`; on error nothing of
    /// the file is left in the world.
    Status LoadSceneInto(World& world, Scene& scene, const std::string& sceneName);

    /// Builds the template <root>/templates/<name>.json into the world, under
    /// `parent` (in its scene) or as a root of the active scene. The root is
    /// named "<template root name>(Clone)", like World::Instantiate. Awake and
    /// OnEnable run once everything is wired. On error returns null and writes
    /// the message to `error`, or to the log when `error` is null.
    SceneObject* InstantiateTemplate(World& world, const std::string& name, Transform* parent = nullptr,
                                     std::string* error = nullptr);
    /// Same, placing the root at a world position and rotation before it wakes.
    SceneObject* InstantiateTemplate(World& world, const std::string& name, const Vec3& position,
                                     const Quat& rotation, Transform* parent = nullptr,
                                     std::string* error = nullptr);

    /// Reads <root>/<relativePath> ("data/chapters.json"). The path may not
    /// leave the folder: segments of letters, digits, '_', '-' and '.'.
    Status LoadJson(const std::string& relativePath, Json& out) const;

    /// Reads a data asset into a record type (declared with GLOOPA_RECORD_DECL).
    /// Fields the file leaves out keep their values in `out`.
    template <class T>
    Status LoadRecord(const std::string& relativePath, T& out) const {
        static_assert(IsRecord<T>::value, "LoadRecord needs a type declared with GLOOPA_RECORD_DECL");
        return LoadValue(relativePath, *CodecFor<T>(), &out);
    }
    /// Reads a data asset into a value of the codec's type.
    Status LoadValue(const std::string& relativePath, const FieldCodec& codec, void* out) const;

    /// Forgets parsed templates (they are read again on next use).
    void ClearCache() { templates_.clear(); }

    /// The database game code uses: the current world's (installed by the
    /// start-up helper), else a default one on the default root.
    static AssetDatabase& Current();
    /// Lends `db` to the current world (to the process while no world exists);
    /// null takes it back. The caller keeps ownership.
    static void SetCurrent(AssetDatabase* db);

  private:
    friend class SceneParser;
    /// The parsed template file, cached; null with `error` set (and `missing`
    /// when the file does not exist).
    std::shared_ptr<const Json> TemplateDocument(const std::string& name, std::string& error, bool& missing);
    SceneObject* Instantiate(World& world, const std::string& name, const Vec3* position,
                             const Quat* rotation, Transform* parent, std::string* error);

    std::string root_;
    std::map<std::string, std::shared_ptr<const Json>> templates_;
};

/// Shorthand for AssetDatabase::Current().
AssetDatabase& Assets();

/// A scene factory for World::SetSceneFactory that loads scenes from `db`
/// (which must outlive the world's use of it).
SceneFactory MakeSceneFactory(AssetDatabase& db);

/// Display name of a file under the assets folder, as used in messages.
inline std::string AssetDisplayName(const std::string& relativePath) { return "assets/" + relativePath; }

}  // namespace platform
