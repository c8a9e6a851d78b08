/*
 * Takes the place of a browser by writing down what it is asked to do. create makes a Record and a
 * view that share it: the view appends lines to it and stores the callbacks given to init, and
 * fire later calls one of them by name. Because service and view both own the record, the calls
 * can be read after the view is gone, and a view that outlives the service still has somewhere to
 * write.
 */
#include "backend/standin/RecordingWebView.h"

namespace backend {
namespace {

class RecordingWebView final : public engine::WebView {
public:
    explicit RecordingWebView(std::shared_ptr<RecordingWebViewService::Record> r)
        : r_(std::move(r)) {}
    ~RecordingWebView() override {
        // From here on fire refuses this view, so callbacks into an owner that may have gone are
        // not run.
        r_->alive = false;
        r_->calls.emplace_back("destroy");
    }
    RecordingWebView(const RecordingWebView&) = delete;
    RecordingWebView& operator=(const RecordingWebView&) = delete;

    void init(engine::WebViewCallbacks callbacks, const engine::WebViewOptions&) override {
        r_->callbacks = std::move(callbacks);
        r_->calls.emplace_back("init");
    }
    void setMargins(const engine::WebViewMargins& m) override {
        r_->calls.push_back("margins " + std::to_string(m.left) + " " + std::to_string(m.top) +
                            " " + std::to_string(m.right) + " " + std::to_string(m.bottom));
    }
    void setTextZoom(int percent) override {
        r_->calls.push_back("zoom " + std::to_string(percent));
    }
    void setVisible(bool on) override {
        r_->visible = on;
        r_->calls.emplace_back(on ? "show" : "hide");
    }
    bool visible() const override { return r_->visible; }
    void load(const std::string& url) override { r_->calls.push_back("load " + url); }
    void evaluateJs(const std::string& script) override { r_->calls.push_back("js " + script); }

private:
    std::shared_ptr<RecordingWebViewService::Record> r_;
};

}  // namespace

std::unique_ptr<engine::WebView> RecordingWebViewService::create() {
    records_.push_back(std::make_shared<Record>());
    return std::make_unique<RecordingWebView>(records_.back());
}

bool RecordingWebViewService::fire(std::size_t i, const std::string& callback,
                                   const std::string& message) {
    // An index not yet made is answered with false, unlike in view(), where at() throws.
    if (i >= records_.size() || !records_[i]->alive) return false;
    const auto& cb = records_[i]->callbacks;
    const std::function<void(const std::string&)>* f = nullptr;
    if (callback == "message")
        f = &cb.message;
    else if (callback == "error")
        f = &cb.error;
    else if (callback == "httpError")
        f = &cb.httpError;
    else if (callback == "loaded")
        f = &cb.loaded;
    else if (callback == "started")
        f = &cb.started;
    else if (callback == "hooked")
        f = &cb.hooked;
    // Null stands for an unknown name, an empty function for a callback the view was not given, as
    // before init.
    if (f == nullptr || !*f) return false;
    (*f)(message);
    return true;
}

}  // namespace backend
