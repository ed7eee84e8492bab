/*
 * Shows the linked player's rank, tag and best distance on the map's ranking button, and reports a
 * touch as DISPLAY_LEADERBOARD. The constructor does all the work: it reads the saved state,
 * builds the fields, looks the player up in the friends list and then chooses which fields to
 * show. That lookup can also write to the saved state, by raising the local high score.
 */
#include "orvid/ui/RankingButton.h"

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Int32.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

// The fields let touches pass, so the button itself receives them, and the text shrinks when a
// translation is too long for its box.
std::shared_ptr<fw::TextField> text(double width, double height, const std::string& content, double size,
                                    const std::string& name) {
    auto field = std::make_shared<fw::TextField>(
        width, height, content, FM::instance().getFont(Constants::FONT_REGULAR), size, 0xFFFFFF);
    field->setName(name);
    field->setHAlign(fw::TextField::HAlign::Center);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

// The stored high score may be a number or a string: a number is cut to a 32-bit integer, a string
// is shown as it stands, and anything else, such as a missing value, reads "0".
std::string storedBest(const nlohmann::json& value) {
    if (value.is_number()) {
        return std::to_string(fw::toInt32(value.get<double>()));
    }
    return value.is_string() ? value.get<std::string>() : "0";
}

}  // namespace

RankingButton::RankingButton(std::shared_ptr<IRankingSource> source) {
    setName("RankingButton");
    if (!source) {
        source = IRankingSource::standard();
    }
    auto& store = Main::dataManager();
    const auto& state = store.getDataState();

    background_ = ShopArt::image("btn_ranking");
    addChild(background_);
    const double w = background_->width();
    const double h = background_->height();

    title_ = text(w - 20, 28, fw::utf8ToUpper(Trad::instance().trans("RANKING")), 24, "rankingTitle");
    title_->setX(10);
    title_->setY(4);
    addChild(title_);

    rankText_ = text(w * 0.3, 20, "# ---", 14, "rankText");
    rankText_->setX(8);
    rankText_->setY(36);
    addChild(rankText_);
    tag_ = text(w * 0.6, 20, state.getPlayerTag(), 14, "playerTag");
    tag_->setX(w * 0.35);
    tag_->setY(36);
    addChild(tag_);
    best_ = text(w - 20, 20, storedBest(state.getProperty("highScore")) + " M", 14, "bestDistance");
    best_->setX(10);
    best_->setY(58);
    addChild(best_);
    // This box covers the area of the rank, tag and best distance, so it must never be visible
    // together with them.
    permission_ =
        text(w - 20, h - 40, Trad::instance().trans("FB_PERMISSIONS_EXPLAIN"), 20, "permissionText");
    permission_->setWordWrap(true);
    permission_->setX(10);
    permission_->setY(34);
    addChild(permission_);

    // The player's rank, once: the place of the player's own entry; a listed score above the local best
    // raises the local best (saved with the next save).
    const std::string& username = state.getUsername();
    // The place in the list is the rank, so the source's order matters. If the player is the third
    // person, the rank is 3; with an empty username or no match it stays 0 and the field reads "#
    // 0".
    const auto people = source->friends();
    std::int32_t counter = 1;
    for (const auto& person : people) {
        if (!username.empty() && person.entry.username == username) {
            rank_ = counter;
            if (person.entry.score > store.getPlayerHighScore()) {
                // With a local best of 1000, a listed 1200 is stored and a listed 900 changes
                // nothing.
                store.setHighScore(fw::toInt32(person.entry.score));
            }
            // The best is read again after the possible raise, so the field shows the higher of
            // the two.
            best_->setText(std::to_string(store.getPlayerHighScore()) + " M");
            break;
        }
        ++counter;
    }
    rankText_->setText("# " + std::to_string(rank_));

    // Asked once: a permission granted later does not switch the fields of this button.
    const bool granted = source->isPublishActionsGranted();
    rankText_->setVisible(granted);
    tag_->setVisible(granted);
    best_->setVisible(granted);
    permission_->setVisible(!granted);

    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"), [this](fw::Event& e) {
        auto* touch = static_cast<fw::TouchEvent&>(e).getTouch(this, fw::TouchPhase::Ended);
        if (touch && getBounds(stage()).contains(touch->globalX(), touch->globalY())) {
            dispatchEventWith(DISPLAY_LEADERBOARD);
        }
    });
}

RankingButton::~RankingButton() = default;

}  // namespace zindo::orvid
