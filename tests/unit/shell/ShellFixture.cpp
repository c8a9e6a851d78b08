/*
 * Gives view tests a running engine with temporary resources, a recording audio device and a play
 * object. The constructor builds the harness first, since the GUI, audio and scene all hang on its
 * runtime. Tests then write small images and sounds into the resource folder, let probe views
 * record their input, and search the GUI's draw list for what was painted.
 */
#include "ShellFixture.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/assets/ResourceTree.h"
#include "engine/assets/Texture.h"
#include "engine/audio/Audio.h"

namespace shelltest {

std::function<void(ProbeView&)> ProbeView::wake;

ENGINE_OPS(ProbeView) {
    ops.add("saveGame", &ProbeView::saveGame);
}
ENGINE_OPS(ViewA) {}
ENGINE_OPS(ViewB) {}
ENGINE_OPS(ViewC) {}
ENGINE_OPS(SystemMsgView) {}

namespace {

std::string point(Vector2 p) {
    std::ostringstream s;
    s << p.x << "," << p.y;
    return s.str();
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, which with put16 gives the little-endian order WAV needs: 1000 is
// written as E8 03 00 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

bool ProbeView::has(const std::string& e) const {
    return count(e) > 0;
}

std::size_t ProbeView::count(const std::string& e) const {
    std::size_t n = 0;
    for (const auto& x : events) n += x == e ? 1 : 0;
    return n;
}

void ProbeView::onAwake() {
    // The hook is static because a view wakes while it is being added, before the test holds a
    // reference to set anything on.
    if (wake) wake(*this);
}

void ProbeView::drawView() {
    if (draw) draw(*this);
}

void ProbeView::OnPress(Vector2 pos) {
    events.push_back("press " + point(pos));
}
void ProbeView::OnMove(Vector2) {
    events.push_back("move");
}
void ProbeView::OnRelease(Vector2 pos) {
    events.push_back("release " + point(pos));
}

ShellTest::ShellTest() {
    test::HarnessOptions o;
    o.resourceDir = res.path();
    h = std::make_unique<test::Harness>(std::move(o));
    engine::Gui::attach(h->rt());
    auto* tree = &h->resources();
    auto& device = engine::installAudio(
        h->rt(), nullptr, [tree](std::string_view path) { return tree->readBytes(path); });
    audio = dynamic_cast<engine::RecordingAudioDevice*>(&device);
    play = &h->rt().scene().createObject("Play");
    BasicView::setPlayObject(play);
}

ShellTest::~ShellTest() {
    // The hook outlives the fixture, so one left set would run in the next test with captures that
    // may be gone.
    ProbeView::wake = nullptr;
}

void ShellTest::png(const std::string& path, int width, int height) {
    engine::Image img;
    img.width = width;
    img.height = height;
    // Every channel is 255, so the picture is plain opaque white.
    img.rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::encodePng(img, bytes));
    writeFile(res.path() / (path + ".png"), bytes);
}

void ShellTest::wav(const std::string& path, double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.25 seconds gives 250 frames, hence 500 data bytes
    // and a RIFF size of 536.
    const auto frames = static_cast<std::uint32_t>(seconds * 1000 + 0.5);  // 1000 frames a second
    std::vector<std::uint8_t> b;
    auto id = [&b](const char* s) { b.insert(b.end(), s, s + 4); };
    id("RIFF");
    // The 36 covers what follows this field apart from the samples: 4 bytes for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header.
    put32(b, 36 + frames * 2);
    id("WAVE");
    id("fmt ");
    put32(b, 16);
    put16(b, 1);     // PCM
    put16(b, 1);     // mono
    put32(b, 1000);  // frames a second
    put32(b, 2000);  // bytes a second
    put16(b, 2);     // block
    put16(b, 16);    // bits
    id("data");
    put32(b, frames * 2);
    b.resize(b.size() + frames * 2, 0);
    writeFile(res.path() / (path + ".wav"), b);
}

std::vector<const engine::DrawCommand*> ShellTest::quads(const std::string& name) {
    std::vector<const engine::DrawCommand*> out;
    const engine::Gui* g = engine::Gui::find(h->rt());
    if (g == nullptr) return out;
    for (const auto& c : g->drawList().commands()) {
        if (c.kind != engine::DrawKind::Quad || !c.texture) continue;
        const std::string& full = c.texture->name();
        // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
        const std::string leaf = full.substr(full.rfind('/') + 1);
        const std::string stem = leaf.substr(0, leaf.rfind('.'));
        // A texture "ui/btn_ok.png" is found by its full name, by "btn_ok.png" or by "btn_ok". The
        // pointers lead into the GUI's own list, so they must not be kept once it changes.
        if (full == name || leaf == name || stem == name) out.push_back(&c);
    }
    return out;
}

const engine::DrawCommand* ShellTest::quad(const std::string& name) {
    const auto all = quads(name);
    return all.empty() ? nullptr : all.front();
}

}  // namespace shelltest
