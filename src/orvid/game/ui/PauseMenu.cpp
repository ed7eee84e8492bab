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

std::shared_ptr<fw::Button> pauseButton(const char* texture) {
    auto b = std::make_shared<fw::Button>(ShopArt::texture(texture));
    b->setName(texture);
    b->validate();
    return b;
}

}  // namespace

PauseMenu::PauseMenu(std::shared_ptr<fw::Juggler> clock, IRunSocial* social)
    : clock_(std::move(clock)), social_(social ? social : &RunSocial::instance()) {
    setName("pauseMenu");
    addEventListener(fw::Event::ADDED_TO_STAGE, fw::ListenerKey(this, "addedToStage"), [this](fw::Event&) {
        removeEventListener(fw::Event::ADDED_TO_STAGE, fw::ListenerKey(this, "addedToStage"));
        if (!_panel && !destroyed_) {
            build();
        }
    });
}

PauseMenu::~PauseMenu() {
    alive_.revoke();
}

void PauseMenu::build() {
    const double stageH = Constants::STAGE_HEIGHT;
    _panel = std::make_shared<fw::Sprite>();
    _panel->setName("pausePanel");

    _bg = ShopArt::image("bg_popup");
    _bg->setX(VISIBLE_PANEL_WIDTH - _bg->width());
    _bg->setY((stageH - _bg->height()) / 2);
    _panel->addChild(_bg);

    _replayBtn = pauseButton("btn_retry_pause");
    _exitBtn = pauseButton("btn_exit");
    _resumeBtn = pauseButton("btn_play_mini");
    _soundBtn = std::make_shared<SoundButton>("btn_sound_on_pause", "btn_sound_off_pause");
    _shopBtn = std::make_shared<ShopButton>(ShopArt::texture("btn_shop_mini_pause"));
    _shopBtn->setName("btn_shop_mini_pause");
    _rankingBtn = pauseButton("btn_ranking_pause");

    const double column = (VISIBLE_PANEL_WIDTH - _resumeBtn->actualWidth()) / 2;
    _resumeBtn->setX(column);
    _resumeBtn->setY(5);
    _exitBtn->setX(column);
    _exitBtn->setY(stageH - 5 - _exitBtn->actualHeight());

    // Replay, shop, ranking and sound, each (replay height - 7) below the one above, centred between the
    // resume and exit buttons.
    const double stepY = _replayBtn->actualHeight() - 7;
    _soundBtn->validate();
    const double columnHeight = 3 * stepY + _soundBtn->actualHeight();
    const double top = _resumeBtn->y() + _resumeBtn->actualHeight();
    const double free = _exitBtn->y() - top;
    const double firstY = top + (free - columnHeight) / 2;
    fw::Button* column4[] = {_replayBtn.get(), _shopBtn.get(), _rankingBtn.get(), _soundBtn.get()};
    for (int i = 0; i < 4; ++i) {
        column4[i]->validate();
        column4[i]->setX(column);
        column4[i]->setY(firstY + i * stepY);
    }
    _soundBtn->setX(_exitBtn->x() + (_exitBtn->actualWidth() - _soundBtn->actualWidth()) / 2);

    // Drawing order: background, replay, exit, resume, sound, shop, ranking.
    _panel->addChild(_replayBtn);
    _panel->addChild(_exitBtn);
    _panel->addChild(_resumeBtn);
    _panel->addChild(_soundBtn);
    _panel->addChild(_shopBtn);
    _panel->addChild(_rankingBtn);

    auto click = [](fw::Button& b, const void* owner, std::function<void()> fn) {
        b.addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(owner, "press"), [fn](fw::Event&) {
            SoundEngine::instance().playSound("click", 0.4);
            fn();
        });
    };
    click(*_resumeBtn, this, [this] { press(RESUME_LEVEL); });
    click(*_replayBtn, this, [this] { press(RESTART_LEVEL); });
    click(*_exitBtn, this, [this] { press(EXIT_LEVEL); });
    click(*_shopBtn, this, [this] { shopPressed(); });
    // The ranking button plays no sound.
    _rankingBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "press"),
                                  [this](fw::Event&) { rankingPressed(); });

    addChild(_panel);
    _panel->setVisible(false);
    _panel->setX(-_panel->width());
}

void PauseMenu::press(const char* event) {
    if (_active) {
        dispatchEventWith(event);
    }
}

void PauseMenu::shopPressed() {
    if (_active && ShopPopup::hasInstance()) {
        ShopPopup::getInstance().display();
    }
}

void PauseMenu::rankingPressed() {
    if (!_active) {
        return;
    }
    if (social_->isAuthenticated()) {
        social_->showRanking();
        return;
    }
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
    if (!_panel) {
        return;
    }
    _active = true;
    _panel->setVisible(true);
    if (clock_) {
        clock_->removeTweens(_panel.get());
        clock_->tween(_panel, SLIDE_TIME, {{"x", 0.0}}, "easeOutBack");
    } else {
        _panel->setX(0);
    }
}

void PauseMenu::hidePauseMenu() {
    if (!_panel) {
        return;
    }
    _active = false;
    const double out = -_panel->width();
    auto alive = alive_.watch();
    auto done = [this, alive] {
        if (!alive || destroyed_) {
            return;
        }
        dispatchEventWith(HIDDEN);
    };
    if (clock_) {
        clock_->removeTweens(_panel.get());
        clock_->tween(_panel, SLIDE_TIME, {{"x", out}}, "easeInBack")->onComplete(done);
    } else {
        _panel->setX(out);
        done();
    }
}

void PauseMenu::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    _active = false;
    if (!_panel) {
        return;
    }
    if (clock_) {
        clock_->removeTweens(_panel.get());
    }
    _bg->removeFromParent(true);
    for (fw::Button* b :
         {static_cast<fw::Button*>(_replayBtn.get()), static_cast<fw::Button*>(_exitBtn.get()),
          static_cast<fw::Button*>(_resumeBtn.get()), static_cast<fw::Button*>(_soundBtn.get()),
          static_cast<fw::Button*>(_shopBtn.get()), static_cast<fw::Button*>(_rankingBtn.get())}) {
        b->removeEventListenersOf(this);
        b->removeFromParent(true);
    }
    _panel->removeFromParent(true);
}

}  // namespace zindo::orvid
