/*
 * Turns the shop's requests to its host into text lines that a test can compare in order. The
 * music calls also update the current tag, so getMusicTag answers according to what was last
 * played or stopped.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "orvid/data/IShopHost.h"

namespace zindo::testing {

// Records the shop's calls as lines; translations are "~" + key unless set in `texts`.
class RecordingShopHost : public orvid::IShopHost {
public:
    void showAlert(int id, const std::string& title, const std::string& message,
                   const std::string& button) override {
        calls.push_back("alert " + std::to_string(id) + " " + title + "|" + message + "|" + button);
    }
    void sendPage(const std::string& page, const std::string& objectId) override {
        // Without an object id the line ends at the page name, with no trailing space.
        calls.push_back("page " + page + (objectId.empty() ? "" : " " + objectId));
    }
    void sendAppEvent(const std::string& name, double valueToSum,
                      const std::map<std::string, std::string>& parameters) override {
        // The cast drops the fraction, so a value of 4.99 is logged as 4.
        std::string line = "appEvent " + name + " " + std::to_string(static_cast<long long>(valueToSum));
        // The map iterates in key order, so the line does not depend on the order in which
        // parameters were added.
        for (const auto& [key, value] : parameters) {
            line += " " + key + "=" + value;
        }
        calls.push_back(line);
    }
    std::string getMusicTag() const override { return music; }
    void stopMusic(double fadeSeconds) override {
        // Keeps three characters of the six-decimal text, so 0.5 turns from 0.500000 into 0.5.
        calls.push_back("stopMusic " + std::to_string(fadeSeconds).substr(0, 3));
        music.clear();
    }
    void playMusic(const std::string& tag) override {
        calls.push_back("playMusic " + tag);
        music = tag;
    }
    std::string trans(const std::string& key) const override {
        const auto it = texts.find(key);
        return it != texts.end() ? it->second : "~" + key;
    }
    void delayNextInterstitial(int delayMs) override {
        calls.push_back("delayInterstitial " + std::to_string(delayMs));
    }

    std::string music;
    std::map<std::string, std::string> texts;
    std::vector<std::string> calls;
};

}  // namespace zindo::testing
