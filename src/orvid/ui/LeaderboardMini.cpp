/*
 * Shows a small ranking panel that switches between a waiting wheel, a retry button, a permission
 * button and a list of rows. The constructor creates these parts once; the setters change
 * visibility and add a child again to bring it to the front. loadFriendScore fills the list from
 * the source's friends and the player's local best score. It reads what the source already holds
 * and starts no new reading; after a granted permission it runs directly. A liveness token shared
 * with the permission callback guards against answers that arrive after the end.
 */
#include "orvid/ui/LeaderboardMini.h"

#include <string>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/LeaderboardMiniItemRenderer.h"
#include "orvid/ui/LoadingWheel.h"
#include "orvid/ui/RankingRow.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/VerticalLayout.h"
#include "ui/Scale9BG.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

// With no source given, the standard one must already be set, or the constructor throws.
LeaderboardMini::LeaderboardMini(std::shared_ptr<IRankingSource> source)
    : source_(source ? std::move(source) : IRankingSource::standard()) {
    setName("LeaderboardMini");
    LeaderboardMiniItemRenderer::setBackgroundTexture("bg_ranking_me", "bg_ranking_player",
                                                      "bg_ranking_player");

    panel_ = std::make_shared<Scale9BG>();
    panel_->setName("miniPanel");
    panel_->setSize(WIDTH, HEIGHT);
    addChild(panel_);

    spinner_ = std::make_shared<LoadingWheel>();
    // Scales the wheel to half the panel's height, whatever the size of its picture.
    spinner_->setScale(HEIGHT / 2 / ShopArt::texture("loading_wheel")->height());
    spinner_->setX(WIDTH / 2);
    spinner_->setY(HEIGHT / 2);
    addChild(spinner_);

    retry_ = std::make_shared<fw::Button>(ShopArt::texture("btn_retry_pause"));
    retry_->setName("btn_retry_pause");
    // Validated first because the centring below reads the button's measured size.
    retry_->validate();
    retry_->setX((WIDTH - retry_->actualWidth()) / 2);
    retry_->setY((HEIGHT - retry_->actualHeight()) / 2);
    retry_->setVisible(false);
    // A press is only reported as RETRY; reading the scores again is left to the listener.
    retry_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "retry"),
                             [this](fw::Event&) { dispatchEventWith(RETRY); });
    addChild(retry_);

    list_ = std::make_shared<fw::List>();
    list_->setName("miniList");
    auto layout = std::make_shared<fw::VerticalLayout>();
    layout->setGap(0);
    layout->setPaddingTop(3);
    list_->setLayout(layout);
    list_->setItemRendererFactory([] { return std::make_shared<LeaderboardMiniItemRenderer>(); });
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setTouchable(false);
    // The list is 20 wider than the panel and starts 7 to its left, so it overhangs by 7 on the
    // left and 13 on the right.
    list_->setSize(WIDTH + 20, HEIGHT);
    list_->setX(-7);
    addChild(list_);

    permission_ = std::make_shared<fw::Button>(ShopArt::texture("btn_red"),
                                               Trad::instance().trans("FB_PERMISSIONS_EXPLAIN"));
    permission_->setName("btn_red");
    permission_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    permission_->setFontSize(18);
    permission_->setFontColor(0xFFFFFF);
    // The label fills the button but for a margin (the red picture is drawn at the panel's size).
    permission_->setLabelBox(fw::Rectangle(12, 10, WIDTH - 24, HEIGHT - 20));
    permission_->labelField().setWordWrap(true);
    permission_->labelField().setAutoScale(true);
    permission_->setSize(WIDTH, HEIGHT);
    permission_->setVisible(false);
    addChild(permission_);
}

LeaderboardMini::~LeaderboardMini() {
    // A permission answer still pending would otherwise call into a destroyed panel.
    alive_.revoke();
}

void LeaderboardMini::setWaiting() {
    spinner_->start(3.0);
    // On top of everything else.
    addChild(spinner_);
    retry_->setVisible(false);
    permission_->setVisible(false);
    if (list_) {
        // Emptied so that old rows do not show under the wheel; the list is null after destroy.
        list_->setDataProvider({});
    }
}

void LeaderboardMini::setRetry() {
    spinner_->stop();
    retry_->setVisible(true);
    permission_->setVisible(false);
}

void LeaderboardMini::setWaitingForPermission(std::function<void()>) {
    permission_->setVisible(true);
    addChild(permission_);
    // Registered under a key of its own, so that the grant can remove this listener alone.
    permission_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "permission"),
                                  [this](fw::Event&) { permissionPressed(); });
}

void LeaderboardMini::permissionPressed() {
    // The token is captured by value and checked before any member is touched, because the answer
    // may come after destroy or the destructor.
    auto alive = alive_.watch();
    source_->requestPublishActions([this, alive] {
        if (!alive) {
            return;
        }
        permission_->setVisible(false);
        permission_->removeEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "permission"));
        loadFriendScore();
    });
}

void LeaderboardMini::loadFriendScore() {
    if (!list_) {
        return;
    }
    auto people = source_->friends();
    std::vector<RankingWindow::Entry> entries;
    entries.reserve(people.size());
    for (const auto& person : people) {
        entries.push_back(person.entry);
    }
    const std::string& username = Main::dataManager().getDataState().getUsername();
    // Merges the player's local high score into the entries, which may differ from the score the
    // network lists.
    entries =
        RankingWindow::withLocalBest(std::move(entries), username, Main::dataManager().getPlayerHighScore());
    std::vector<std::shared_ptr<RankingRow>> items;
    for (const auto& row : RankingWindow::miniRows(entries, username)) {
        auto item = std::make_shared<RankingRow>();
        item->row = row;
        // The row's index is used for both people and entries, so withLocalBest must keep the
        // friends' order and number, and each mini row must carry an index.
        item->person = people[*row.entry];
        // The copied person still has the score from the source, so its entry is replaced by the
        // merged one and matches the row.
        item->person->entry = entries[*row.entry];
        items.push_back(item);
    }
    spinner_->stop();
    list_->setItems(items);
}

void LeaderboardMini::destroy() {
    // Revoked first, so that a late permission answer finds the panel ended. The button listeners
    // capture this object and are removed as well.
    alive_.revoke();
    spinner_->stop();
    retry_->removeEventListenersOf(this);
    permission_->removeEventListenersOf(this);
    if (list_) {
        list_->removeFromParent(false);
        list_->dispose();
        // The null pointer marks the panel as ended: setWaiting and loadFriendScore test it before
        // they use the list.
        list_.reset();
    }
}

}  // namespace zindo::orvid
