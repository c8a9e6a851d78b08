#pragma once
// An application/x-www-form-urlencoded form: fields kept in the order they were added
// (servers and their tests read them in that order), encoded as key=value pairs joined by
// '&'. Keys and values are percent-encoded byte by byte: everything but the unreserved
// characters A-Z a-z 0-9 - . _ ~ becomes %XX (a space becomes %20), so JSON values and
// UTF-8 text pass through unchanged.
//
//   engine::FormData form;
//   form.add("platform", "AndroidGP");
//   form.add("record", R"({"a":1})");
//   form.encode();  // "platform=AndroidGP&record=%7B%22a%22%3A1%7D"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FormData {
public:
    using Field = std::pair<std::string, std::string>;

    void add(std::string key, std::string value);  // appends; a repeated key is kept twice
    void set(std::string_view key,
             std::string value);  // replaces the first of that key, or appends
    const std::string* find(std::string_view key) const;          // the first value of key, or null
    const std::vector<Field>& fields() const { return fields_; }  // in order
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    std::string encode() const;                               // the request body
    static std::string percentEncode(std::string_view text);  // one key or value

private:
    std::vector<Field> fields_;
};

}  // namespace engine
