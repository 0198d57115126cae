#pragma once
// Base of a scene component of which one instance serves the whole run:
//   class Sounds : public MorvoResources::MorvoUtils::Singleton<Sounds> { ... };
//   Sounds::Instance()->Play(...);
// The first request takes an active Sounds from the loaded scenes or, when
// there is none, makes one on a new object named "<full type name>
// (Singleton)" and keeps that object alive across scene loads (a Sounds placed
// in a scene is not kept alive by this base). Once the application quits
// (platform::Application::NotifyQuitting, or OnApplicationQuit) or
// any Sounds is destroyed, Instance() answers null for the rest of the run,
// so nothing is re-created while the game tears down. A deriving class that
// overrides OnDestroy must call Singleton<T>::OnDestroy().
#include <mutex>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"

namespace MorvoResources::MorvoUtils {

template <class T>
class Singleton : public platform::Component {
  public:
    /// Set when the application quits or any T is destroyed; never cleared.
    static inline bool shuttingDown = false;
    /// Guards the look-up and creation. Recursive, so that a T whose Awake
    /// asks for Instance() gets itself instead of a deadlock.
    static inline std::recursive_mutex m_Lock;
    /// The instance handed out; empty until first found or made.
    static inline platform::Ref<T> instance;

    /// The one T, or null once the run is shutting down (or outside a world).
    static T* Instance() {
        if (platform::Application::IsQuitting()) shuttingDown = true;
        if (shuttingDown) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!instance) {
            platform::World* world = platform::World::Current();
            if (!world) return nullptr;
            instance.Reset(world->FindObjectOfType<T>());
            if (!instance) {
                platform::SceneObject* object =
                    world->CreateObject(platform::ReadableTypeName(typeid(T)) + " (Singleton)");
                T* made = object->template AddComponent<T>();
                if (!instance) instance.Reset(made);
                world->DontDestroyOnLoad(object);
            }
        }
        return instance.Get();
    }

    /// The application is quitting: no instance is handed out any more.
    static void OnApplicationQuit() { shuttingDown = true; }

    void OnDestroy() override { shuttingDown = true; }
};

}  // namespace MorvoResources::MorvoUtils
