#pragma once

#include "engine/audio/AudioClip.h"
#include "game/foundation/Configs.h"

using AudioClipPtr = Engine::AudioClipPtr;

// The sound table of an animal form (and the race's default table): one
// optional clip per surface kind, plus the form-change sound.
struct AudioData {
    AudioClipPtr Transition;
    AudioClipPtr Land;
    AudioClipPtr Air;
    AudioClipPtr Water;
    AudioClipPtr Snow;
    AudioClipPtr Sand;
    AudioClipPtr Wood;
    AudioClipPtr Climb;

    // The loop for a surface; NONE is the air. Cliffs, slopes and unknown
    // kinds have no sound of their own. The transition clip is read directly.
    AudioClipPtr GetAudio(Configs::SPEED_TYPE speed) const {
        switch (speed) {
            case Configs::SPEED_TYPE::NONE:
                return Air;
            case Configs::SPEED_TYPE::LAND:
                return Land;
            case Configs::SPEED_TYPE::WATER:
                return Water;
            case Configs::SPEED_TYPE::SNOW:
                return Snow;
            case Configs::SPEED_TYPE::SAND:
                return Sand;
            case Configs::SPEED_TYPE::WOOD:
                return Wood;
            case Configs::SPEED_TYPE::CLIMB:
                return Climb;
            default:
                return nullptr;
        }
    }
};
