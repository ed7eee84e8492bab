/*
 * A side panel that slides in from the left edge and reports the player's choice as events, or
 * opens the shop or the ranking itself. The panel is built when the menu first reaches the stage,
 * and until then show() and hidePauseMenu() do nothing. One flag, set by show() and cleared as
 * soon as hiding starts, decides whether a press counts. Callbacks that may come after the menu is
 * gone check a life token first.
 */
#include "orvid/game/ui/PauseMenu.h"

#include "Constants.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/services/RunSocial.h"
#include "orvid/ui/ShopArt.h"
#include "orvid/ui/ShopButton.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "ui/SoundButton.h"

namespace zindo::orvid {

namespace {

// The texture's name also becomes the button's name. Validating here gives the button its real
// size, which build() reads straight away for the layout.
std::shared_ptr<fw::Button> pauseButton(const char* texture) {
    auto b = std::make_shared<fw::Button>(ShopArt::texture(texture));
    b->setName(texture);
    b->validate();
    return b;
}

}  // namespace

// Without a clock the panel jumps instead of sliding; without a social service the shared one is
// used.
PauseMenu::PauseMenu(std::shared_ptr<fw::Juggler> clock, IRunSocial* social)
    : clock_(std::move(clock)), social_(social ? social : &RunSocial::instance()) {
    setName("pauseMenu");
    addEventListener(fw::Event::ADDED_TO_STAGE, fw::ListenerKey(this, "addedToStage"), [this](fw::Event&) {
        removeEventListener(fw::Event::ADDED_TO_STAGE, fw::ListenerKey(this, "addedToStage"));
        // A menu destroyed before it reached the stage must not be built afterwards.
        if (!panel_ && !destroyed_) {
            build();
        }
    });
}

PauseMenu::~PauseMenu() {
    // Revoked before the members go, so a login or a slide that ends later finds its watch dead.
    alive_.revoke();
}

void PauseMenu::build() {
    const double stageH = Constants::STAGE_HEIGHT;
    panel_ = std::make_shared<fw::Sprite>();
    panel_->setName("pausePanel");

    bg_ = ShopArt::image("bg_popup");
    // The right edge is aligned with the visible width and any extra art hangs off to the left.
    // With 100 visible, a background 150 wide starts at -50, and that spare part covers the gap
    // when easeOutBack overshoots.
    bg_->setX(VISIBLE_PANEL_WIDTH - bg_->width());
    bg_->setY((stageH - bg_->height()) / 2);
    panel_->addChild(bg_);

    replayBtn_ = pauseButton("btn_retry_pause");
    exitBtn_ = pauseButton("btn_exit");
    resumeBtn_ = pauseButton("btn_play_mini");
    soundBtn_ = std::make_shared<SoundButton>("btn_sound_on_pause", "btn_sound_off_pause");
    shopBtn_ = std::make_shared<ShopButton>(ShopArt::texture("btn_shop_mini_pause"));
    shopBtn_->setName("btn_shop_mini_pause");
    rankingBtn_ = pauseButton("btn_ranking_pause");

    const double column = (VISIBLE_PANEL_WIDTH - resumeBtn_->actualWidth()) / 2;
    resumeBtn_->setX(column);
    resumeBtn_->setY(5);
    exitBtn_->setX(column);
    exitBtn_->setY(stageH - 5 - exitBtn_->actualHeight());

    // Replay, shop, ranking and sound, each (replay height - 7) below the one above, centred between the
    // resume and exit buttons.
    const double stepY = replayBtn_->actualHeight() - 7;
    soundBtn_->validate();
    // Three steps plus the last button's height. With a replay button 57 high the step is 50; a
    // sound button 40 high makes the column 190, and in a free space of 250 it starts 30 below the
    // resume button.
    const double columnHeight = 3 * stepY + soundBtn_->actualHeight();
    const double top = resumeBtn_->y() + resumeBtn_->actualHeight();
    const double free = exitBtn_->y() - top;
    const double firstY = top + (free - columnHeight) / 2;
    fw::Button* column4[] = {replayBtn_.get(), shopBtn_.get(), rankingBtn_.get(), soundBtn_.get()};
    for (int i = 0; i < 4; ++i) {
        column4[i]->validate();
        column4[i]->setX(column);
        column4[i]->setY(firstY + i * stepY);
    }
    // Replaces the x given by the loop, since the sound button's width may differ from that of the
    // others; it is centred on the exit button.
    soundBtn_->setX(exitBtn_->x() + (exitBtn_->actualWidth() - soundBtn_->actualWidth()) / 2);

    // Drawing order: background, replay, exit, resume, sound, shop, ranking.
    panel_->addChild(replayBtn_);
    panel_->addChild(exitBtn_);
    panel_->addChild(resumeBtn_);
    panel_->addChild(soundBtn_);
    panel_->addChild(shopBtn_);
    panel_->addChild(rankingBtn_);

    // The listeners are registered with the menu as owner, which is how destroy() finds them. The
    // click is heard even when the menu is inactive, because the flag is tested later, inside the
    // action.
    auto click = [](fw::Button& b, const void* owner, std::function<void()> fn) {
        b.addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(owner, "press"), [fn](fw::Event&) {
            SoundEngine::instance().playSound("click", 0.4);
            fn();
        });
    };
    click(*resumeBtn_, this, [this] { press(RESUME_LEVEL); });
    click(*replayBtn_, this, [this] { press(RESTART_LEVEL); });
    click(*exitBtn_, this, [this] { press(EXIT_LEVEL); });
    click(*shopBtn_, this, [this] { shopPressed(); });
    // The ranking button plays no sound.
    rankingBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "press"),
                                  [this](fw::Event&) { rankingPressed(); });

    addChild(panel_);
    panel_->setVisible(false);
    // Parked left of the stage by its full width, where show() starts the slide.
    panel_->setX(-panel_->width());
}

void PauseMenu::press(const char* event) {
    if (active_) {
        dispatchEventWith(event);
    }
}

void PauseMenu::shopPressed() {
    // The instance is asked for just when one exists, so a press before that does nothing.
    if (active_ && ShopPopup::hasInstance()) {
        ShopPopup::getInstance().display();
    }
}

void PauseMenu::rankingPressed() {
    if (!active_) {
        return;
    }
    if (social_->isAuthenticated()) {
        social_->showRanking();
        return;
    }
    // The login may end after the menu is gone. The callback therefore holds the watch and the
    // service rather than the menu, and shows the ranking just when the menu still lives.
    auto alive = alive_.watch();
    auto* social = social_;
    social_->login(
        [alive, social] {
            if (!!alive) {
                social->showRanking();
            }
        },
        nullptr);
}

void PauseMenu::show() {
    if (!panel_) {
        return;
    }
    active_ = true;
    panel_->setVisible(true);
    if (clock_) {
        // A slide still under way is dropped first, or two tweens would both drive x.
        clock_->removeTweens(panel_.get());
        clock_->tween(panel_, SLIDE_TIME, {{"x", 0.0}}, "easeOutBack");
    } else {
        panel_->setX(0);
    }
}

void PauseMenu::hidePauseMenu() {
    if (!panel_) {
        return;
    }
    // Cleared before the slide, so presses on the departing panel have no effect.
    active_ = false;
    const double out = -panel_->width();
    auto alive = alive_.watch();
    auto done = [this, alive] {
        // The slide can end after destruction or after destroy(); listeners must not hear "hidden"
        // then.
        if (!alive || destroyed_) {
            return;
        }
        dispatchEventWith(HIDDEN);
    };
    if (clock_) {
        clock_->removeTweens(panel_.get());
        clock_->tween(panel_, SLIDE_TIME, {{"x", out}}, "easeInBack")->onComplete(done);
    } else {
        panel_->setX(out);
        // Without a clock the event is dispatched before this method returns.
        done();
    }
}

void PauseMenu::destroy() {
    if (destroyed_) {
        return;
    }
    // Set even when there is no panel yet, because the stage listener reads it before building.
    destroyed_ = true;
    active_ = false;
    if (!panel_) {
        return;
    }
    if (clock_) {
        // The tween refers to the panel, so it is stopped before the panel is taken apart.
        clock_->removeTweens(panel_.get());
    }
    bg_->removeFromParent(true);
    for (fw::Button* b :
         {static_cast<fw::Button*>(replayBtn_.get()), static_cast<fw::Button*>(exitBtn_.get()),
          static_cast<fw::Button*>(resumeBtn_.get()), static_cast<fw::Button*>(soundBtn_.get()),
          static_cast<fw::Button*>(shopBtn_.get()), static_cast<fw::Button*>(rankingBtn_.get())}) {
        b->removeEventListenersOf(this);
        b->removeFromParent(true);
    }
    panel_->removeFromParent(true);
}

}  // namespace zindo::orvid
