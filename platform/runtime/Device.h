#pragma once

#include <string>

namespace fw {

// Facts about the device the game runs on. The backend fills them at start-up; tests set them freely.
class Device {
public:
    int screenWidthPx() const { return screenWidthPx_; }
    int screenHeightPx() const { return screenHeightPx_; }
    double dpi() const { return dpi_; }
    const std::string& manufacturer() const { return manufacturer_; }
    const std::string& language() const { return language_; }  // e.g. "fr", "en", "zh-CN"
    bool isDebugger() const { return debugger_; }              // runs under a debugger (a switch)
    bool deviceInfoAvailable() const { return deviceInfoAvailable_; }

    void setScreenSize(int widthPx, int heightPx);
    void setDpi(double dpi);
    void setManufacturer(std::string manufacturer) { manufacturer_ = std::move(manufacturer); }
    void setLanguage(std::string language) { language_ = std::move(language); }
    void setDebugger(bool debugger) { debugger_ = debugger; }
    void setDeviceInfoAvailable(bool available) { deviceInfoAvailable_ = available; }

    // Screen diagonal in inches (0 when the dpi is unknown).
    double diagonalInches() const;

    static Device& instance();  // the application's device facts

private:
    int screenWidthPx_ = 854;
    int screenHeightPx_ = 480;
    double dpi_ = 160.0;
    std::string manufacturer_ = "Desktop";
    std::string language_ = "fr";
    bool debugger_ = false;
    bool deviceInfoAvailable_ = true;
};

}  // namespace fw
