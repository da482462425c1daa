/*
 * Cuts a text into views of the caller's own characters, so the lines are valid only while that
 * text lives.
 */
#include "platform/text_lines.h"

namespace kovir {

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // In "a\r\nb" end moves from 1 to 2, so the next line starts at 3.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace kovir
