/*
 * Routes every log line through one replaceable sink, which starts as stderrSink. A contract
 * violation is logged first and then passed to a second replaceable function, if one is set.
 * LogCapture swaps in a sink that records lines and puts the old one back when destroyed, so
 * nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Built on the first call, so logging also works from the initialisers of other static objects.
LogSink& sink() {
    static LogSink s = stderrSink;
    return s;
}

ContractHandler& contractHandler() {
    static ContractHandler h;
    return h;
}

}  // namespace

void stderrSink(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void discardSink(LogLevel, std::string_view) {}

void logLine(LogLevel level, std::string_view text) {
    // An empty sink drops the line.
    if (sink()) sink()(level, text);
}

void logInfo(std::string_view text) {
    logLine(LogLevel::Log, text);
}
void logWarning(std::string_view text) {
    logLine(LogLevel::Warning, text);
}
void logError(std::string_view text) {
    logLine(LogLevel::Error, text);
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void contractViolation(std::string_view text) {
    logError(text);
    // With no handler set, control simply returns to the caller.
    if (contractHandler()) contractHandler()(text);
}

ContractHandler setContractHandler(ContractHandler handler) {
    ContractHandler old = std::move(contractHandler());
    contractHandler() = std::move(handler);
    return old;
}

LogCapture::LogCapture(bool passThrough) : passThrough_(passThrough) {
    // The sink holds this object's address, and reads previous_ at each call, after the assignment
    // here has filled it.
    previous_ = setLogSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (passThrough_ && previous_) previous_(level, text);
    });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::count(std::string_view exactLine) const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == exactLine) ++n;
    return n;
}

}  // namespace engine
