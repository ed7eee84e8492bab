/*
 * Moves the application from one screen to the next with the assets each needs, driven by a JSON
 * manifest of entries per screen id. loadScreen() compares the groups of the active and the target
 * screen, unloads what only the first has and queues what only the second has. Progress comes back
 * through onProgress(), which at ratio 1 leads to complete(), directly or through a delayed call,
 * and complete() registers sounds before showing the screen. lastLoadedScreen_ and
 * lastUnloadedScreen_ carry the switch across these steps. init() has to supply the asset manager
 * before a switch that loads something, because queueing goes through it.
 */
#include "utils/ScreenLoader.h"

#include <cctype>
#include <stdexcept>

#include "debug/Debug.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/ui/ScreenNavigator.h"
#include "sound/ISoundManager.h"
#include "utils/AssetsDictionary.h"
#include "utils/ILoading.h"

namespace zindo {

namespace {

// Set by the first construction and cleared by neither reset() nor the destructor, so a process
// makes at most one loader.
bool loaderMade = false;

// Only a JSON boolean true counts as set: an absent key, the number 1 or the text "true" all read
// as false.
bool flag(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// A missing or non-text name reads as "", so two unnamed entries compare as equal in difference().
std::string nameOf(const nlohmann::json& entry) {
    auto it = entry.find("name");
    if (it == entry.end() || !it->is_string()) {
        return "";
    }
    return it->get<std::string>();
}

std::string afterLastSlash(const std::string& text) {
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Formats a template whose {0}, {1}, ... are filled in order.
std::string format(std::string text, const std::vector<std::string>& values) {
    // Each slot is filled once, at its first occurrence; a value without a slot is dropped.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string slot = "{" + std::to_string(i) + "}";
        auto at = text.find(slot);
        if (at != std::string::npos) {
            text.replace(at, slot.size(), values[i]);
        }
    }
    return text;
}

}  // namespace

ScreenLoader& ScreenLoader::instance() {
    static ScreenLoader loader{Token{}};
    return loader;
}

ScreenLoader::ScreenLoader(Token) {
    if (loaderMade) {
        throw std::logic_error("Instantiation failed: Use ScreenLoader.instance instead of new.");
    }
    loaderMade = true;
}

ScreenLoader::~ScreenLoader() {
    // The delayed call captures this, so it must not outlive the loader.
    pendingShow_.cancel();
}

// An empty loader screen id or callback leaves the earlier setting in place, so values set before
// init() survive it. The record of the last loaded screen is not touched either.
void ScreenLoader::init(std::shared_ptr<fw::ScreenNavigator> navigator,
                        std::shared_ptr<fw::AssetManager> assetManager, const nlohmann::json& assetsByScreen,
                        const std::string& loaderScreen, Callback onLoadProgressCallback,
                        Callback onLoadCompleteCallback) {
    navigator_ = std::move(navigator);
    assetManager_ = std::move(assetManager);
    // Keeping the manifest an object, whatever was passed, lets setAssetsForScreen() index it by
    // screen id.
    assetsByScreen_ = assetsByScreen.is_object() ? assetsByScreen : nlohmann::json::object();
    if (!loaderScreen.empty()) {
        loaderScreenID = loaderScreen;
    }
    if (onLoadProgressCallback) {
        onLoadProgressCallback_ = std::move(onLoadProgressCallback);
    }
    if (onLoadCompleteCallback) {
        onLoadCompleteCallback_ = std::move(onLoadCompleteCallback);
    }
}

void ScreenLoader::reset() {
    pendingShow_.cancel();
    pendingShow_ = {};
    // The queue has to be purged while assetManager_ is still held, and only a load in progress
    // has one to purge.
    if (assetManager_ && loading_) {
        assetManager_->purgeQueue();
    }
    navigator_.reset();
    assetManager_.reset();
    assetsByScreen_ = nlohmann::json::object();
    onLoadProgressCallback_ = {};
    onLoadCompleteCallback_ = {};
    loaderScreen_.reset();
    lastLoadedScreen_.reset();
    lastUnloadedScreen_.reset();
    applicationFolder_.clear();
    juggler_ = nullptr;
    loading_ = false;
    active = true;
    delayBeforeScreen = 0.4;
    loaderScreenID.clear();
    soundManager = nullptr;
    globalAssetsPath.reset();
    soundAssetsPath = "audio";
    textureAssetsPath = "textures";
    textureAtlasAssetsPath = "textures";
    scaleFactor = 1;
}

bool ScreenLoader::isSoundEntry(const nlohmann::json& entry) {
    return flag(entry, "sound") || flag(entry, "music");
}

// Sound flags win: an entry marked both "music" and "atlas" is handled as a sound.
bool ScreenLoader::isAtlasEntry(const nlohmann::json& entry) {
    return !isSoundEntry(entry) && flag(entry, "atlas");
}

std::string ScreenLoader::assetName(const nlohmann::json& entry) {
    return afterLastSlash(nameOf(entry));
}

// Variants of a family share one tag, made by dropping a single final digit: "sfx/step2" gives
// "step2", then "step". Without the family flag, or without a final digit, the short name is the
// tag.
std::string ScreenLoader::soundTag(const nlohmann::json& entry) {
    std::string name = assetName(entry);
    if (flag(entry, "family") && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
        name.pop_back();
    }
    return name;
}

// With the family flag, "step1" is the first variant and gives false, while "step2" gives true.
// Only the last character is looked at.
bool ScreenLoader::isFurtherVariant(const nlohmann::json& entry) {
    const std::string name = assetName(entry);
    return flag(entry, "family") && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) &&
           name.back() != '1';
}

// An explicit "type" text wins; otherwise sounds default to mp3 and everything else, atlases
// included, to png.
std::string ScreenLoader::extensionOf(const nlohmann::json& entry) const {
    auto it = entry.find("type");
    if (it != entry.end() && it->is_string()) {
        return it->get<std::string>();
    }
    return isSoundEntry(entry) ? "mp3" : "png";
}

// globalAssetsPath, once set, replaces the application folder entirely and is joined as plain text
// with "/", not as a file system path.
std::string ScreenLoader::resolve(const std::string& path) const {
    if (globalAssetsPath) {
        return *globalAssetsPath + "/" + path;
    }
    return (applicationFolder_ / path).string();
}

std::string ScreenLoader::soundPath(const nlohmann::json& entry) const {
    return resolve(format("{0}/{1}.{2}", {soundAssetsPath, nameOf(entry), extensionOf(entry)}));
}

// Gives the image first and its XML description second. With scaleFactor 2 and the name "ui/menu",
// the default settings give "textures/2x/ui/menu.png" and "textures/2x/ui/menu.xml" under the root
// chosen by resolve().
std::vector<std::string> ScreenLoader::atlasPaths(const nlohmann::json& entry) const {
    const std::string s = std::to_string(scaleFactor);
    return {
        resolve(format("{0}/{1}x/{2}.{3}", {textureAtlasAssetsPath, s, nameOf(entry), extensionOf(entry)})),
        resolve(format("{0}/{1}x/{2}.xml", {textureAtlasAssetsPath, s, nameOf(entry)}))};
}

std::string ScreenLoader::texturePath(const nlohmann::json& entry) const {
    return resolve(format("{0}/{1}x/{2}.{3}", {textureAssetsPath, std::to_string(scaleFactor), nameOf(entry),
                                               extensionOf(entry)}));
}

// The pointer leads into assetsByScreen_, so it must not be kept across a change to the manifest.
// A value that is not an array counts as no group.
const nlohmann::json* ScreenLoader::group(const std::string& id) const {
    auto it = assetsByScreen_.find(id);
    if (it == assetsByScreen_.end() || !it->is_array()) {
        return nullptr;
    }
    return &*it;
}

// The entries of `from` whose name matches no entry of `other` (a missing `other` matches nothing).
std::vector<nlohmann::json> ScreenLoader::difference(const nlohmann::json* from,
                                                     const nlohmann::json* other) const {
    std::vector<nlohmann::json> result;
    if (!from) {
        return result;
    }
    // Names are compared in full, folder included: from [a, b] against [b, c] only a remains. The
    // result holds copies in manifest order, so later manifest changes do not affect it.
    for (const auto& entry : *from) {
        bool matched = false;
        // Null entries are rejected only when there is something to compare with; against a
        // missing or empty group they pass into the result, which is why unload() and
        // registerSounds() skip them.
        if (other && !other->empty()) {
            if (entry.is_null()) {
                throw std::invalid_argument("You have a null asset, check your _assetsByScreen");
            }
            for (const auto& candidate : *other) {
                if (candidate.is_null()) {
                    throw std::invalid_argument("You have a null asset, check your _assetsByScreen");
                }
                if (nameOf(candidate) == nameOf(entry)) {
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            result.push_back(entry);
        }
    }
    return result;
}

void ScreenLoader::showScreen(const std::string& id) {
    if (navigator_) {
        navigator_->showScreen(id);
    }
}

// The screen is held weakly, so this gives nullptr once it is gone. The temporary lock ends on
// return, so the pointer is for immediate use only.
ILoading* ScreenLoader::loaderScreen() const {
    auto screen = loaderScreen_.lock();
    return screen ? dynamic_cast<ILoading*>(screen.get()) : nullptr;
}

void ScreenLoader::loadScreen(const fw::Event& e) {
    loadScreen(e.type());
}

void ScreenLoader::loadScreen(const std::string& target) {
    if (target.empty()) {
        throw std::invalid_argument("No screen to load");
    }
    // An inactive loader acts as a plain navigator: it neither unloads nor loads and does not
    // record the screen. Asking again for the last loaded screen also just shows it.
    if (!active || (lastLoadedScreen_ && *lastLoadedScreen_ == target)) {
        showScreen(target);
        return;
    }
    // Both lists are worked out before the loader screen is shown, while the navigator still
    // reports the screen being left.
    const std::string current = navigator_ ? navigator_->activeScreenID() : "";
    const nlohmann::json* currentGroup = group(current);
    const nlohmann::json* targetGroup = group(target);
    const auto unloadList = difference(currentGroup, targetGroup);
    const auto loadList = difference(targetGroup, currentGroup);

    unload(&unloadList);

    if (!loaderScreenID.empty() && navigator_) {
        auto screen = navigator_->showScreen(loaderScreenID);
        // Throwing here comes before lastLoadedScreen_ changes, so a new attempt at the same
        // target is not taken for a repeat.
        if (!dynamic_cast<ILoading*>(screen.get())) {
            throw std::logic_error("The loaderScreen must implement ILoading");
        }
        loaderScreen_ = screen;
    }

    lastUnloadedScreen_ = lastLoadedScreen_;
    lastLoadedScreen_ = target;

    // With no root to read from, the target is shown at once and the completion callback follows,
    // with no wait and no sound registration.
    if (!globalAssetsPath && applicationFolder_.empty()) {
        Debug::log("ScreenLoader: the file system is missing, assets might not be loaded");
        showScreen(target);
        if (onLoadCompleteCallback_) {
            onLoadCompleteCallback_();
        }
        return;
    }

    // Nothing new to load means no wait, no callbacks and no sound registration.
    if (loadList.empty()) {
        showScreen(target);
        return;
    }

    // The asset manager is asked by short name, while the path queued uses the full name. What it
    // already holds is not queued again.
    for (const auto& entry : loadList) {
        const std::string name = assetName(entry);
        if (isSoundEntry(entry)) {
            if (!assetManager_->hasSound(name)) {
                assetManager_->enqueue(soundPath(entry));
            }
        } else if (isAtlasEntry(entry)) {
            if (!assetManager_->hasTextureAtlas(name)) {
                for (const auto& path : atlasPaths(entry)) {
                    assetManager_->enqueue(path);
                }
            }
        } else if (!assetManager_->hasTexture(name)) {
            if (flag(entry, "repeat")) {
                assetManager_->enqueueWithOptions(texturePath(entry), {0.0, true});
            } else {
                assetManager_->enqueue(texturePath(entry));
            }
        }
    }
    // Set before loadQueue() so that, should progress reach 1 within that call, the false written
    // by complete() is not overwritten.
    loading_ = true;
    assetManager_->loadQueue([this](double ratio) { onProgress(ratio); });
}

void ScreenLoader::onProgress(double ratio) {
    if (auto* loading = loaderScreen()) {
        loading->update(ratio);
    }
    if (onLoadProgressCallback_) {
        onLoadProgressCallback_();
    }
    // Only a ratio of exactly 1 finishes the load; 0.99 merely updates the display. Without a
    // juggler there is no wait, and with one the handle is kept so that reset() and the destructor
    // can cancel the call.
    if (ratio == 1.0) {
        if (juggler_) {
            pendingShow_ = juggler_->delayedCall([this] { complete(); }, delayBeforeScreen);
        } else {
            complete();
        }
    }
}

// loading_ drops first, so the callback already sees isLoading() as false. Sounds are registered
// before the screen is shown, so it can use them from its start. If unloadLastLoadedScreen() ran
// during the wait, no id is left and nothing is shown.
void ScreenLoader::complete() {
    loading_ = false;
    if (onLoadCompleteCallback_) {
        onLoadCompleteCallback_();
    }
    registerSounds();
    if (lastLoadedScreen_) {
        showScreen(*lastLoadedScreen_);
    }
}

void ScreenLoader::registerSounds() {
    if (!soundManager || !lastLoadedScreen_) {
        return;
    }
    const nlohmann::json* targetGroup = group(*lastLoadedScreen_);
    if (!targetGroup) {
        return;
    }
    std::vector<nlohmann::json> entries;
    // The comparison uses the recorded previous screen, since the navigator may be on the loader
    // screen by now. On the first load there is none and the whole group is taken.
    if (lastUnloadedScreen_) {
        entries = difference(targetGroup, group(*lastUnloadedScreen_));
    } else {
        entries.assign(targetGroup->begin(), targetGroup->end());
    }
    for (const auto& entry : entries) {
        if (entry.is_null() || !isSoundEntry(entry)) {
            continue;
        }
        // The sound is fetched under its own short name but registered under the tag: "step1" and
        // "step2" both go to "step", the second marked as a further variant.
        const std::string tag = flag(entry, "family") ? soundTag(entry) : assetName(entry);
        soundManager->registerSound(tag, assetManager_ ? assetManager_->getSound(assetName(entry)) : nullptr,
                                    isFurtherVariant(entry));
        if (flag(entry, "play")) {
            if (flag(entry, "music")) {
                soundManager->playMusic(tag, 0.5);
            } else {
                soundManager->playSound(tag, 0.5);
            }
        }
    }
}

// The dictionary is cleaned on every call, even for a null list, which is how callers ask for the
// cleaning alone.
void ScreenLoader::unload(const std::vector<nlohmann::json>* list) {
    AssetsDictionary::instance().clean();
    if (!list) {
        return;
    }
    for (const auto& entry : *list) {
        if (entry.is_null()) {
            continue;
        }
        const std::string name = assetName(entry);
        if (isSoundEntry(entry)) {
            if (soundManager) {
                // The tag is released before the asset manager removes the sound behind it.
                soundManager->unregisterSound(flag(entry, "family") ? soundTag(entry) : name);
            }
            if (assetManager_) {
                assetManager_->removeSound(name);
            }
        } else if (assetManager_) {
            if (isAtlasEntry(entry)) {
                assetManager_->removeTextureAtlas(name);
            } else {
                assetManager_->removeTexture(name);
            }
        }
    }
}

// The group must already exist as an array; setAssetsForScreen() can create one. Only the manifest
// changes, and nothing is loaded here.
void ScreenLoader::addAssetForScreen(const std::string& screenID, const nlohmann::json& asset) {
    auto it = assetsByScreen_.find(screenID);
    if (it == assetsByScreen_.end() || !it->is_array()) {
        throw std::invalid_argument("No asset group for the screen " + screenID);
    }
    it->push_back(asset);
}

void ScreenLoader::removeAssetForScreen(const std::string& screenID, const std::string& name) {
    auto it = assetsByScreen_.find(screenID);
    if (it == assetsByScreen_.end() || !it->is_array()) {
        throw std::invalid_argument("No asset group for the screen " + screenID);
    }
    // Walking backwards keeps the indexes still to visit valid after an erase, and every duplicate
    // goes. The name must match in full: "step2" does not remove "sfx/step2".
    for (std::size_t i = it->size(); i-- > 0;) {
        if (nameOf((*it)[i]) == name) {
            it->erase(i);
        }
    }
}

void ScreenLoader::setAssetsForScreen(const std::string& screenID, const nlohmann::json& assetsForScreen) {
    assetsByScreen_[screenID] = assetsForScreen;
}

// Unloads the whole group, including entries other screens share, and leaves lastLoadedScreen_ as
// it is.
void ScreenLoader::unloadScreen(const std::string& screenToUnload) {
    const nlohmann::json* list = group(screenToUnload);
    if (!list) {
        unload(nullptr);
        return;
    }
    std::vector<nlohmann::json> entries(list->begin(), list->end());
    unload(&entries);
}

void ScreenLoader::unloadLastLoadedScreen() {
    if (lastLoadedScreen_) {
        unloadScreen(*lastLoadedScreen_);
    } else {
        unload(nullptr);
    }
    // Cleared last, because unloadScreen() works on a reference to this id. Afterwards a request
    // for the same screen takes the full path through loadScreen() again.
    lastLoadedScreen_.reset();
}

}  // namespace zindo
