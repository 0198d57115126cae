#pragma once
// Ready-made clones of template objects, handed out by name and taken back,
// so that objects need not be cloned and destroyed during play.
//
// On creation the pool registers itself (a second live pool destroys its own
// scene object instead) and makes `qty` inactive clones of each definition,
// named by its `id`, under its own transform. GetObject hands out the idle
// object returned earliest, or clones a new one when none is idle (the pool
// grows without limit). Every object handed out carries a
// PoolObjectDeactivationCaller, so deactivating it gives it back; 0.1 s later
// it is a child of the pool again. The pool belongs to its scene.
//
// A template is a scene object (`go`) or, when that is not set, the name of a
// template of the asset database (`templateName`).
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"

namespace MorvoResources::MorvoUtils {

class ObjectPool : public platform::Component {
  public:
    struct ObjectDefinition {
        /// Key of the list, and the name every clone of this template gets.
        std::string id;
        /// The template object to clone.
        platform::Ref<platform::SceneObject> go;
        /// Used instead of `go` when that is not set: a template of the asset database.
        std::string templateName;
        /// Clones made at set-up.
        int qty = 0;
    };

    /// Seconds between taking an object back and making it a child of the pool.
    static constexpr float kReparentDelay = 0.1f;

    /// The registered pool; the static operations work on it.
    static inline platform::Ref<ObjectPool> instance;

    /// What to pool (authored). The `id`s are distinct.
    std::vector<ObjectDefinition> objects;
    /// Idle objects under each name; the first is handed out next.
    std::map<std::string, std::deque<platform::Ref<platform::SceneObject>>> pool;
    /// Each definition under its `id`.
    std::map<std::string, ObjectDefinition> templates;

    /// An active object named `name` at the given world pose, or null (with
    /// the error "There is not an Object of name <name> in pool." when the
    /// pool has no list under that name).
    static platform::SceneObject* GetObject(const std::string& name, platform::Vec3 position,
                                            platform::Quat rotation = platform::Quat(1, 0, 0, 0));
    /// Same, leaving the object's active state at `activate`.
    static platform::SceneObject* GetObject(const std::string& name, platform::Vec3 position,
                                            platform::Quat rotation, bool activate);
    /// Deactivates `go` and, when a live and active pool is registered, puts it
    /// at the end of the list under its name (made if missing).
    static void PoolObject(platform::SceneObject* go);

    void Awake() override;

  private:
    platform::SceneObject* Clone(const ObjectDefinition& def, const platform::Vec3& position,
                                 const platform::Quat& rotation, platform::Transform* parent);
    platform::Routine SetParentAfterMiliseconds(platform::Ref<platform::SceneObject> go);
};

}  // namespace MorvoResources::MorvoUtils

GLOOPA_RECORD_DECL(MorvoResources::MorvoUtils::ObjectPool::ObjectDefinition)
