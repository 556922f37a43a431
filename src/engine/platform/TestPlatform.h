/*
 * Stands in for a device with plain fields: a test sets the public ones to choose the answers and
 * reads them afterwards to see what was asked of the device. Nothing reaches the real machine, and
 * the frame rate, vsync and multi-touch values are simply stored and given back.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace Engine {

// A device for tests and headless runs: online unless told otherwise,
// records vibrations and opened links, and can be told that vibration fails.
class TestPlatform final : public IPlatform {
public:
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    bool vibrationFails = false;
    int vibrationCount = 0;
    int lastVibrationMs = 0;
    std::vector<std::string> openedUrls;
    std::string deviceId = "test-device";

    NetworkReachability internetReachability() override { return reachability; }
    void Vibrate(int milliseconds) override {
        // Thrown before the fields change, so vibrationCount and lastVibrationMs cover successful
        // calls only.
        if (vibrationFails) throw std::runtime_error("no vibrator");
        ++vibrationCount;
        lastVibrationMs = milliseconds;
    }
    bool OpenURL(const std::string& url) override {
        // Any string is recorded and reported as opened; no link check happens here.
        openedUrls.push_back(url);
        return true;
    }
    std::string deviceUniqueIdentifier() override { return deviceId; }
    void SetTargetFrameRate(int fps) override { _fps = fps; }
    int targetFrameRate() const override { return _fps; }
    void SetVSyncCount(int count) override { _vsync = count; }
    int vSyncCount() const override { return _vsync; }
    void SetMultiTouchEnabled(bool enabled) override { _multiTouch = enabled; }
    bool multiTouchEnabled() const override { return _multiTouch; }

private:
    int _fps = -1;
    int _vsync = 1;
    bool _multiTouch = true;
};

}  // namespace Engine
