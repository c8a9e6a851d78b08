#pragma once
// The migration of older save slots that the game record runs at start-up when the sealed
// "data_ver" is not the current data version. The save-slot code implements it (and writes
// "data_ver" when done) and registers it as a runtime service. Without one nothing is
// migrated and "data_ver" is left as it is, so a later start still migrates.

#include <string>

namespace game {

class GameData;

class SaveMigration {
public:
    virtual ~SaveMigration() = default;
    // storedVersion is the sealed "data_ver" as read ("0" when absent).
    virtual void migrate(GameData& gameData, const std::string& storedVersion) = 0;
};

}  // namespace game
