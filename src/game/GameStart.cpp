#include "game/GameStart.h"

#include "engine/core/ClassRegistry.h"
#include "game/board/BackGroundView.h"
#include "game/board/Bomb.h"

#include "game/dialogs/AuctionView.h"
#include "game/dialogs/CardStoreView.h"
#include "game/dialogs/DevelopCenterView.h"
#include "game/dialogs/GameOverView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/RouletteView.h"

#include "game/dialogs/DestinyView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/NewsView.h"
#include "game/dialogs/PlayDiceView.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/menus/AboutView.h"
#include "game/menus/ActivityListView.h"
#include "game/menus/CServiceView.h"
#include "game/menus/ChoseRecordView.h"
#include "game/menus/CollectionActListView.h"
#include "game/menus/DebugView.h"
#include "game/menus/GiftListView.h"
#include "game/menus/HelpView.h"
#include "game/menus/LoadView.h"
#include "game/menus/LoadingView.h"
#include "game/menus/MenuSelectView.h"
#include "game/menus/MenuView.h"
#include "game/menus/SelectView.h"
#include "game/menus/SettingView.h"
#include "game/menus/TransferDataView.h"
#include "game/menus/UpdateAppView.h"
#include "game/menus/UpdateSourceView.h"
#include "game/minigames/MiniGames.h"
#include "game/online/Globals.h"
#include "game/play/ViewPlay.h"
#include "game/shell/AppStart.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/SystemMsgView.h"
#include "game/shell/ViewBase.h"
#include "game/shop/ConsumeCardStoreView.h"
#include "game/shop/GiftView.h"
#include "game/shop/StorePromoteView.h"
#include "game/shop/StoreView.h"
#include "generated/PackTags.h"

namespace game {

void GameStart::applySettings(const GameSettings& settings) {
    // The packs come from the file server's pack folder, or from this build's own.
    ViewBase::packBase =
        settings.fileServer.empty()
            ? std::string(generated::kDefaultPackBase)
            : (settings.fileServer.back() == '/' ? settings.fileServer : settings.fileServer + "/");
    Globals::setServers(settings.gameServer, settings.fileServer);
    UpdateAppView::storePage = settings.storePage;
    CServiceView::fanPage = settings.fanPage;
    CServiceView::privacyPage = settings.privacyPage;
    PlayWebView::allowedHosts = settings.webHosts;
    Globals::testingSetting = settings.testing;
}

void GameStart::registerClasses(engine::Runtime& rt) {
    engine::ClassRegistry& c = rt.classes();
    if (!c.has("SystemMsgView")) c.add<SystemMsgView>();
    c.add<Globals>();
    c.add<LoadingView>();
    c.add<UpdateSourceView>();
    c.add<UpdateAppView>();
    c.add<MenuView>();
    c.add<MenuSelectView>();
    c.add<SettingView>();
    c.add<HelpView>();
    c.add<CServiceView>();
    c.add<AboutView>();
    c.add<ChoseRecordView>();  // the sign-in's account dialogs, opened by name
    c.add<TransferDataView>();
    c.add<GiftListView>();  // the lists of the main menu and the event board, by name
    c.add<ActivityListView>();
    c.add<CollectionActListView>();
    c.add<CollectionExchangeView>();

    c.add<SelectView>();  // the game set-up screen (state SELECT)

    c.add<LoadView>();
    registerMiniGames(rt);
    c.add<MainInfoView>();
    c.add<PlayDiceView>();
    c.add<UpgradeLandView>();
    // The play scene: its controller (the play scene's loader makes it by name) and what
    // the board and its templates open by name.
    if (!c.has("ViewPlay")) c.add<ViewPlay>();
    if (!c.has("BackGroundView")) c.add<BackGroundView>();
    Bomb::registerClass(rt);

    c.add<CardStoreView>();
    c.add<StoreView>();  // the shop, opened by the mode chooser and the set-up screen
    c.add<StorePromoteView>();
    c.add<AuctionView>();
    c.add<RouletteView>();
    c.add<DevelopCenterView>();

    c.add<DestinyView>();
    c.add<NewsView>();
    c.add<MagicView>();

    // The in-play card shop (the information board and the card hand dialog open it by
    // name) and the log-in gift board (the daily check-in opens it by name).
    c.add<ConsumeCardStoreView>();
    if (!c.has("GiftView")) c.add<GiftView>();
}

void GameStart::installOnlineServices() {
    // The victory screen sits above the online layer: its log and its hunt step go through
    // these two calls, and the log's answer comes back to it.
    GameOverOnline::uploadGOLog = [](const GameOverFields& log) {
        Globals::uploadGOLog(log, [](bool granted, int reward, float rate) {
            GameOverView::logAnswered(granted, reward, rate);
        });
    };
    GameOverOnline::updateCollectionHidingChar = [](const GameOverFields& table,
                                                    engine::Behaviour& target) {
        engine::JsonValue info = engine::JsonValue::object();
        for (const auto& [key, value] : table) info[key] = value;
        Globals::updateCollectionHidingChar(std::move(info), &target, nullptr);
    };
}

void GameStart::start(engine::Runtime& rt, const GameSettings& settings) {
    applySettings(settings);
    installOnlineServices();
    registerClasses(rt);
    DebugSwitch::install(rt);  // the developer panel's key, in a development run only
    AppStart::start(rt);
}

}  // namespace game
