#pragma once
// First step of loading: reads a scene or template document into definitions,
// expanding templates, rings and overrides, and checks everything that can be
// checked before objects exist (keys, component types, field names and value
// types, tags, layers, template names). References are checked later, once
// the objects exist (SceneBuilder).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/scene_definition.h"

namespace platform {

class AssetDatabase;

class SceneParser {
  public:
    /// Deepest object tree a scene or template may build, templates included.
    static constexpr int kMaxObjectNesting = 256;

    explicit SceneParser(AssetDatabase& db);
    ~SceneParser();

    /// `file` is the display name used in errors ("assets/scenes/Level1.json").
    Status ParseScene(const Json& doc, const std::string& file, SceneDef& out);
    /// The template `name` on its own, as built at run time (its root is an
    /// instance root at depth 1).
    Status ParseTemplate(const std::string& name, ObjectDef& out);

  private:
    /// The file being read: its display name, the placement chain for
    /// messages, and its template nesting depth.
    struct FileCtx {
        std::string file;
        std::string chain;
        int depth = 0;
    };

    Status Err(const FileCtx& f, const std::string& ptr, const std::string& msg) const;
    Status ParseEntry(const Json& j, const std::string& ptr, const FileCtx& f, std::vector<ObjectDef>& out);
    Status ParseObject(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& out);
    Status ParsePlacement(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& out);
    Status ParseRing(const Json& j, const std::string& ptr, const FileCtx& f, std::vector<ObjectDef>& out);
    Status Expand(const std::string& name, const std::string& ptr, const FileCtx& f, ObjectDef& out);
    Status ReadProps(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& o);
    Status ReadChildren(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& o);
    Status ReadComponent(const Json& j, const std::string& ptr, const FileCtx& f, ComponentDef& c);
    Status SetFields(const Json& j, const std::string& ptr, const FileCtx& f, ComponentDef& c, bool skipType);
    Status ApplyOverrides(const Json& j, const std::string& ptr, const FileCtx& f, ObjectDef& root);
    Component* Scratch(const TypeInfo* t);

    AssetDatabase& db_;
    std::vector<std::string> expanding_;  // templates being expanded, outermost first
    int childDepth_ = 0;                  // object levels open below the outermost
    // One throw-away instance per type: values are read into it to check them.
    std::map<const TypeInfo*, std::unique_ptr<Component>> scratch_;
};

}  // namespace platform
