#pragma once
// Setting a file aside without losing anything: a damaged or foreign preference database, a
// damaged install secret. The copy takes the first free name of the series
//   <file><suffix>, <file><suffix>-2, <file><suffix>-3, ...
// and a kept copy is never overwritten: the name is taken with link(), which fails on a
// name that exists (on a file system without hard links, rename() after a check). A name
// is free only when it and its companion names (<name>-wal, ...) are all free.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Most copies of one series; past it nothing more is set aside (the caller says so).
inline constexpr int kMaxKeptCopies = 1000;

// Gives file a free name of the series, keeping it also under its own name when
// keepOriginal is set (a hard link; without links the original moves). Returns the copy,
// or empty with the reason in error.
std::filesystem::path keepCopy(const std::filesystem::path& file, std::string_view suffix,
                               bool keepOriginal, std::string& error,
                               std::initializer_list<const char*> companions = {});

// Moves from to to unless to exists; false with errno set otherwise (EEXIST when taken).
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine
