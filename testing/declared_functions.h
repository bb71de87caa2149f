// The functions public headers declare, read from their text, so that a table of cases
// for every public function can be held to the headers: a function added without its
// rows fails the test that asks.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace reef_testing {

// The function a header line declares, or "": a line at the left margin that starts with
// its result type (words, "::", "<>", "*" and "&"; never `extern`, `constexpr`, `return`
// and the like) and names the function right before the first "(".
std::string declared_function(const std::string& line);

// Every function the files at `paths` declare; a file that cannot be read is named on
// stderr and gives nothing, so the caller's check of the count fails.
std::set<std::string> declared_functions(const std::vector<std::string>& paths);

} // namespace reef_testing
