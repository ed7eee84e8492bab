/*
 * Loads queued files on worker threads and hands the results over on the thread that calls
 * update(). Paths are first collected by enqueue(), then loadQueue() lists the files and starts
 * the workers, and each update() takes finished results in queue order. Images and sounds are
 * added as they come; atlases and fonts wait until the whole queue is in, because they may use
 * images from anywhere in it. A bad file adds a line to the error list and still counts as
 * progress. The finished assets are kept by name, and fonts are entered in FontRegistry too.
 */
#include "platform/assets/AssetManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/assets/AssetError.h"
#include "platform/assets/BitmapFontDescription.h"
#include "platform/assets/NameOrder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/ImageDecoder.h"
#include "platform/log/LogChannel.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

enum class Kind { Image, Xml, Font, Sound, Missing };

// No value means the file is skipped with a trace line, not reported as an error. Missing is not
// chosen here; loadQueue() sets it for paths that do not exist.
std::optional<Kind> kindOf(const fs::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        return Kind::Image;
    }
    if (ext == ".xml") {
        return Kind::Xml;
    }
    if (ext == ".fnt") {
        return Kind::Font;
    }
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") {
        return Kind::Sound;
    }
    return std::nullopt;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw AssetError(path, 0, "cannot open file");
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Asset names drop both folder and extension, so "a/ui.png" and "b/ui.jpg" are both "ui", and the
// one handed over later replaces the other.
std::string stemOf(const std::string& path) {
    return fs::path(path).stem().string();
}

// The root element's name of an XML text, without a full parse.
std::string rootElementName(const std::string& text) {
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Steps over the XML declaration, comments and the doctype. In a text that begins with an
        // xml declaration followed by a font element, the first "<" is skipped because "?" follows
        // it, and the second gives "font".
        if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!')) {
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(" \t\r\n/>", i + 1);
        return text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    return {};
}

// The file's bytes, checked and sized from its header; its pixels are decoded when first drawn.
std::shared_ptr<TextureData> readImage(const std::string& path) {
    return TextureData::fromFile(path);
}

}  // namespace

// The state of one load, shared by the workers and the main thread. The jobs, the two name sets
// and the device are set before the threads start and are only read by them. A worker writes only
// the result whose index it claimed, and the main thread touches that result only after its ready
// flag is set. The fields from onProgress down belong to the main thread.
struct AssetManager::Load {
    struct Job {
        Kind kind;
        std::string path;
        std::string name;
        double scale;
        bool repeat;
    };
    struct Result {
        std::shared_ptr<TextureData> image;  // kept encoded: decoded when first drawn
        std::shared_ptr<Sound> sound;
        std::optional<TextureAtlas::Description> atlas;
        std::optional<BitmapFontDescription> font;
        std::map<std::string, std::shared_ptr<TextureData>>
            extraImages;  // by name: images the queue did not hold
        std::string error;
    };

    std::vector<Job> jobs;
    std::vector<Result> results;
    std::unique_ptr<std::atomic<bool>[]> ready;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable readyChanged;
    std::set<std::string> queuedImages;  // names of the images in this queue
    std::set<std::string> heldImages;    // names of textures the manager held when the load began
    std::vector<std::thread> workers;
    AudioDevice* device = nullptr;

    ProgressCallback onProgress;
    std::size_t handedOver = 0;         // raw results taken on the main thread
    std::vector<std::size_t> deferred;  // atlases and fonts, built after every image is in
    std::size_t deferredDone = 0;
    std::size_t completed = 0;  // assets fully added (the progress)
    std::map<std::string, std::shared_ptr<Texture>> imagesOfThisLoad;
    std::set<std::string> consumed;  // images that became atlas or font pages
    double lastReported = -1.0;
    bool finished = false;

    // Reads an image the queue does not hold (an atlas image or a font page), unless the manager has it.
    void readExtraImage(Result& r, const fs::path& folder, const std::string& file) {
        std::string name = stemOf(file);
        // The name sets are copies made before the load, so a worker can decide this without
        // reading the manager's texture map, which the main thread changes meanwhile.
        if (queuedImages.count(name) != 0 || heldImages.count(name) != 0 || r.extraImages.count(name) != 0) {
            return;
        }
        r.extraImages.emplace(name, readImage((folder / file).string()));
    }

    void run(std::size_t i) {
        const Job& job = jobs[i];
        Result& r = results[i];
        try {
            fs::path folder = fs::path(job.path).parent_path();
            switch (job.kind) {
                case Kind::Image:
                    r.image = readImage(job.path);
                    break;
                case Kind::Sound:
                    r.sound = Sound::fromFile(job.path);
                    if (device != nullptr) {
                        device->prepare(*r.sound);  // decoding here keeps it off the frame
                    }
                    break;
                case Kind::Xml: {
                    std::string text = readText(job.path);
                    std::string root = rootElementName(text);
                    // Fonts and atlases can both come as .xml, so the root element decides;
                    // anything other than "font" is treated as an atlas.
                    if (root == "font") {
                        r.font = BitmapFontDescription::parseXml(text, job.path);
                    } else {
                        r.atlas = TextureAtlas::parse(text, job.path);
                        if (!r.atlas->imagePath.empty()) {
                            readExtraImage(r, folder, r.atlas->imagePath);
                        }
                    }
                    break;
                }
                case Kind::Font:
                    r.font = BitmapFontDescription::parse(readText(job.path), job.path);
                    break;
                case Kind::Missing:
                    throw AssetError(job.path, 0, "no such file or folder");
            }
            if (r.font) {
                for (const auto& [id, file] : r.font->pages) {
                    readExtraImage(r, folder, file);
                }
            }
        } catch (const std::exception& e) {
            // An exception that left a worker thread would end the program, so its text is kept
            // and handOverNext() throws it again on the main thread.
            r.error = e.what();
        }
    }

    void work() {
        while (!cancelled) {
            // Each fetch_add gives out a different index, so no job runs twice. With 5 jobs and 2
            // workers, indices 0 to 4 are run and each worker stops when it draws 5 or more.
            // Cancelling is noticed only between jobs.
            std::size_t i = next.fetch_add(1);
            if (i >= jobs.size()) {
                return;
            }
            run(i);
            {
                // The flag is atomic, yet it is set under the mutex: otherwise it could change
                // between the main thread's test and its sleep, and the wake-up would be lost.
                std::lock_guard lock(mutex);
                ready[i] = true;
            }
            readyChanged.notify_all();
        }
    }

    void join() {
        for (auto& t : workers) {
            if (t.joinable()) {
                t.join();
            }
        }
        workers.clear();
    }

    std::size_t total() const { return jobs.size(); }
};

AssetManager::AssetManager(double scaleFactor) : scaleFactor_(scaleFactor) {}

// The workers hold a raw pointer to the load, and destroying a joinable std::thread ends the
// program, so they must be stopped and joined first.
AssetManager::~AssetManager() {
    cancelLoad();
}

void AssetManager::setTraceSink(TraceSink sink) {
    traceSink_ = std::move(sink);
}

void AssetManager::trace(const std::string& line) const {
    if (traceSink_) {
        traceSink_(line);
    } else {
        static const LogChannel channel("AssetManager");
        channel.info(line);
    }
}

void AssetManager::enqueue(const std::string& path) {
    enqueueWithOptions(path, TextureOptions{});
}

void AssetManager::enqueueWithOptions(const std::string& path, TextureOptions options) {
    // Once a load has finished, enqueuing is allowed again, even from the progress callback,
    // because update() marks the load finished before it reports 1.
    if (isLoading()) {
        throw std::logic_error("Cannot enqueue while the queue is being loaded");
    }
    queue_.push_back(QueueEntry{path, options});
}

// Drops only what has not been started; a running load has already taken its entries out of the
// queue.
void AssetManager::purgeQueue() {
    queue_.clear();
}

bool AssetManager::isLoading() const {
    return load_ && !load_->finished;
}

// Turns the queue into jobs on the calling thread, starts the workers and returns without waiting.
// Nothing becomes available until update() is called.
void AssetManager::loadQueue(ProgressCallback onProgress) {
    if (isLoading()) {
        throw std::logic_error("The queue is already being loaded");
    }
    auto load = std::make_shared<Load>();
    load->onProgress = std::move(onProgress);
    load->device = audioDevice_;
    auto addFile = [&](const fs::path& file, const TextureOptions& options) {
        auto kind = kindOf(file);
        if (!kind) {
            trace("skipping " + file.string() + ": not an asset type");
            return;
        }
        // A scale of 0 or less in the options means the manager's own: with a factor of 2, an
        // option of 0 gives 2 and an option of 1 gives 1.
        double scale = options.scale > 0 ? options.scale : scaleFactor_;
        load->jobs.push_back(Load::Job{*kind, file.string(), file.stem().string(), scale, options.repeat});
        if (*kind == Kind::Image) {
            load->queuedImages.insert(file.stem().string());
        }
    };
    for (const auto& entry : queue_) {
        std::error_code ec;
        fs::path path(entry.path);
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
                if (it->is_regular_file(ec)) {
                    files.push_back(it->path());
                }
            }
            // Directory order differs between systems. Sorting fixes the order of the jobs, and
            // with it which of two files of the same name wins.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                addFile(f, entry.options);
            }
        } else if (!fs::exists(path, ec)) {
            // A missing folder or file is an error of the load, not an empty success.
            load->jobs.push_back(Load::Job{Kind::Missing, path.string(), path.stem().string(), 0.0, false});
        } else {
            addFile(path, entry.options);
        }
    }
    queue_.clear();
    for (const auto& [name, texture] : textures_) {
        load->heldImages.insert(name);
    }
    load->results.resize(load->jobs.size());
    // Atomics can be neither copied nor moved, so a resized vector could not hold them; a plain
    // array of the final size can.
    load->ready = std::make_unique<std::atomic<bool>[]>(load->jobs.size());
    for (std::size_t i = 0; i < load->jobs.size(); ++i) {
        load->ready[i] = false;
    }
    // The hardware count may be reported as 0, which becomes 1 worker, while 16 becomes 4. A set
    // worker count skips this clamp. Neither exceeds the number of jobs, so an empty queue starts
    // no thread and the next update() reports 1 at once.
    int workers = workerCount_ > 0
                      ? workerCount_
                      : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    workers = std::min<int>(workers, static_cast<int>(load->jobs.size()));
    for (int w = 0; w < workers; ++w) {
        // The raw pointer stays valid because the threads are joined before a load is released: by
        // handOverNext() after the last result, or by cancelLoad().
        load->workers.emplace_back([raw = load.get()] { raw->work(); });
    }
    load_ = std::move(load);
}

// Does one step on the main thread: takes the next raw result, or, once all are taken, builds one
// atlas or font. Returns true if a step was done, even a failed one, and false if nothing is left
// or, without wait, if the next result is not ready. Results go strictly in queue order, so a slow
// file holds back finished ones behind it.
bool AssetManager::handOverNext(bool wait) {
    Load& load = *load_;
    if (load.handedOver < load.total()) {
        std::size_t i = load.handedOver;
        if (!load.ready[i]) {
            if (!wait) {
                return false;
            }
            std::unique_lock lock(load.mutex);
            load.readyChanged.wait(lock, [&] { return load.ready[i].load(); });
        }
        // Counted before the work, so a result that fails is not taken a second time.
        ++load.handedOver;
        Load::Job& job = load.jobs[i];
        Load::Result& r = load.results[i];
        try {
            if (!r.error.empty()) {
                throw std::runtime_error(r.error);
            }
            if (r.image) {
                auto texture = Texture::fromData(std::move(r.image), job.scale, job.repeat);
                r.image.reset();
                load.imagesOfThisLoad[job.name] = texture;
                addTexture(job.name, std::move(texture));
                ++load.completed;
            } else if (r.sound) {
                r.sound->setName(job.name);
                addSound(job.name, std::move(r.sound));
                ++load.completed;
            } else {
                // Not counted as completed yet; that happens when the atlas or font is built. With
                // three images and one atlas, progress stands at 0.75 until then.
                load.deferred.push_back(i);  // built once every image of the queue is in
            }
        } catch (const std::exception& e) {
            // A bad file costs its asset, never the queue: the progress still reaches 1.
            errors_.push_back(e.what());
            trace(std::string("error: ") + e.what());
            r = Load::Result{};
            ++load.completed;
        }
        // Every job has run by now, so the workers have at most to find that no index is left, and
        // the join is short.
        if (load.handedOver == load.total()) {
            load.join();
        }
        return true;
    }
    if (load.deferredDone < load.deferred.size()) {
        std::size_t i = load.deferred[load.deferredDone++];
        Load::Job& job = load.jobs[i];
        Load::Result& r = load.results[i];
        // The texture of an image: this queue's, one already held, or one read beside the file.
        std::vector<std::string> consumed;
        auto imageNamed = [&](const std::string& file) -> std::shared_ptr<Texture> {
            std::string name = stemOf(file);
            // Images read beside the file come first and are moved out, as they belong to this
            // result alone. They never enter the texture map, so they need no entry in the
            // consumed list.
            if (auto it = r.extraImages.find(name); it != r.extraImages.end()) {
                auto t = Texture::fromData(std::move(it->second), job.scale, job.repeat);
                r.extraImages.erase(it);
                return t;
            }
            auto it = textures_.find(name);
            if (it == textures_.end()) {
                return nullptr;
            }
            consumed.push_back(name);
            return it->second;
        };
        try {
            if (r.atlas) {
                // An atlas goes by the name of its image, not of its own file: "ui.xml" with image
                // "sheet.png" is added as "sheet". Without an image path, both the image looked up
                // and the atlas are called "ui".
                std::string imageName = r.atlas->imagePath.empty() ? job.name : stemOf(r.atlas->imagePath);
                auto texture = imageNamed(r.atlas->imagePath.empty() ? job.name : r.atlas->imagePath);
                if (!texture) {
                    throw AssetError(job.path, 0, "atlas image \"" + r.atlas->imagePath + "\" is not loaded");
                }
                auto atlas = std::make_shared<TextureAtlas>(texture, *r.atlas, job.path);
                addTextureAtlas(imageName, std::move(atlas));
            } else if (r.font) {
                std::map<int, std::shared_ptr<Texture>> pages;
                for (const auto& [id, file] : r.font->pages) {
                    auto texture = imageNamed(file);
                    if (!texture) {
                        throw AssetError(job.path, 0, "font page \"" + file + "\" is not loaded");
                    }
                    pages[id] = texture;
                }
                auto font = std::make_shared<BitmapFont>(*r.font, pages, job.path);
                // Fonts are found by the name the font itself gives, not by the file's name.
                std::string face = font->name();
                addBitmapFont(face, std::move(font));
            }
            // Reached only on success: if an atlas or font fails, this step does not mark its
            // images as used, so they can remain as ordinary textures.
            load.consumed.insert(consumed.begin(), consumed.end());
        } catch (const std::exception& e) {
            errors_.push_back(e.what());
            trace(std::string("error: ") + e.what());
        }
        // Frees the parsed description and any unused images now instead of at the end of the
        // load.
        r = Load::Result{};
        ++load.completed;
        if (load.deferredDone == load.deferred.size()) {
            // The page images of this queue are part of its atlases and fonts now, not textures of their
            // own (several fonts may share a page, so this waits for the last one).
            for (const auto& name : load.consumed) {
                // A texture that was held before and not loaded again by this queue stays
                // available under its name, even if an atlas or font used it.
                if (load.imagesOfThisLoad.count(name) != 0) {
                    textures_.erase(name);
                }
            }
        }
        return true;
    }
    return false;
}

void AssetManager::update() {
    if (!load_ || load_->finished) {
        return;
    }
    auto load = load_;  // the callback may purge or start another load
    // With a set number of assets per call, each step waits for its worker, so the same number of
    // steps is done on any machine. Otherwise the call never waits for a worker, and stops when
    // the time budget is spent; the budget is checked after each step, so one long step can exceed
    // it.
    if (assetsPerUpdate_ > 0) {
        for (int n = 0; n < assetsPerUpdate_ && handOverNext(true);) {
            ++n;
        }
    } else {
        auto start = std::chrono::steady_clock::now();
        while (handOverNext(false)) {
            std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (spent.count() >= frameBudget_) {
                break;
            }
        }
    }
    bool done = load->completed >= load->total() && load->handedOver == load->total() &&
                load->deferredDone == load->deferred.size();
    // For an empty queue done is already true, which also avoids dividing 0 by 0.
    double ratio = done ? 1.0 : static_cast<double>(load->completed) / static_cast<double>(load->total());
    if (done) {
        load->finished = true;
    }
    // Reports only growth. The last value starts at -1, so a first ratio of 0 is reported as well,
    // while steps that complete no asset are silent.
    if (ratio > load->lastReported) {
        load->lastReported = ratio;
        if (load->onProgress) {
            auto callback = load->onProgress;  // kept alive even if the callback replaces the load
            UncaughtErrors::guard("asset queue progress", [&] { callback(ratio); });
        }
    }
}

void AssetManager::loadQueueNow(ProgressCallback onProgress) {
    // Comes before the setting is changed, so if it throws because a load is running, the number
    // of assets per update is left as it was.
    loadQueue(std::move(onProgress));
    int saved = assetsPerUpdate_;
    // A positive count selects the waiting branch of update(), and one this large lets a single
    // call go through the queue instead of spinning on results that are not ready.
    assetsPerUpdate_ = 1 << 30;
    auto load = load_;
    // The progress callback may cancel this load or start another; the loop then ends instead of
    // driving a load it did not start.
    while (load_ == load && !load->finished) {
        update();
    }
    assetsPerUpdate_ = saved;
}

// Blocks until the files being read at this moment are done. Assets already handed over stay, and
// the rest are dropped.
void AssetManager::cancelLoad() {
    if (!load_) {
        return;
    }
    load_->cancelled = true;
    load_->join();
    // Others may still hold this load, as update() and loadQueueNow() do during the callback; the
    // flag tells them it is over.
    load_->finished = true;
    load_.reset();
}

// A texture added under its own name wins over an atlas region of the same name; after that the
// first atlas that has the name is used.
std::shared_ptr<Texture> AssetManager::getTexture(std::string_view name) const {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second;
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto t = atlas->getTexture(name)) {
            return t;
        }
    }
    trace("no texture named \"" + std::string(name) + "\"");
    return nullptr;
}

bool AssetManager::hasTexture(std::string_view name) const {
    if (textures_.find(name) != textures_.end()) {
        return true;
    }
    return std::any_of(atlases_.begin(), atlases_.end(),
                       [&](const auto& a) { return a.second->hasRegion(name); });
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::set<std::string> names;
    // The map is sorted, so names sharing a prefix lie together: for "run_" the walk starts at the
    // first such name and stops at, say, "rust". The set then merges names that occur both alone
    // and in an atlas.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        if (prefix.empty() || NameOrder::isFrameOf(it->first, prefix)) {
            names.insert(it->first);
        }
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        for (auto& n : atlas->getNames(prefix)) {
            names.insert(std::move(n));
        }
    }
    std::vector<std::string> out(names.begin(), names.end());
    // The set is in plain string order, so the names are sorted again into the order that
    // NameOrder defines.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return NameOrder::less(a, b); });
    return out;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const auto& name : getTextureNames(prefix)) {
        out.push_back(getTexture(name));
    }
    if (out.empty()) {
        trace("no textures for the prefix \"" + std::string(prefix) + "\"");
    }
    return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(std::string_view name) const {
    if (auto it = atlases_.find(name); it != atlases_.end()) {
        return it->second;
    }
    trace("no texture atlas named \"" + std::string(name) + "\"");
    return nullptr;
}

std::shared_ptr<BitmapFont> AssetManager::getBitmapFont(std::string_view name) const {
    if (auto it = fonts_.find(name); it != fonts_.end()) {
        return it->second;
    }
    trace("no bitmap font named \"" + std::string(name) + "\"");
    return nullptr;
}

std::shared_ptr<Sound> AssetManager::getSound(std::string_view name) const {
    if (auto it = sounds_.find(name); it != sounds_.end()) {
        return it->second;
    }
    trace("no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

// Takes every sound whose name starts with the prefix, without the frame test used for textures:
// "hit" also gives "hitbox".
std::vector<std::string> AssetManager::getSoundNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = sounds_.lower_bound(prefix); it != sounds_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        out.push_back(it->first);
    }
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return NameOrder::less(a, b); });
    return out;
}

bool AssetManager::hasTextureAtlas(std::string_view name) const {
    return atlases_.find(name) != atlases_.end();
}

bool AssetManager::hasBitmapFont(std::string_view name) const {
    return fonts_.find(name) != fonts_.end();
}

bool AssetManager::hasSound(std::string_view name) const {
    return sounds_.find(name) != sounds_.end();
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        return;
    }
    if (textures_.count(name) != 0) {
        trace("texture name \"" + name + "\" was in use; the previous texture is replaced");
    } else if (verbose_) {
        trace("adding texture \"" + name + "\"");
    }
    // A texture that already has a name keeps it, so adding it under a second name does not rename
    // it.
    if (texture->name().empty()) {
        texture->setName(name);
    }
    textures_[name] = std::move(texture);
}

void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    if (!atlas) {
        return;
    }
    if (atlases_.count(name) != 0) {
        trace("atlas name \"" + name + "\" was in use; the previous atlas is replaced");
    } else if (verbose_) {
        trace("adding texture atlas \"" + name + "\"");
    }
    atlases_[name] = std::move(atlas);
}

void AssetManager::addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (!font) {
        return;
    }
    if (fonts_.count(name) != 0) {
        trace("font name \"" + name + "\" was in use; the previous font is replaced");
    } else if (verbose_) {
        trace("adding bitmap font \"" + name + "\"");
    }
    // Must come before the next line, which moves the font away.
    FontRegistry::add(name, font);
    fonts_[name] = std::move(font);
}

void AssetManager::addSound(const std::string& name, std::shared_ptr<Sound> sound) {
    if (!sound) {
        return;
    }
    if (sounds_.count(name) != 0) {
        trace("sound name \"" + name + "\" was in use; the previous sound is replaced");
    } else if (verbose_) {
        trace("adding sound \"" + name + "\"");
    }
    sounds_[name] = std::move(sound);
}

void AssetManager::removeTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        if (verbose_) {
            trace("removing texture \"" + std::string(name) + "\"");
        }
        textures_.erase(it);
    }
}

void AssetManager::removeTextureAtlas(std::string_view name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) {
        if (verbose_) {
            trace("removing texture atlas \"" + std::string(name) + "\"");
        }
        atlases_.erase(it);
    }
}

void AssetManager::removeBitmapFont(std::string_view name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) {
        if (verbose_) {
            trace("removing bitmap font \"" + std::string(name) + "\"");
        }
        // Done before the erase, which ends the iterator's life and may free the font it points
        // to.
        FontRegistry::remove(name, it->second.get());
        fonts_.erase(it);
    }
}

void AssetManager::removeSound(std::string_view name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) {
        if (verbose_) {
            trace("removing sound \"" + std::string(name) + "\"");
        }
        sounds_.erase(it);
    }
}

void AssetManager::purge() {
    // Comes first so that no later update() can add results of the old load to the emptied maps.
    cancelLoad();
    queue_.clear();
    // The registry entries are removed while the map still holds the names and pointers needed to
    // find them.
    for (const auto& [name, font] : fonts_) {
        FontRegistry::remove(name, font.get());
    }
    textures_.clear();
    atlases_.clear();
    fonts_.clear();
    sounds_.clear();
}

}  // namespace fw
