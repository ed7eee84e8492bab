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
const fw::Point TOWER_OPEN(-48, -99);
const fw::Point NUMBER_CLOSED(-14, -28);
const fw::Point NUMBER_OPEN(-14, -74);
}  // namespace

CheckPointWheel::CheckPointWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    _checkPointNumber = fw::toInt32(_obstacleData->number("index"));
    _time = context.services != nullptr ? context.services->getCheckPointTime(_checkPointNumber) : -1;
    _state = _time < 1 ? STATE_CLOSED : STATE_OPENED;
    timeElapsed = fw::toInt32(context.random->nextDouble() * 1000);
}

CheckPointWheel::~CheckPointWheel() = default;

void CheckPointWheel::setCaptive(const std::string& texturePrefix) {
    int index = -1;
    if (_prisonnerView && _prisonnerView->parent() == this) {
        index = getChildIndex(_prisonnerView.get());
        _prisonnerView->removeFromParent(true);
    }
    _prisonner = context().art->clip(texturePrefix, 14);
    _prisonnerView = _prisonner->display();
    _prisonnerView->setPivot(_prisonnerView->width() / 2, _prisonnerView->height());
    _prisonnerView->setPosition(CAPTIVE_POSITION.x, CAPTIVE_POSITION.y);
    _captiveTexture = texturePrefix;
    if (index >= 0) {
        addChildAt(_prisonnerView, index);
    }
}

void CheckPointWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("basicWheelBG");
    IGameArt& art = *context().art;
    _wheelBack = art.image("wheel_fortress_back");
    _bg = art.image("wheel_fortress_bg");
    _bg->setPivot(_bg->width() / 2, _bg->height() / 2);
    _wheelFront = art.image("wheel_fortress_front");
    const std::string character = "character_0" + std::to_string(_checkPointNumber);
    setCaptive(isOpen() ? character : character + "_cry");
    _bar = art.image("wheel_fortress_bar");
    _fort = art.image("wheel_fortress_tower");
    _lock = art.image("wheel_fortress_lock");
    _lock->setPivot(_lock->width() / 2, 0);
    _lock->setScale(1.3);
    _numberTF =
        art.text(std::to_string(_checkPointNumber), 28, 60, Constants::FONT_BIG_NUMBERS, 50, 0xFFFFFF);
    _happy = isOpen();
    if (isOpen()) {
        _lock->setVisible(false);
    }
    listenFrames();
}

void CheckPointWheel::placePictures(bool open) {
    _wheelBack->setPosition(BACK_POSITION.x, BACK_POSITION.y);
    _bg->setPosition(0.0, 0.0);
    _wheelFront->setPosition(FRONT_POSITION.x, FRONT_POSITION.y);
    _bar->setPosition(BAR_POSITION.x, BAR_POSITION.y);
    const fw::Point& tower = open ? TOWER_OPEN : TOWER_CLOSED;
    _fort->setPosition(tower.x, tower.y);
    _lock->setPosition(0.0, 0.0);
    const fw::Point& number = open ? NUMBER_OPEN : NUMBER_CLOSED;
    _numberTF->setPosition(number.x, number.y);
    if (open) {
        _bar->setScaleY(BAR_OPEN_SCALE);
    }
}

void CheckPointWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                                double frequency, double currentTime) {
    addChild(_wheelBack);
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    placePictures(isOpen());
    for (const auto& picture : {_bg, _wheelFront, _prisonnerView, _bar, _fort, _lock, _numberTF}) {
        addChild(picture);
    }
}

void CheckPointWheel::listenFrames() {
    if (_listening) {
        return;
    }
    _listening = true;
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "captive"),
                     [this](fw::Event& event) { advanceCaptive(event.dataOr<double>(0.0)); });
}

void CheckPointWheel::advanceCaptive(double seconds) {
    if (!_prisonnerView) {
        return;
    }
    if (!_happy) {
        timeElapsed += seconds;
        _prisonnerView->setSkewX(0.1 * std::cos(2 * timeElapsed));
        return;
    }
    const double clock = context().juggler != nullptr ? context().juggler->elapsedTime() : 0.0;
    if (clock == _lastJugglerTime) {
        return;
    }
    _lastJugglerTime = clock;
    timeElapsed += seconds;
    _prisonnerView->setScaleY(1 + 0.07 * std::sin(100 - 10 * timeElapsed));
    _prisonnerView->setX(7 * std::cos(6 * timeElapsed));
    _prisonnerView->setY(30 + 4 * std::cos(12 * timeElapsed) - 2);
}

void CheckPointWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    auto hero = std::dynamic_pointer_cast<Player>(object);
    if (!hero || isDestroyed()) {
        return;
    }
    auto self = std::static_pointer_cast<CheckPointWheel>(sharedObstacle());
    hero->stickOnCheckPoint(self);
    if (isDestroyed() || _state != STATE_CLOSED) {
        return;
    }
    ICoreServices* services = context().services;
    const std::string number = std::to_string(_checkPointNumber);
    if (services != nullptr) {
        services->logAppEvent("fb_mobile_level_achieved", {{"fb_level", number}});
        if (_checkPointNumber == 1) {
            services->logAppEvent("fb_mobile_tutorial_completion", {{"fb_success", "1"}});
        }
        services->saveCheckPointTime(2, _checkPointNumber);
    }
    startOpening();
    if (services != nullptr) {
        services->checkFriendsAchievement(true);
    }
}

void CheckPointWheel::startOpening() {
    _state = STATE_OPENING;
    const fw::Point towerStart(_fort->x(), _fort->y());
    const fw::Point numberStart(_numberTF->x(), _numberTF->y());
    auto rise = fw::Tween::create(_fort, OPENING_TIME, "easeOut");
    rise->animate("y", towerStart.y - TOWER_RISE);
    std::weak_ptr<AObstacle> weakSelf = sharedObstacle();
    rise->onUpdate([weakSelf, towerStart, numberStart](double) {
        auto self = std::static_pointer_cast<CheckPointWheel>(weakSelf.lock());
        if (!self || !self->_fort) {
            return;
        }
        const double d = fw::toInt32(self->context().random->nextDouble() * 3 - 1);
        self->_fort->setX(towerStart.x + d);
        self->_numberTF->setX(numberStart.x + d);
        self->_numberTF->setY(numberStart.y + (self->_fort->y() - towerStart.y));
    });
    rise->onComplete([weakSelf] {
        if (auto self = std::static_pointer_cast<CheckPointWheel>(weakSelf.lock())) {
            self->activate();
        }
    });
    addToClock(rise);

    GraphicsUtils::centerObject(*_wheelFront);
    GraphicsUtils::centerObject(*_wheelBack);
    auto front = fw::Tween::create(_wheelFront, OPENING_TIME, "easeOut");
    front->animate("rotation", -3.14159);
    addToClock(front);
    auto back = fw::Tween::create(_wheelBack, OPENING_TIME, "easeOut");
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
    auto bar = fw::Tween::create(_bar, 1, "easeOut");
    bar->animate("scaleY", 0.13);
    addToClock(bar);
    auto lock = fw::Tween::create(_lock, 0.5, "easeIn");
    lock->animate("y", 30).animate("alpha", 0);
    addToClock(lock);
    setCaptive("character_0" + std::to_string(_checkPointNumber));
    _prisonnerView->setSkewX(0);
    _happy = true;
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
    _listening = false;
    for (auto* picture :
         {&_wheelBack, &_bg, &_wheelFront, &_prisonnerView, &_bar, &_fort, &_lock, &_numberTF}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    _prisonner.reset();
    AWheel::destroy();
}

}  // namespace zindo::orvid
