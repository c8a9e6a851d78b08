#pragma once
// A complaint about the art sources or their output, with the place it refers to. The tool
// stops at the first one and prints "file:line: message".

#include <stdexcept>
#include <string>

namespace artgen {

struct SourceLocation {
    std::string file;
    int line = 0;  // 1-based; 0 when the complaint is not about one line

    std::string text() const {
        if (file.empty()) return {};
        return line > 0 ? file + ":" + std::to_string(line) : file;
    }
};

class ArtError : public std::runtime_error {
public:
    ArtError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.text().empty() ? message : where.text() + ": " + message),
          where_(where),
          message_(message) {}

    const SourceLocation& where() const { return where_; }
    const std::string& message() const { return message_; }  // without the place

private:
    SourceLocation where_;
    std::string message_;
};

}  // namespace artgen
