#pragma once
// The headless web view: it shows nothing and records every call of every view it made,
// as lines ("init", "margins 150 150 150 150", "zoom 100", "show", "hide",
// "load https://...", "js <script>", "destroy"), and a test plays the page's part by
// firing a view's callbacks.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WebView.h"

namespace backend {

class RecordingWebViewService final : public engine::WebViewService {
public:
    struct Record {
        std::vector<std::string> calls;
        engine::WebViewCallbacks callbacks;
        bool visible = false;
        bool alive = true;  // the view has not been destroyed
    };

    std::unique_ptr<engine::WebView> create() override;
    std::size_t count() const { return records_.size(); }  // views made so far
    const Record& view(std::size_t i) const { return *records_.at(i); }
    // Calls a callback of view i ("message", "error", "httpError", "loaded", "started",
    // "hooked"); false when the view is gone or has no such callback.
    bool fire(std::size_t i, const std::string& callback, const std::string& message);

private:
    std::vector<std::shared_ptr<Record>> records_;  // shared: a record outlives its view
};

}  // namespace backend
