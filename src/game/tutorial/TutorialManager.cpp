/*
 * Drives the tutorials of a run from the hero's stick and unstick events. init() must come before
 * addTutorial(), which queues a tutorial and registers its trigger action. A matching event then
 * leads through onTrigger() to display(), which swaps the trigger registration for a finish one,
 * and onFinish() leads to remove(), which fades the picture and forgets the tutorial. The two
 * action lists decide which hero events are listened to, and updateSwitches() brings the hero in
 * line after each change to them. destroy() ends all of it at once, without fades.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/Camera.h"
#include "game/core/physics/Player.h"
#include "game/events/PlayerEvent.h"
#include "game/obstacle/AObstacle.h"
#include "game/tutorial/tutorials/CheckPointTutorial.h"
#include "game/tutorial/tutorials/CheckPointTutorial2.h"
#include "game/tutorial/tutorials/CoinTutorial.h"
#include "game/tutorial/tutorials/DistanceTutorial.h"
#include "game/tutorial/tutorials/JumpTutorial.h"
#include "game/tutorial/tutorials/MilestoneTutorial.h"
#include "game/tutorial/tutorials/PrincessTutorial.h"
#include "game/tutorial/tutorials/SpikeTutorial.h"
#include "game/tutorial/tutorials/oriented/BottomJumpTutorial.h"
#include "game/tutorial/tutorials/oriented/BottomRightJumpTutorial.h"
#include "game/tutorial/tutorials/oriented/JumpWheelTutorial.h"
#include "game/tutorial/tutorials/oriented/TopJumpTutorial.h"
#include "game/tutorial/tutorials/oriented/TopLeftJumpTutorial.h"
#include "game/tutorial/tutorials/oriented/TopRightJumpTutorial.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"

namespace zindo {

namespace {
// Returns a reference to one lasting string, because updateSwitches() takes its address and
// compares actions against it.
const std::string& stickAction() {
    static const std::string name = ATutorial::ACTION_STICK;
    return name;
}
const std::string& unstickAction() {
    static const std::string name = ATutorial::ACTION_UNSTICK;
    return name;
}
}  // namespace

TutorialManager::TutorialManager(CoreContext& context) : context_(context) {}

TutorialManager::~TutorialManager() {
    // A fade begun by remove() can still be on the game clock when the manager goes. Revoking the
    // token first tells its callback not to touch members of this object.
    alive_.revoke();
    destroy();
}

// Walks the kinds by comparing the text of the name. A new kind needs a branch here and an entry
// in isKnown(); with the entry alone, the name would count as known while addTutorial() still
// throws.
std::shared_ptr<ATutorial> TutorialManager::create(const std::string& name, CoreContext& context,
                                                   ATutorial::Translator translator) {
    if (name == MilestoneTutorial::NAME) {
        return std::make_shared<MilestoneTutorial>(context, translator);
    }
    if (name == DistanceTutorial::NAME) {
        return std::make_shared<DistanceTutorial>(context, translator);
    }
    if (name == CheckPointTutorial::NAME) {
        return std::make_shared<CheckPointTutorial>(context, translator);
    }
    if (name == CheckPointTutorial2::NAME) {
        return std::make_shared<CheckPointTutorial2>(context, translator);
    }
    if (name == JumpTutorial::NAME) {
        return std::make_shared<JumpTutorial>(context, translator);
    }
    if (name == CoinTutorial::NAME) {
        return std::make_shared<CoinTutorial>(context, translator);
    }
    if (name == PrincessTutorial::NAME) {
        return std::make_shared<PrincessTutorial>(context, translator);
    }
    if (name == SpikeTutorial::NAME) {
        return std::make_shared<SpikeTutorial>(context, translator);
    }
    if (name == TopRightJumpTutorial::NAME) {
        return std::make_shared<TopRightJumpTutorial>(context, translator);
    }
    if (name == BottomRightJumpTutorial::NAME) {
        return std::make_shared<BottomRightJumpTutorial>(context, translator);
    }
    if (name == TopJumpTutorial::NAME) {
        return std::make_shared<TopJumpTutorial>(context, translator);
    }
    if (name == TopLeftJumpTutorial::NAME) {
        return std::make_shared<TopLeftJumpTutorial>(context, translator);
    }
    if (name == BottomJumpTutorial::NAME) {
        return std::make_shared<BottomJumpTutorial>(context, translator);
    }
    if (name == JumpWheelTutorial::NAME) {
        return std::make_shared<JumpWheelTutorial>(context, translator);
    }
    return nullptr;
}

bool TutorialManager::isKnown(const std::string& name) {
    static const char* const names[] = {
        MilestoneTutorial::NAME,       DistanceTutorial::NAME, CheckPointTutorial::NAME,
        CheckPointTutorial2::NAME,     JumpTutorial::NAME,     CoinTutorial::NAME,
        PrincessTutorial::NAME,        SpikeTutorial::NAME,    TopRightJumpTutorial::NAME,
        BottomRightJumpTutorial::NAME, TopJumpTutorial::NAME,  TopLeftJumpTutorial::NAME,
        BottomJumpTutorial::NAME,      JumpWheelTutorial::NAME};
    // Each comparison is between a C string and a std::string, so it compares characters and not
    // pointers.
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

void TutorialManager::init(std::shared_ptr<Player> hero, std::shared_ptr<fw::Sprite> tutorialContainer,
                           std::vector<std::shared_ptr<fw::DisplayObject>>* animationList) {
    hero_ = std::move(hero);
    tutorialContainer_ = std::move(tutorialContainer);
    // Not owned: the list has to stay valid until destroy() clears this pointer, since display()
    // and the fade callback both write to it.
    animationList_ = animationList;
    triggerActionList_.clear();
    finishActionList_.clear();
    inited_ = true;
    // Both action lists are empty here, so this switches the hero's stick and unstick dispatch off
    // until a tutorial is added.
    updateSwitches();
}

void TutorialManager::addTutorial(const std::string& name) {
    if (!inited_) {
        throw std::logic_error("The tutorialManager is not inited or has been destroyed");
    }
    auto tutorial = create(name, context_, translator_);
    if (!tutorial) {
        throw std::invalid_argument("Unknow tutorial : " + name);
    }
    // The order of adding is the order of showing, as onTrigger() searches this list from the
    // front.
    tutorialList_.push_back(tutorial);
    registerAction(triggerActionList_, tutorial->getTriggerAction());
}

void TutorialManager::registerAction(std::vector<std::string>& list, const std::string& action) {
    // Duplicates are kept, so the list works as a count per action. With three tutorials waiting
    // for the stick action it holds three equal entries, and the listener stays until the last one
    // is gone.
    list.push_back(action);
    updateSwitches();
}

void TutorialManager::unregisterAction(std::vector<std::string>& list, const std::string& action) {
    // Erases a single entry. Removing every equal one would also cancel the other tutorials that
    // still wait for this action.
    if (const auto it = std::find(list.begin(), list.end(), action); it != list.end()) {
        list.erase(it);
    }
    updateSwitches();
}

// Recomputes the listeners and dispatch flags from the two lists instead of tracking changes, so
// it can be called after any edit. With stick in the trigger list and unstick in the finish list,
// the hero gets one listener for each and dispatches both events.
void TutorialManager::updateSwitches() {
    if (!hero_) {
        return;
    }
    for (const std::string* action : {&stickAction(), &unstickAction()}) {
        const bool trigger = std::find(triggerActionList_.begin(), triggerActionList_.end(), *action) !=
                             triggerActionList_.end();
        const bool finish =
            std::find(finishActionList_.begin(), finishActionList_.end(), *action) != finishActionList_.end();
        // The prefixes keep the two listeners of one action apart, and building the key the same
        // way on each pass lets a later pass remove what an earlier one added.
        const fw::ListenerKey triggerKey(this, "trigger:" + *action);
        const fw::ListenerKey finishKey(this, "finish:" + *action);
        const std::string name = *action;
        if (trigger) {
            hero_->addEventListener(name, triggerKey, [this, name](fw::Event& event) {
                // Events of another type or without an obstacle are ignored, because the handlers
                // take the obstacle by reference.
                if (auto* playerEvent = dynamic_cast<PlayerEvent*>(&event);
                    playerEvent && playerEvent->getObstacle()) {
                    onTrigger(name, *playerEvent->getObstacle());
                }
            });
        } else {
            hero_->removeEventListener(name, triggerKey);
        }
        if (finish) {
            hero_->addEventListener(name, finishKey, [this, name](fw::Event& event) {
                if (auto* playerEvent = dynamic_cast<PlayerEvent*>(&event);
                    playerEvent && playerEvent->getObstacle()) {
                    onFinish(name, *playerEvent->getObstacle());
                }
            });
        } else {
            hero_->removeEventListener(name, finishKey);
        }
        // One flag serves both uses, so it may go off only when neither a trigger nor a finish
        // needs the action.
        if (*action == stickAction()) {
            hero_->setDispatchStick(trigger || finish);
        } else {
            hero_->setDispatchUnstick(trigger || finish);
        }
    }
}

void TutorialManager::onTrigger(const std::string& action, const AObstacle& obstacle) {
    // Walks a copy, so the list may change while display() notifies its listeners.
    for (const auto& tutorial : std::vector<std::shared_ptr<ATutorial>>(tutorialList_)) {
        if (tutorial->getTriggerAction() != action ||
            tutorial->getTriggerObstacleName() != obstacle.getName()) {
            continue;
        }
        // A tutorial on screen is not shown twice; the next one of the obstacle may be.
        if (std::find(displayedTutorial_.begin(), displayedTutorial_.end(), tutorial) !=
            displayedTutorial_.end()) {
            continue;
        }
        // Gives back this tutorial's one entry in the trigger count. It stays in tutorialList_
        // until remove(), which is why the check against the displayed ones above is needed.
        unregisterAction(triggerActionList_, action);
        display(tutorial, obstacle);
        // One landing shows at most one tutorial. If two share an obstacle, the second has to wait
        // for a later landing.
        return;
    }
}

void TutorialManager::onFinish(const std::string& action, const AObstacle& obstacle) {
    // The copy matters here: remove() erases from displayedTutorial_ and keeps using the reference
    // it was given, which must not point into that vector.
    for (const auto& tutorial : std::vector<std::shared_ptr<ATutorial>>(displayedTutorial_)) {
        if (tutorial->getFinishAction() == action &&
            tutorial->getFinishObstacleName() == obstacle.getName()) {
            remove(tutorial);
            return;
        }
    }
}

void TutorialManager::display(const std::shared_ptr<ATutorial>& tutorial, const AObstacle& obstacle) {
    displayedTutorial_.push_back(tutorial);
    auto picture = tutorial->getImage();
    const auto& offset = tutorial->getObstacleOffset();
    // Starts 30 above the final place, and the pivot tween to -30 brings the picture down. For an
    // obstacle at y 500 and an offset of -140, y is set to 330 and the picture comes to rest at
    // 360.
    picture->setPosition(obstacle.x() + offset.x, obstacle.y() + offset.y - TUTORIAL_TWEEN_MARGIN.y);
    picture->setAlpha(0);
    picture->setPivot(0, 0);
    auto& clock = context_.clock();
    auto slide = fw::Tween::create(picture, 0.75, "easeOutBack");
    slide->animate("alpha", 1)
        .animate("pivotX", -TUTORIAL_TWEEN_MARGIN.x)
        .animate("pivotY", -TUTORIAL_TWEEN_MARGIN.y);
    clock.add(slide);
    // The glide changes the point that Camera::camOffset holds now. remove() installs a new point,
    // so values written by this glide no longer reach the camera's offset after that.
    auto camOffset = Camera::camOffset;
    auto glide = fw::Tween::create(camOffset, 1.0, "easeInOut");
    std::weak_ptr<fw::Point> weakOffset = camOffset;
    glide->animate([weakOffset]() { return weakOffset.lock()->x; },
                   [weakOffset](double v) { weakOffset.lock()->x = v; }, tutorial->getCamOffset().x);
    glide->animate([weakOffset]() { return weakOffset.lock()->y; },
                   [weakOffset](double v) { weakOffset.lock()->y = v; }, tutorial->getCamOffset().y);
    clock.add(glide);
    if (tutorialContainer_) {
        tutorialContainer_->addChild(picture);
    }
    if (animationList_ != nullptr) {
        animationList_->push_back(picture);
    }
    // Without this entry the hero might not dispatch the event that ends the bubble.
    registerAction(finishActionList_, tutorial->getFinishAction());
    // Sent last, so listeners find the picture placed and the tutorial already in displayed().
    fw::dispatch(*this, TUTORIAL_ADDED, tutorial);
}

void TutorialManager::remove(const std::shared_ptr<ATutorial>& tutorial) {
    // Runs before the fade so that a kind can stop its own animations; the cached picture must
    // survive it, as getImage() is called again below.
    tutorial->destroy();
    std::erase(displayedTutorial_, tutorial);
    unregisterAction(finishActionList_, tutorial->getFinishAction());
    // Dropping it from the list as well means that each registration is shown only once.
    std::erase(tutorialList_, tutorial);
    auto picture = tutorial->getImage();
    auto& clock = context_.clock();
    // If the hero leaves within the 0.75 of the slide, its alpha tween towards 1 would work
    // against the fade to 0.
    clock.removeTweens(picture);
    std::weak_ptr<fw::DisplayObject> weakPicture = picture;
    const fw::AliveToken::Watch alive = alive_.watch();
    clock.tween(picture, 0.5, {{"alpha", 0}})->onComplete([this, weakPicture, alive]() {
        auto done = weakPicture.lock();
        if (!done) {
            return;
        }
        // The token is tested before animationList_, which is a member and may be read only while
        // the manager exists. The picture leaves its parent in either case.
        if (alive && animationList_ != nullptr) {
            std::erase(*animationList_, done);
        }
        done->removeFromParent(true);
    });
    // Drops the tutorial's camera offset at once, without waiting for the fade.
    Camera::camOffset = std::make_shared<fw::Point>();
}

void TutorialManager::destroy() {
    if (hero_) {
        // The listeners capture this, and the hero is shared and may live longer than the manager.
        hero_->removeEventListenersOf(this);
        hero_->setDispatchStick(false);
        hero_->setDispatchUnstick(false);
    }
    for (const auto& tutorial : displayedTutorial_) {
        auto picture = tutorial->getImage();
        if (animationList_ != nullptr) {
            std::erase(*animationList_, picture);
        }
        picture->removeFromParent(true);
    }
    displayedTutorial_.clear();
    tutorialList_.clear();
    triggerActionList_.clear();
    finishActionList_.clear();
    hero_.reset();
    tutorialContainer_.reset();
    animationList_ = nullptr;
    // From here addTutorial() throws until init() is called again. A second destroy(), such as the
    // one from the destructor, finds no hero and empty lists.
    inited_ = false;
}

}  // namespace zindo
