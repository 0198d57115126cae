#pragma once
// Manager of the chapter-database level flow (monoscene variant).
// Only its announcements exist so far; the flow comes with its own work.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MonosceneLevelManagement {

class GameManager : public platform::Component {
  public:
    static inline platform::Event<> OnInitialization{"MonosceneLevelManagement.GameManager.OnInitialization"};
    static inline platform::Event<std::string, int> OnLoadingScene{
        "MonosceneLevelManagement.GameManager.OnLoadingScene"};
    static inline platform::Event<std::string, int> OnLoadingFirstScene{
        "MonosceneLevelManagement.GameManager.OnLoadingFirstScene"};
    static inline platform::Event<std::string, int> OnSceneReset{
        "MonosceneLevelManagement.GameManager.OnSceneReset"};
};

}  // namespace Gloopa::MonosceneLevelManagement
