// Fuzz target of the map reader: any bytes either parse into whole layers or give an error
// text. A parsed map writes back to the same bytes, survives the validator, and, when it
// is a board, the board's land scan, lookups, streets, tolls and its own save record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "game/board/BackGroundView.h"
#include "game/map/MapCodes.h"
#include "game/map/MapFile.h"
#include "game/map/MapValidator.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();  // the board logs every read past an edge
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto map = game::MapFile::parse(bytes, &error);
    if (!map) {
        check(!error.empty());
        game::BackGroundView board;
        check(!board.readMapBytes(bytes, &error) && board.Num0 == 0 && board.mapData.empty());
        return 0;
    }
    const auto out = map->bytes();
    // Sides the header writes as 255 + rest read back equal; the bytes may split differently.
    check(game::MapFile::parse(out) == map);
    // The board refuses at load what play could not survive: a figure code, a code of
    // the wrong layer, a side out of range.
    bool refused = false;
    for (const auto& issue : game::MapValidator::validate(*map))
        refused |=
            issue.error && (issue.rule == "figure" || issue.rule == "code" || issue.rule == "size");

    game::BackGroundView board;
    if (!board.readMapBytes(bytes, &error)) {
        check(refused || map->layerCount() < game::kMapLayers || map->width() == 0 ||
              map->height() == 0);
        return 0;
    }
    check(!refused);
    check(board.Num0 == map->width() && board.Num1 == map->height());
    // Lookups are linear in the lands; the exhaustive sweep is kept to boards of map size.
    if (board.Num0 * board.Num1 > 100 * 100) return 0;
    for (int y = -1; y <= board.Num1; ++y)
        for (int x = -1; x <= board.Num0; ++x) (void)board.getBuildData(x, y);
    for (const auto& land : board.unBuildData) {
        (void)board.caculateLandFees(land->buPos);
        const auto street = board.caculateSequenceLand(land->buPos, false);
        check(street.length >= 1 && !street.lands.empty());
    }
    (void)board.searchEmptyRoad();
    // The board's own record loads back onto it.
    const auto record = board.saveData();
    check(board.loadData(record));
    check(board.saveData() == record);
    return 0;
}
