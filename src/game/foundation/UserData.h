#pragma once

#include <string>

#include "game/foundation/Singleton.h"

// The typed facade over the preference store. Every getter reads the store
// on every call, so a value written anywhere is seen at once everywhere.
class UserData : public Singleton<UserData> {
public:
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    // Writing the balance raises COIN_CHANGED, even when it did not change.
    static int Coin();
    static void SetCoin(int value);
    // Adds to the balance (or takes from it), saturating instead of wrapping.
    static void AddCoin(int delta);
    // Writing the active pet raises PET_CHANGED.
    static int CurrentPet();
    static void SetCurrentPet(int value);
    static int CurrentSkin();
    static void SetCurrentSkin(int value);
    static int CachePetTime();
    static void SetCachePetTime(int value);
    static int UniqueStartedLevel();
    static void SetUniqueStartedLevel(int value);
    static int UniqueCompletedLevel();
    static void SetUniqueCompletedLevel(int value);
    static int LastRateLevel();
    static void SetLastRateLevel(int value);
    static bool IsSound();
    static void SetIsSound(bool value);
    static bool IsMusic();
    static void SetIsMusic(bool value);
    static bool IsVibrate();
    static void SetIsVibrate(bool value);
    static bool IsFirstShowCollap();
    static void SetIsFirstShowCollap(bool value);

    // A stored integer under `key` that must lie from `min` to `max`. A value
    // outside is clamped, and one stored as text is reset to `defaultValue`;
    // either is written back with one warning naming the key, so a damaged
    // save heals instead of stalling the game. For every store behind PlayerPrefs.
    static int ReadStoredInt(const std::string& key, int defaultValue, int min, int max);

    // Once-only keys: absent (0) or set (1).
    static bool CheckUniqueKey(const std::string& eventName);
    static void SetUniqueKey(const std::string& eventName);
};
