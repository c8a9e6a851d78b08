#pragma once
// One problem found in a text table: the file it is in (as the checker was given it), the
// 1-based line (0 for the whole file) and what is wrong, printed as "file:line: message".

#include <string>

namespace rescheck {

struct Issue {
    std::string file;     // path of the table
    int line = 0;         // 1-based line, 0 for the file as a whole
    std::string message;  // what is wrong, in words a table writer acts on
};

}  // namespace rescheck
