#pragma once
// The resources the code names in its lookups, gathered from small tables kept next to the
// code that names them. tools/namecheck checks every one against the built tree, so a
// picture, clip or sound the code asks for but the build does not make fails the build.
//
// Tables are added to the list explicitly by resourceNamesUsed(): one call per folder's
// table, no self-registering statics (they vanish from static libraries).

#include <string>
#include <vector>

namespace game {

// What the name is looked up as.
enum class ResourceKind {
    Image,     // folder + name, without "@2x" or extension
    Atlas,     // atlas + element (element with its "@2x")
    Template,  // name
    Clip,      // name
    Sound,     // folder under "Sound/" ("effect/") + name
    Music,     // name under "Sound/music/"
};

const char* resourceKindName(ResourceKind kind);  // "image", "atlas", ...

// One name the code uses.
struct ResourceName {
    ResourceKind kind = ResourceKind::Image;
    std::string folder;  // image folder, atlas name or sound folder; empty otherwise
    std::string name;
    std::string source;  // the code file that names it, from the repository root

    bool operator==(const ResourceName&) const = default;
};

// Every name of every table, sorted, without repeats. Meant for tools and tests: the board
// tables make a throw-away board and game record to ask the code for its picture names.
// Defined in src/game/ResourceNamesUsed.cpp, part of the `game` library that links every
// folder: a caller links `game`.
std::vector<ResourceName> resourceNamesUsed();

// The folders' tables: each appends the names its folder's code uses.
void addDataResourceNames(std::vector<ResourceName>& out);     // data/ResourceNames_data.cpp
void addShellResourceNames(std::vector<ResourceName>& out);    // shell/ResourceNames_shell.cpp
void addBoardResourceNames(std::vector<ResourceName>& out);    // board/ResourceNames_board.cpp
void addPlayersResourceNames(std::vector<ResourceName>& out);  // players/ResourceNames_players.cpp
// minigames/ResourceNames_minigames.cpp:
void addMiniGameResourceNames(std::vector<ResourceName>& out);
// dialogs/ResourceNames_turnDialogs.cpp (the information board, dice prompt, land dialog):
void addTurnDialogsResourceNames(std::vector<ResourceName>& out);
// dialogs/ResourceNames_squareDialogs.cpp (card shop, auction, roulette, research centre):
void addSquareDialogsResourceNames(std::vector<ResourceName>& out);

// dialogs/ResourceNames_lottery.cpp (the lottery tickets and draw):
void addLotteryDialogResourceNames(std::vector<ResourceName>& out);

// events/ResourceNames_events.cpp (the animated board events):
void addEventResourceNames(std::vector<ResourceName>& out);

// dialogs/ResourceNames_stock.cpp (the stock list, trade screen and stock information):
void addStockDialogResourceNames(std::vector<ResourceName>& out);

}  // namespace game
