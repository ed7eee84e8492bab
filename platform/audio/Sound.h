#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fw {

// A sound asset: the encoded bytes of an MP3, Ogg (Vorbis or Opus) or WAV file, checked and measured when
// it is made. Decoding to samples is the audio device's business (the SDL device decodes on first use or
// in prepare(), the recording fake never does), so sounds can be loaded without an open audio device.
class Sound {
public:
    enum class Format { Wav, Ogg, Mp3 };

    // Reads a file; throws std::runtime_error naming the file when it is missing, empty or not one of the
    // three formats.
    static std::shared_ptr<Sound> fromFile(const std::string& path);
    // `nameForErrors` is used in messages and as the sound's name until setName.
    static std::shared_ptr<Sound> fromBytes(std::vector<std::uint8_t> bytes,
                                            const std::string& nameForErrors);

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    Format format() const { return format_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Duration of one play in seconds, read from the file's headers; 0 when it cannot be told.
    double length() const { return length_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A slot where an audio device keeps its decoded copy (released with the sound).
    std::shared_ptr<void> deviceData() const;
    void setDeviceData(std::shared_ptr<void> data) const;

    static const char* formatName(Format format);

private:
    Sound() = default;

    std::vector<std::uint8_t> bytes_;
    Format format_ = Format::Wav;
    double length_ = 0.0;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::string name_;
    mutable std::mutex deviceMutex_;
    mutable std::shared_ptr<void> deviceData_;
};

}  // namespace fw
