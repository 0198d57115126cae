#pragma once
// Manager of the chapter-database level flow (multiscene variant).
// Only its announcements exist so far; the flow comes with its own work.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MultisceneLevelManagement {

class GameManager : public platform::Component {
  public:
    static inline platform::Event<> OnInitialization{
        "MultisceneLevelManagement.GameManager.OnInitialization"};
    static inline platform::Event<std::string, int> OnLoadingScene{
        "MultisceneLevelManagement.GameManager.OnLoadingScene"};
    static inline platform::Event<std::string, int> OnLoadingFirstScene{
        "MultisceneLevelManagement.GameManager.OnLoadingFirstScene"};
    static inline platform::Event<std::string, int> OnSceneReset{
        "MultisceneLevelManagement.GameManager.OnSceneReset"};
};

}  // namespace Gloopa::MultisceneLevelManagement
