#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreContext.h"
#include "game/tutorial/ATutorial.h"
#include "platform/core/AliveToken.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

namespace zindo {

class AObstacle;
class Player;

// The tutorials of one run: registers the level's tutorial names, listens to the hero's stick and unstick
// actions exactly while some registration needs them, shows the first waiting tutorial of an obstacle the
// hero lands on and removes a shown one when he leaves it. Dispatches "tutorialAdded" (data:
// std::shared_ptr<ATutorial>) for every tutorial shown.
class TutorialManager : public fw::EventDispatcher {
public:
    static constexpr fw::EventType<std::shared_ptr<ATutorial>> TUTORIAL_ADDED{"tutorialAdded"};
    static inline const fw::Point TUTORIAL_TWEEN_MARGIN{0, 30};

    explicit TutorialManager(CoreContext& context);
    ~TutorialManager() override;

    void setTranslator(ATutorial::Translator translator) { translator_ = std::move(translator); }
    // The hero, the scene's tutorial layer and its list of pictures that scroll with the view.
    void init(std::shared_ptr<Player> hero, std::shared_ptr<fw::Sprite> tutorialContainer,
              std::vector<std::shared_ptr<fw::DisplayObject>>* animationList);
    // Registers the kind of that name; raises "Unknow tutorial : " + name for a name outside the registry.
    void addTutorial(const std::string& name);
    // The kind registered under a name (nullptr for an unknown name).
    static std::shared_ptr<ATutorial> create(const std::string& name, CoreContext& context,
                                             ATutorial::Translator translator);

    // Whether a name is in the registry.
    static bool isKnown(const std::string& name);

    const std::vector<std::shared_ptr<ATutorial>>& tutorials() const { return tutorialList_; }
    const std::vector<std::shared_ptr<ATutorial>>& displayed() const { return displayedTutorial_; }

    void destroy();

private:
    void registerAction(std::vector<std::string>& list, const std::string& action);
    void unregisterAction(std::vector<std::string>& list, const std::string& action);
    void updateSwitches();
    void onTrigger(const std::string& action, const AObstacle& obstacle);
    void onFinish(const std::string& action, const AObstacle& obstacle);
    void display(const std::shared_ptr<ATutorial>& tutorial, const AObstacle& obstacle);
    void remove(const std::shared_ptr<ATutorial>& tutorial);

    CoreContext& context_;
    ATutorial::Translator translator_;
    bool inited_ = false;
    std::vector<std::shared_ptr<ATutorial>> tutorialList_;
    std::vector<std::shared_ptr<ATutorial>> displayedTutorial_;
    std::vector<std::string> triggerActionList_;
    std::vector<std::string> finishActionList_;
    std::shared_ptr<Player> hero_;
    std::shared_ptr<fw::Sprite> tutorialContainer_;
    std::vector<std::shared_ptr<fw::DisplayObject>>* animationList_ = nullptr;
    fw::AliveToken alive_;
};

}  // namespace zindo
