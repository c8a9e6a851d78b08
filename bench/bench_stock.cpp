// The stock screens, headless with the built art: opening a stock's information (the
// price chart drawn into its CPU canvas and made a new texture) and one frame of the stock
// list with 12 stocks.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/StockViews.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"

namespace {

// A runtime over the packaged resources, a play object and a market of 12 stocks with
// three months of prices and one investor holding a few of them.
struct StockScene {
    StockScene() {
        engine::RuntimeOptions ro;
        ro.resourceDir = DALBRIX_BENCH_RESOURCES;
        ro.dataDir = std::filesystem::temp_directory_path() / "dalbrix_bench_stock";
        std::filesystem::create_directories(ro.dataDir);
        rt = std::make_unique<engine::Runtime>(std::move(ro));
        rt->services().set(std::make_unique<engine::ResourceTree>(rt->resourceDir()));
        backend = std::make_unique<backend::HeadlessBackend>(*rt, 1280, 800);
        engine::Gui::attach(*rt);
        game::BasicViewStatics::install(*rt);
        game::BasicView::setPlayObject(&rt->scene().createObject("Play"));
        game::StockSystem& market = game::StockSystem::generateWithMapId(0);
        while (market.stocks.size() < 12)
            market.stocks.emplace_back(static_cast<int>(market.stocks.size()));
        for (int d = 0; d < 90; ++d) market.iterate();
        game::InvestorData me(4, 50000, nullptr);
        for (int s = 0; s < 12; s += 3) me.owningStocks->push_back(game::Owning(s, 300, 20.0f));
        market.investors = {me};
        market.me = &market.investors[0];
    }
    ~StockScene() {
        backend.reset();
        rt.reset();
    }
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<backend::HeadlessBackend> backend;
};

void BM_StockInfoOpening(benchmark::State& state) {
    StockScene scene;
    game::StockData& stock = game::StockSystem::staticSystem->stocks[1];
    for (auto _ : state) {
        game::StockInfoView::create(stock);
        benchmark::DoNotOptimize(game::StockInfoView::delegates()->chartTexture.get());
    }
    state.counters["prices"] = static_cast<double>(stock.prices.size());
}
BENCHMARK(BM_StockInfoOpening)->Unit(benchmark::kMicrosecond);

void BM_StockListFrame12Stocks(benchmark::State& state) {
    StockScene scene;
    game::StockListView::create(0);
    scene.backend->runFrames(30);  // the entry has ended and every picture is loaded
    for (auto _ : state) scene.backend->runFrames(1);
    state.counters["stocks"] = static_cast<double>(game::StockSystem::staticSystem->stocks.size());
}
BENCHMARK(BM_StockListFrame12Stocks)->Unit(benchmark::kMicrosecond);

}  // namespace
