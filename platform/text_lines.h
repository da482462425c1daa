#pragma once

#include <string_view>
#include <vector>

namespace kovir {

// The lines of a text as a list box or memo takes them: CR LF, LF and a lone CR each end a line;
// the line ends are not part of the lines; a text that ends with a line end has no empty last
// line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

}  // namespace kovir
