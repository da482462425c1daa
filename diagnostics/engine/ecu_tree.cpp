#include "diagnostics/engine/ecu_tree.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace kovir {

namespace {

constexpr char Blank = ' ';
constexpr char Tab = '\t';

// "0" .. "2147483647", digits only: no sign, no blanks.
bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 10) return false;
  std::int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 0x7FFFFFFF) return false;
  value = static_cast<int>(number);
  return true;
}

// The list of nodes that a node at `depth` joins, found by walking down the last child of each
// level. Walking from the top every time keeps no pointer into a vector that may grow.
std::vector<EcuTreeNode>& LevelAt(std::vector<EcuTreeNode>& makes, std::size_t depth) {
  std::vector<EcuTreeNode>* level = &makes;
  for (std::size_t d = 0; d < depth; ++d) level = &level->back().children;
  return *level;
}

struct ParsedLine {
  std::size_t depth = 0;
  EcuTreeNode node;
};

// Returns the reason the line is refused, or "" with `parsed` filled.
std::string ParseLine(std::string_view line, ParsedLine& parsed) {
  const std::size_t blanks = std::min(line.find_first_not_of(Blank), line.size());
  // Set even for a refused line: what follows it deeper is skipped with it.
  parsed.depth = blanks / 2;
  if (blanks % 2 != 0) return "odd indentation";
  if (parsed.depth >= MaxEcuTreeDepth) return "nested too deeply";
  const std::string_view rest = line.substr(blanks);

  const std::size_t firstTab = rest.find(Tab);
  if (firstTab == std::string_view::npos) return "no tab before the ECU type";
  if (firstTab == 0) return "empty caption";
  parsed.node.caption = std::string(rest.substr(0, firstTab));

  std::string_view numbers = rest.substr(firstTab + 1);
  const std::size_t secondTab = numbers.find(Tab);
  const std::string_view typeText = numbers.substr(0, secondTab);
  if (!ParseNumber(typeText, parsed.node.ecuType)) return "ECU type is not a number";
  parsed.node.imageIndex = parsed.node.ecuType;
  if (secondTab != std::string_view::npos) {
    const std::string_view imageText = numbers.substr(secondTab + 1);
    if (imageText.find(Tab) != std::string_view::npos) return "too many tabs";
    if (!ParseNumber(imageText, parsed.node.imageIndex)) return "image index is not a number";
  }
  return {};
}

// One character of a caption as the tree order sees it: its class first, then its value inside
// the class.
enum class CharClass : std::uint8_t { Symbol, Digit, Latin, Cyrillic, Other };

struct SortKey {
  CharClass charClass = CharClass::Other;
  std::uint32_t value = 0;
  auto operator<=>(const SortKey&) const = default;
};

struct DecodedChar {
  std::uint32_t codePoint = 0;
  bool malformed = false;
  std::size_t length = 1;
};

// The UTF-8 character at the start of `text` (not empty). A byte that does not start a
// well-formed sequence is one malformed character.
DecodedChar DecodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, false, 1};
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return {lead, true, 1};
  }
  if (text.size() < length) return {lead, true, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {lead, true, 1};
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {lead, true, 1};
  }
  return {codePoint, false, length};
}

// Hyphens and apostrophes weigh nothing in the word sort.
bool IsIgnored(std::uint32_t c) { return c == '-' || c == '\''; }

SortKey KeyOf(const DecodedChar& decoded) {
  const std::uint32_t c = decoded.codePoint;
  if (decoded.malformed) return {CharClass::Other, 0x110000 + c};
  if (c >= '0' && c <= '9') return {CharClass::Digit, c};
  if (c >= 'A' && c <= 'Z') return {CharClass::Latin, c + ('a' - 'A')};
  if (c >= 'a' && c <= 'z') return {CharClass::Latin, c};
  if (c == 0x0401 || c == 0x0451) return {CharClass::Cyrillic, 0x0435};  // Ё, ё as е
  if (c >= 0x0410 && c <= 0x042F) return {CharClass::Cyrillic, c + 0x20};  // А..Я
  if (c >= 0x0430 && c <= 0x044F) return {CharClass::Cyrillic, c};         // а..я
  // The other letters of the Cyrillic block (Ukrainian, Serbian ...) follow я.
  if (c >= 0x0400 && c <= 0x040F) return {CharClass::Cyrillic, c + 0x50};
  if (c >= 0x0450 && c <= 0x045F) return {CharClass::Cyrillic, c};
  if (c >= 0x0460 && c <= 0x04FF) return {CharClass::Cyrillic, c & ~1u};  // upper, lower pairs
  if (c < 0x80 || (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 ||
      (c >= 0x2000 && c <= 0x2BFF)) {
    return {CharClass::Symbol, c};
  }
  return {CharClass::Other, c};
}

// The next character of `text` from `pos` that counts in the word sort; false at the end.
bool NextKey(std::string_view text, std::size_t& pos, SortKey& key) {
  while (pos < text.size()) {
    const DecodedChar decoded = DecodeUtf8(text.substr(pos));
    pos += decoded.length;
    if (!decoded.malformed && IsIgnored(decoded.codePoint)) continue;
    key = KeyOf(decoded);
    return true;
  }
  return false;
}

void CountNodes(std::span<const EcuTreeNode> nodes, std::size_t& all, std::size_t& leaves) {
  for (const EcuTreeNode& node : nodes) {
    ++all;
    if (node.children.empty()) ++leaves;
    CountNodes(node.children, all, leaves);
  }
}

void CollectTypes(std::span<const EcuTreeNode> nodes, std::set<int>& types) {
  for (const EcuTreeNode& node : nodes) {
    if (node.ecuType != 0) types.insert(node.ecuType);
    CollectTypes(node.children, types);
  }
}

}  // namespace

EcuTreeParseResult ParseEcuTree(std::string_view text) {
  EcuTreeParseResult result;
  // Depth of the last line taken; a new line may go at most one level below it. -1: none yet.
  std::ptrdiff_t lastDepth = -1;
  // After a refused line, the lines below it are its children and are refused too, rather than
  // hung under the node before it.
  bool skipping = false;
  std::size_t skippedDepth = 0;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(Blank) == std::string_view::npos) continue;

    ParsedLine parsed;
    std::string reason = ParseLine(line, parsed);
    const bool underSkipped = skipping && parsed.depth > skippedDepth;
    if (underSkipped) {
      reason = "below a skipped line";
    } else if (reason.empty() && static_cast<std::ptrdiff_t>(parsed.depth) > lastDepth + 1) {
      reason = lastDepth < 0 ? "first line is not at the top level"
                             : "more than one level below the line before";
    }
    if (!reason.empty()) {
      result.errors.push_back({lineNumber, std::move(reason)});
      if (!underSkipped) {
        skipping = true;
        skippedDepth = parsed.depth;
      }
      continue;
    }
    skipping = false;
    LevelAt(result.makes, parsed.depth).push_back(std::move(parsed.node));
    lastDepth = static_cast<std::ptrdiff_t>(parsed.depth);
  }
  return result;
}

std::vector<EcuTreeNode> LoadBuiltInEcuTree() { return ParseEcuTree(EcuTreeText()).makes; }

bool EcuTreeCaptionLess(std::string_view a, std::string_view b) {
  std::size_t posA = 0;
  std::size_t posB = 0;
  for (;;) {
    SortKey keyA;
    SortKey keyB;
    const bool moreA = NextKey(a, posA, keyA);
    const bool moreB = NextKey(b, posB, keyB);
    if (!moreA || !moreB) {
      if (moreA != moreB) return moreB;  // the shorter caption first
      break;
    }
    if (keyA != keyB) return keyA < keyB;
  }
  // string_view compares as unsigned bytes, which for UTF-8 is code point order.
  return a < b;
}

void SortEcuTree(std::vector<EcuTreeNode>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](const EcuTreeNode& x, const EcuTreeNode& y) {
    return EcuTreeCaptionLess(x.caption, y.caption);
  });
  for (EcuTreeNode& node : nodes) SortEcuTree(node.children);
}

int EcuTypeSelectedBy(const EcuTreeNode& node) { return node.ecuType; }

const EcuTreeNode* FindEcuTreeNode(std::span<const EcuTreeNode> nodes,
                                   std::span<const std::string_view> captionPath) {
  const EcuTreeNode* found = nullptr;
  for (const std::string_view caption : captionPath) {
    const auto it = std::find_if(nodes.begin(), nodes.end(),
                                 [&](const EcuTreeNode& node) { return node.caption == caption; });
    if (it == nodes.end()) return nullptr;
    found = &*it;
    nodes = found->children;
  }
  return found;
}

std::size_t EcuTreeNodeCount(std::span<const EcuTreeNode> nodes) {
  std::size_t all = 0;
  std::size_t leaves = 0;
  CountNodes(nodes, all, leaves);
  return all;
}

std::size_t EcuTreeLeafCount(std::span<const EcuTreeNode> nodes) {
  std::size_t all = 0;
  std::size_t leaves = 0;
  CountNodes(nodes, all, leaves);
  return leaves;
}

std::vector<int> EcuTypesInTree(std::span<const EcuTreeNode> nodes) {
  std::set<int> types;
  CollectTypes(nodes, types);
  return {types.begin(), types.end()};
}

}  // namespace kovir
