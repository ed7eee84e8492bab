#include "orvid/game/ui/MileStoneIndicator.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "utils/NumberFormatter.h"

namespace zindo::orvid {

MileStoneIndicator::MileStoneIndicator(ZindoDataManager* store) : _store(store) {
    setName("mileStoneIndicator");
    setTouchable(false);
    _frame = ShopArt::image("profile_picture");
    _frame->setVisible(false);
    addChild(_frame);
    _picture = std::make_shared<fw::Image>(ShopArt::texture("profile_picture"));
    _picture->setName("friendPicture");
    _picture->setX(PICTURE_INSET);
    _picture->setY(PICTURE_INSET);
    _picture->setWidth(PICTURE_SIZE);
    _picture->setHeight(PICTURE_SIZE);
    _picture->setVisible(false);
    addChild(_picture);
    _checkPointIcon = ShopArt::image("icon_checkpoint");
    _checkPointIcon->setVisible(false);
    addChild(_checkPointIcon);
    const double iconWidth = _checkPointIcon->width();
    const double iconHeight = _checkPointIcon->height();
    _numberTF = std::make_shared<fw::TextField>(iconWidth, iconHeight * 0.6, "1", Constants::FONT_REGULAR, 16,
                                                0xFFFFFF);
    _numberTF->setName("mileStoneNumber");
    _numberTF->setY(iconHeight * 0.3);
    _numberTF->setHAlign(fw::TextField::HAlign::Center);
    _numberTF->setAutoScale(true);
    _numberTF->setVisible(false);
    addChild(_numberTF);
    _distanceTF =
        std::make_shared<fw::TextField>(iconWidth, 18, "250", Constants::FONT_REGULAR, 14, 0xFFFFFF);
    _distanceTF->setName("mileStoneDistance");
    _distanceTF->setHAlign(fw::TextField::HAlign::Right);
    _distanceTF->setAutoScale(true);
    _distanceTF->setY(std::max(iconHeight, _frame->height()) + 2);
    addChild(_distanceTF);
}

MileStoneIndicator::~MileStoneIndicator() {
    forgetPendingPictures();
}

void MileStoneIndicator::forgetPendingPictures() {
    for (const auto& [source, entry] : _objectByFriend) {
        if (source) {
            source->removeEventListener(MileStoneFriend::PICTURE_COMPLETE, _pictureKey);
        }
    }
    _objectByFriend.clear();
}

void MileStoneIndicator::init(std::int32_t playerHighScore,
                              const std::vector<std::int32_t>& checkPointPositionList,
                              const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart) {
    // The previous run's pictures are no longer waited for: a late one must not reach a dropped list.
    forgetPendingPictures();
    _previousIndex = -1;
    _zindoStart = zindoStart;
    _milestoneList.clear();
    _currentData.reset();
    if (playerHighScore != 0) {
        auto best = std::make_shared<Entry>();
        best->distance = playerHighScore;
        best->texture = ShopArt::texture("profile_picture");
        best->type = TYPE_PERSONNAL_BEST;
        _milestoneList.push_back(best);
    }
    for (std::size_t i = 0; i < checkPointPositionList.size(); ++i) {
        auto checkPoint = std::make_shared<Entry>();
        checkPoint->distance =
            static_cast<std::int32_t>(std::trunc((checkPointPositionList[i] - zindoStart) / 10.0));
        checkPoint->type = TYPE_CHECK_POINT;
        checkPoint->number = static_cast<std::int32_t>(i + 1);
        _milestoneList.push_back(checkPoint);
    }
    const std::string ownId = _store ? _store->getDataState().getUsername() : std::string();
    for (const auto& person : friends) {
        if ((!ownId.empty() && person.id == ownId) || person.score == 0) {
            continue;
        }
        auto entry = std::make_shared<Entry>();
        entry->distance = person.score;
        entry->type = TYPE_FRIENDS;
        entry->texture = person.picture ? person.picture() : nullptr;
        if (!entry->texture && person.events) {
            const std::shared_ptr<fw::EventDispatcher> source = person.events;
            const std::weak_ptr<fw::EventDispatcher> weakSource = source;
            const auto picture = person.picture;
            source->addEventListener(
                MileStoneFriend::PICTURE_COMPLETE, _pictureKey, [this, weakSource, picture](fw::Event&) {
                    const auto source = weakSource.lock();
                    if (!source) {
                        return;
                    }
                    source->removeEventListener(MileStoneFriend::PICTURE_COMPLETE, _pictureKey);
                    const auto it = _objectByFriend.find(source);
                    if (it == _objectByFriend.end()) {
                        return;
                    }
                    const auto arrived = it->second;
                    _objectByFriend.erase(it);
                    arrived->texture = picture ? picture() : nullptr;
                    if (arrived == _currentData) {
                        show(arrived);
                    }
                });
            _objectByFriend[source] = entry;
        }
        _milestoneList.push_back(entry);
    }
    std::stable_sort(_milestoneList.begin(), _milestoneList.end(),
                     [](const auto& a, const auto& b) { return a->distance < b->distance; });
}

std::size_t MileStoneIndicator::moveForward(std::size_t from, std::int32_t currentDistance) const {
    const std::size_t last = _milestoneList.size() - 1;
    while (from < last && currentDistance > _milestoneList[from]->distance) {
        ++from;
    }
    return from;
}

void MileStoneIndicator::update(std::int32_t currentDistance) {
    if (_milestoneList.empty()) {
        return;
    }
    if (_previousIndex < 0) {
        const std::size_t index = moveForward(0, currentDistance);
        _previousIndex = static_cast<std::int32_t>(index);
        show(_milestoneList[index]);
        showRemaining(_milestoneList[index]->distance - currentDistance);
        return;
    }
    auto index = static_cast<std::size_t>(_previousIndex);
    if (currentDistance > _milestoneList[index]->distance) {
        index = moveForward(index, currentDistance);
        _previousIndex = static_cast<std::int32_t>(index);
        show(_milestoneList[index]);
    }
    if (currentDistance < _milestoneList[index]->distance) {
        showRemaining(_milestoneList[index]->distance - currentDistance);
    }
}

void MileStoneIndicator::showRemaining(std::int32_t metres) {
    _distanceTF->setText(NumberFormatter::addGroupingSeparator(metres) + " M");
}

void MileStoneIndicator::show(const std::shared_ptr<Entry>& entry) {
    _currentData = entry;
    switch (entry->type) {
        case TYPE_CHECK_POINT:
            _checkPointIcon->setVisible(true);
            _numberTF->setVisible(true);
            _numberTF->setText(std::to_string(entry->number));
            _frame->setVisible(false);
            _picture->setVisible(false);
            break;
        case TYPE_PERSONNAL_BEST:
            _frame->setVisible(true);
            _checkPointIcon->setVisible(false);
            _numberTF->setVisible(false);
            _picture->setVisible(false);
            break;
        default:
            _frame->setVisible(true);
            _checkPointIcon->setVisible(false);
            _numberTF->setVisible(false);
            if (entry->texture) {
                _picture->setTexture(entry->texture);
                _picture->setWidth(PICTURE_SIZE);
                _picture->setHeight(PICTURE_SIZE);
                _picture->setVisible(true);
            }
            break;
    }
}

void MileStoneIndicator::destroy() {
    forgetPendingPictures();
}

void MileStoneIndicator::dispose() {
    forgetPendingPictures();
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
