#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/TextureAtlas.h"
#include "platform/audio/Sound.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"

namespace fw {

class AudioDevice;

// Loads and keeps the game's textures, atlases, bitmap fonts and sounds by name.
//
// Queue files or whole folders (folders recursively, files in name order) with enqueue(); an asset's
// name is its file name without folder and extension. Then loadQueue(onProgress) starts the load:
// files are read and parsed on worker threads (images only checked: they stay encoded until first drawn,
// see TextureData), and update(), called once per frame on the main thread,
// hands the results over and reports the progress. The progress rises monotonically and its last report
// is exactly 1.0 (also for an empty queue, on the next update). Every report comes from update().
//
// What the files become, by extension:
//   .png .jpg .jpeg  a texture, at the queue entry's scale (default: the manager's), repeat-wrapped when
//                    asked;
//   .xml             <TextureAtlas>: an atlas named after its image's file name; the image texture
//                    (queued beside it, or read from the folder of the .xml) then leaves the texture list.
//                    <font>: a bitmap font in the XML variant of the BMFont format;
//   .fnt             a bitmap font (BMFont text or XML), registered under its face name; its page images
//                    are taken from the queue or read from the .fnt's folder, and leave the texture list;
//   .mp3 .ogg .wav   a sound (kept encoded; see Sound).
// Other files are skipped with a trace. A file that fails (missing, corrupt, malformed) is traced with
// its error (file and line), recorded in errors(), and the rest of the queue loads.
//
// Look-ups return nullptr (or an empty list) for unknown names, with a debug trace; the has* checks are
// silent. Everything is handed out as shared handles, so removing an asset that a display object still
// shows only drops the manager's reference.
class AssetManager {
public:
    struct TextureOptions {
        double scale = 0.0;  // 0: the manager's scale
        bool repeat = false;
    };
    using ProgressCallback = std::function<void(double ratio)>;
    using TraceSink = std::function<void(const std::string& line)>;

    explicit AssetManager(double scaleFactor = 1.0);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    double scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double scale) { scaleFactor_ = scale; }
    // Traces every asset added or removed (errors and unknown names are traced in any case).
    void setVerbose(bool verbose) { verbose_ = verbose; }
    // Where trace lines go; an empty sink restores the default (the log, channel "AssetManager").
    void setTraceSink(TraceSink sink);
    // When set, each loaded sound is prepared (decoded) by the device on the worker thread that read it.
    // The device must outlive the loads.
    void setAudioDevice(AudioDevice* device) { audioDevice_ = device; }
    // Worker threads used for a load (default: up to 4, by the machine's cores).
    void setWorkerCount(int workers) { workerCount_ = workers; }
    // Main-thread time update() may spend per frame (seconds; default 0.008). Ignored in fixed mode.
    void setFrameBudget(double seconds) { frameBudget_ = seconds; }
    // Fixed mode (n > 0): every update() hands over exactly n assets, waiting for the workers when needed,
    // so a load takes the same number of frames on every run (headless and reproducible runs). 0: off.
    void setAssetsPerUpdate(int n) { assetsPerUpdate_ = n; }

    // Queue a file or a folder. Throws std::logic_error while a load runs.
    void enqueue(const std::string& path);
    void enqueueWithOptions(const std::string& path, TextureOptions options);
    std::size_t numQueuedAssets() const { return queue_.size(); }
    void purgeQueue();

    // Starts loading the queue (which is then empty). Throws std::logic_error while a load runs.
    void loadQueue(ProgressCallback onProgress);
    bool isLoading() const;
    // Once per frame on the main thread. Exceptions of the progress callback go to UncaughtErrors.
    void update();
    // Loads the queue to its end before returning (tools, tests). The callback hears every report.
    void loadQueueNow(ProgressCallback onProgress = {});
    // Errors of the loads so far ("file:line: message"), oldest first.
    const std::vector<std::string>& errors() const { return errors_; }

    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Textures of atlases and single pictures whose names are frames of `prefix` (see NameOrder), in
    // natural order; all textures for an empty prefix.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::shared_ptr<BitmapFont> getBitmapFont(std::string_view name) const;
    std::shared_ptr<Sound> getSound(std::string_view name) const;
    std::vector<std::string> getSoundNames(std::string_view prefix = {}) const;
    bool hasTexture(std::string_view name) const;
    bool hasTextureAtlas(std::string_view name) const;
    bool hasBitmapFont(std::string_view name) const;
    bool hasSound(std::string_view name) const;

    // A name in use is replaced (with a trace).
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    // Also registers the font for text fields under `name`.
    void addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    void addSound(const std::string& name, std::shared_ptr<Sound> sound);

    void removeTexture(std::string_view name);
    // Removes the atlas, and with it every region texture from the look-ups.
    void removeTextureAtlas(std::string_view name);
    // Also unregisters the font from text fields (when the registered font is this one).
    void removeBitmapFont(std::string_view name);
    void removeSound(std::string_view name);
    // Removes every asset and cancels a running load (its callback is not called again).
    void purge();

private:
    struct Load;
    struct QueueEntry {
        std::string path;
        TextureOptions options;
    };

    void trace(const std::string& line) const;
    void cancelLoad();
    // Hands over the next asset of the running load; false when it is not ready (or nothing is left).
    bool handOverNext(bool wait);
    void finishLoad();

    double scaleFactor_;
    bool verbose_ = false;
    TraceSink traceSink_;
    AudioDevice* audioDevice_ = nullptr;
    int workerCount_ = 0;
    double frameBudget_ = 0.008;
    int assetsPerUpdate_ = 0;

    std::vector<QueueEntry> queue_;
    std::shared_ptr<Load> load_;
    std::vector<std::string> errors_;

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<TextureAtlas>, std::less<>> atlases_;
    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts_;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds_;
};

}  // namespace fw
