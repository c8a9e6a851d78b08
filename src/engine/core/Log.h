#pragma once
// One log sink for the whole process. The platform log has three levels, and several
// game behaviours are defined by their exact log lines, so tests capture the sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;    // which of the three levels
    std::string text;  // the line as written, without a newline
};

using LogSink = std::function<void(LogLevel, std::string_view)>;

void logInfo(std::string_view text);     // the platform's plain log
void logWarning(std::string_view text);  // a warning line
void logError(std::string_view text);    // an error line
void logLine(LogLevel level, std::string_view text);

// Replaces the process sink and returns the previous one. The default writes to stderr.
LogSink setLogSink(LogSink sink);
// Writes to stderr, with "W " or "E " before warnings and errors.
void stderrSink(LogLevel level, std::string_view text);
// Silences the default sink (the headless app uses it with --quiet).
void discardSink(LogLevel level, std::string_view text);

// A broken engine contract (an unknown operation name, a step sequence that threw).
// It is logged as an error; tests install a handler that fails the running test.
void contractViolation(std::string_view text);
using ContractHandler = std::function<void(std::string_view)>;
ContractHandler setContractHandler(ContractHandler handler);

// Captures every line while it lives, then puts the previous sink back.
class LogCapture {
public:
    explicit LogCapture(bool passThrough = false);  // passThrough also forwards to the old sink
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }  // everything captured
    bool contains(std::string_view fragment) const;               // any line holds the fragment
    std::size_t count(std::string_view exactLine) const;          // lines equal to exactLine
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink previous_;
    bool passThrough_;
};

}  // namespace engine
