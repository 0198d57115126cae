#pragma once
// Plays a data-authored controller (assets/animators/*.json): states of
// keyframed local scale/position/rotation of the animated object, parameters
// (float, bool, trigger) set by name or hashed id, transitions, layer weights
// and animation events that call registered methods on the object's components.
// The controller format is described in docs/animator_format.md.
//
// The controller is loaded on first use (Awake, or the first parameter call),
// so parameters set on an animator whose object is still inactive are kept.
// Names the controller lacks give one warning per name; a controller that
// failed to load (already reported as an error) makes every call a quiet no-op.
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace platform {

struct AnimatorRuntime;  // private playback state

class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    /// Controller asset name, e.g. "jelly" for assets/animators/jelly.json.
    std::string controller;
    float speed = 1.f;

    static int StringToHash(const std::string& name);

    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    void SetBool(const std::string& name, bool v);
    void SetBool(int id, bool v);
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;
    void SetFloat(const std::string& name, float v);
    void SetFloat(int id, float v);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    /// Plays a state from `normalizedTime` (0 = its start) on a layer.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.f);
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.f);
    void SetLayerWeight(int layer, float w);
    float GetLayerWeight(int layer) const;
    /// Name of the state playing on a layer ("" when none).
    std::string CurrentStateName(int layer = 0) const;
    float CurrentStateNormalizedTime(int layer = 0) const;
    bool HasParameter(const std::string& name) const;
    /// True while a layer blends from its previous pose into a new state.
    bool IsInTransition(int layer = 0) const;
    /// Number of layers of the controller (0 when it did not load).
    int layerCount() const;
    /// Whether the controller loaded.
    bool isReady() const;

    void Awake() override;
    void Update() override;

    /// Advances playback by `dt` seconds (before `speed`) and writes the pose;
    /// Update calls it with the frame's scaled delta time.
    void Advance(float dt);

    AnimatorRuntime* runtime() const { return rt_.get(); }

  private:
    std::unique_ptr<AnimatorRuntime> rt_;
};

}  // namespace platform
