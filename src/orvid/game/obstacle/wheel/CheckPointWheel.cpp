/*
 * Drives a fortress wheel from closed to open. The constructor picks the state from the stored
 * checkpoint value, setBaseImage creates the pictures for it, and initWheel places and stacks
 * them, so setBaseImage has to run first. A hero sticking to a closed wheel makes stick save the
 * checkpoint and call startOpening, whose rise tween ends in activate, where the captive is
 * swapped. Meanwhile a frame listener moves the captive in a way chosen by happy_.
 */
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"

#include <cmath>
#include <string>

#include "Constants.h"
#include "game/core/physics/Player.h"
#include "platform/core/Event.h"
#include "platform/core/Int32.h"
#include "platform/core/Tween.h"
#include "utils/GraphicsUtils.h"

namespace zindo::orvid {

namespace {
constexpr double BAR_OPEN_SCALE = 0.13;
const fw::Point BACK_POSITION(-85, -7);
const fw::Point FRONT_POSITION(-67, -43);
const fw::Point CAPTIVE_POSITION(4, 30);
const fw::Point BAR_POSITION(-34, -12);
const fw::Point TOWER_CLOSED(-48, -56);
// Has to stay TOWER_RISE above TOWER_CLOSED (-56 - 43 = -99), so the animated opening ends at the
// height where an already open fortress is placed.
const fw::Point TOWER_OPEN(-48, -99);
const fw::Point NUMBER_CLOSED(-14, -28);
const fw::Point NUMBER_OPEN(-14, -74);
}  // namespace

CheckPointWheel::CheckPointWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    checkPointNumber_ = obstacleData_->getData().index;
    // Without services the value is -1, which counts as closed like anything below 1; stick stores
    // 2, so a wheel built later for this number starts open.
    time_ = context.services != nullptr ? context.services->getCheckPointTime(checkPointNumber_) : -1;
    state_ = time_ < 1 ? STATE_CLOSED : STATE_OPENED;
    // A random whole number of seconds as starting phase keeps several captives from moving in
    // step.
    timeElapsed_ = fw::toInt32(context.random->nextDouble() * 1000);
}

CheckPointWheel::~CheckPointWheel() = default;

void CheckPointWheel::setCaptive(const std::string& texturePrefix) {
    // Remembers the depth of a captive already on display, so its replacement takes the same place
    // between the pictures. On the first call, from setBaseImage, there is none: the index stays
    // -1 and initWheel adds the view later.
    int index = -1;
    if (prisonnerView_ && prisonnerView_->parent() == this) {
        index = getChildIndex(prisonnerView_.get());
        prisonnerView_->removeFromParent(true);
    }
    prisonner_ = context().art->clip(texturePrefix, 14);
    prisonnerView_ = prisonner_->display();
    prisonnerView_->setPivot(prisonnerView_->width() / 2, prisonnerView_->height());
    prisonnerView_->setPosition(CAPTIVE_POSITION.x, CAPTIVE_POSITION.y);
    captiveTexture_ = texturePrefix;
    if (index >= 0) {
        addChildAt(prisonnerView_, index);
    }
}

// The given texture name is ignored, as this wheel has a fixed base picture.
void CheckPointWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("basicWheelBG");
    IGameArt& art = *context().art;
    wheelBack_ = art.image("wheel_fortress_back");
    bg_ = art.image("wheel_fortress_bg");
    bg_->setPivot(bg_->width() / 2, bg_->height() / 2);
    wheelFront_ = art.image("wheel_fortress_front");
    const std::string character = "character_0" + std::to_string(checkPointNumber_);
    setCaptive(isOpen() ? character : character + "_cry");
    bar_ = art.image("wheel_fortress_bar");
    fort_ = art.image("wheel_fortress_tower");
    lock_ = art.image("wheel_fortress_lock");
    lock_->setPivot(lock_->width() / 2, 0);
    lock_->setScale(1.3);
    numberTF_ =
        art.text(std::to_string(checkPointNumber_), 28, 60, Constants::FONT_BIG_NUMBERS, 50, 0xFFFFFF);
    happy_ = isOpen();
    if (isOpen()) {
        lock_->setVisible(false);
    }
    listenFrames();
}

void CheckPointWheel::placePictures(bool open) {
    wheelBack_->setPosition(BACK_POSITION.x, BACK_POSITION.y);
    bg_->setPosition(0.0, 0.0);
    wheelFront_->setPosition(FRONT_POSITION.x, FRONT_POSITION.y);
    bar_->setPosition(BAR_POSITION.x, BAR_POSITION.y);
    const fw::Point& tower = open ? TOWER_OPEN : TOWER_CLOSED;
    fort_->setPosition(tower.x, tower.y);
    lock_->setPosition(0.0, 0.0);
    const fw::Point& number = open ? NUMBER_OPEN : NUMBER_CLOSED;
    numberTF_->setPosition(number.x, number.y);
    if (open) {
        bar_->setScaleY(BAR_OPEN_SCALE);
    }
}

void CheckPointWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                                double frequency, double currentTime) {
    // Added before the base class sets up the wheel, so the back picture lies beneath whatever
    // that adds; the remaining pictures go on top in list order.
    addChild(wheelBack_);
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    placePictures(isOpen());
    for (const auto& picture : {bg_, wheelFront_, prisonnerView_, bar_, fort_, lock_, numberTF_}) {
        addChild(picture);
    }
}

void CheckPointWheel::listenFrames() {
    if (listening_) {
        return;
    }
    listening_ = true;
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "captive"),
                     [this](fw::Event& event) { advanceCaptive(event.dataOr<double>(0.0)); });
}

void CheckPointWheel::advanceCaptive(double seconds) {
    if (!prisonnerView_) {
        return;
    }
    // A locked captive sways on frame time alone, its skew swinging between -0.1 and 0.1 about
    // every 3.14 seconds.
    if (!happy_) {
        timeElapsed_ += seconds;
        prisonnerView_->setSkewX(0.1 * std::cos(2 * timeElapsed_));
        return;
    }
    const double clock = context().juggler != nullptr ? context().juggler->elapsedTime() : 0.0;
    // The freed captive dances only while the juggler's clock advances, so it holds still when the
    // clock is stopped. With no juggler the clock stays 0: the first frame differs from -1 and
    // moves it, later ones return here.
    if (clock == lastJugglerTime_) {
        return;
    }
    lastJugglerTime_ = clock;
    timeElapsed_ += seconds;
    prisonnerView_->setScaleY(1 + 0.07 * std::sin(100 - 10 * timeElapsed_));
    prisonnerView_->setX(7 * std::cos(6 * timeElapsed_));
    // Bobs between 24 and 32, around 28.
    prisonnerView_->setY(30 + 4 * std::cos(12 * timeElapsed_) - 2);
}

void CheckPointWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    auto hero = std::dynamic_pointer_cast<Player>(object);
    if (!hero || isDestroyed()) {
        return;
    }
    auto self = std::static_pointer_cast<CheckPointWheel>(sharedObstacle());
    hero->stickOnCheckPoint(self);
    // The hero is told of every arrival, but the opening happens once. Destruction is tested again
    // after that call because startOpening dereferences pictures that destroy has reset.
    if (isDestroyed() || state_ != STATE_CLOSED) {
        return;
    }
    ICoreServices* services = context().services;
    const std::string number = std::to_string(checkPointNumber_);
    if (services != nullptr) {
        services->logAppEvent("fb_mobile_level_achieved", {{"fb_level", number}});
        if (checkPointNumber_ == 1) {
            services->logAppEvent("fb_mobile_tutorial_completion", {{"fb_success", "1"}});
        }
        services->saveCheckPointTime(2, checkPointNumber_);
    }
    startOpening();
    if (services != nullptr) {
        services->checkFriendsAchievement(true);
    }
}

void CheckPointWheel::startOpening() {
    // Leaving STATE_CLOSED first keeps a new landing during the rise from starting a second
    // opening.
    state_ = STATE_OPENING;
    const fw::Point towerStart(fort_->x(), fort_->y());
    const fw::Point numberStart(numberTF_->x(), numberTF_->y());
    auto rise = fw::Tween::create(fort_, OPENING_TIME, "easeOut");
    rise->animate("y", towerStart.y - TOWER_RISE);
    // A weak pointer lets the tween outlive the wheel without keeping it alive; fort_ is tested
    // too, since a destroyed wheel may still be referenced elsewhere.
    std::weak_ptr<AObstacle> weakSelf = sharedObstacle();
    rise->onUpdate([weakSelf, towerStart, numberStart](double) {
        auto self = std::static_pointer_cast<CheckPointWheel>(weakSelf.lock());
        if (!self || !self->fort_) {
            return;
        }
        // The shake is -1, 0 or 1, added to the starting x and not the current one, so the tower
        // cannot drift.
        const double d = fw::toInt32(self->context().random->nextDouble() * 3 - 1);
        self->fort_->setX(towerStart.x + d);
        self->numberTF_->setX(numberStart.x + d);
        self->numberTF_->setY(numberStart.y + (self->fort_->y() - towerStart.y));
    });
    rise->onComplete([weakSelf] {
        if (auto self = std::static_pointer_cast<CheckPointWheel>(weakSelf.lock())) {
            self->activate();
        }
    });
    addToClock(rise);

    GraphicsUtils::centerObject(*wheelFront_);
    GraphicsUtils::centerObject(*wheelBack_);
    auto front = fw::Tween::create(wheelFront_, OPENING_TIME, "easeOut");
    front->animate("rotation", -3.14159);
    addToClock(front);
    auto back = fw::Tween::create(wheelBack_, OPENING_TIME, "easeOut");
    back->animate("rotation", 3.14159);
    addToClock(back);
    if (context().sound != nullptr) {
        context().sound->playSound("stoneDoor", 0.5);
    }
}

void CheckPointWheel::activate() {
    if (isDestroyed()) {
        return;
    }
    auto bar = fw::Tween::create(bar_, 1, "easeOut");
    bar->animate("scaleY", 0.13);
    addToClock(bar);
    auto lock = fw::Tween::create(lock_, 0.5, "easeIn");
    lock->animate("y", 30).animate("alpha", 0);
    addToClock(lock);
    // Swapped before happy_ is set, so the dance starts on the new clip.
    setCaptive("character_0" + std::to_string(checkPointNumber_));
    prisonnerView_->setSkewX(0);
    happy_ = true;
    if (context().sound != nullptr) {
        context().sound->playSound("rescue", 0.5);
    }
}

void CheckPointWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    AWheel::eject(object, free);
    if (auto hero = std::dynamic_pointer_cast<Player>(object); hero && !isDestroyed()) {
        hero->checkPointLeft(std::static_pointer_cast<CheckPointWheel>(sharedObstacle()));
    }
}

void CheckPointWheel::destroy() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "captive"));
    listening_ = false;
    // Iterates over the members' addresses so that reset clears the members themselves;
    // advanceCaptive and the rise tween's update then find null and return.
    for (auto* picture :
         {&wheelBack_, &bg_, &wheelFront_, &prisonnerView_, &bar_, &fort_, &lock_, &numberTF_}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    prisonner_.reset();
    AWheel::destroy();
}

}  // namespace zindo::orvid
