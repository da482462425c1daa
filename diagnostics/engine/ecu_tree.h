#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovir {

// The ECU tree of the main window: makes, then models, then systems (engine, gearbox, ABS ...),
// then at times engine or version variants. It is shipped inside the program as text
// (ecu_tree.txt, compiled in by the build) and never changes at run time.
//
// Text form, UTF-8, one node a line, parents before their children:
//   <2 blanks per level><caption>\t<ECU type>[\t<image index>]
// The ECU type is the number the node selects, 0 for a node that is no ECU (makes, models,
// systems, and a few leaves kept for the look of the tree). The image index is given only where
// it differs from the ECU type; otherwise it equals the ECU type.
struct EcuTreeNode {
  std::string caption;
  int ecuType = 0;
  int imageIndex = 0;
  std::vector<EcuTreeNode> children;
};

// A line of the tree text that was skipped, with why. Line numbers count from 1.
struct EcuTreeLineError {
  std::size_t lineNumber = 0;
  std::string reason;
};

struct EcuTreeParseResult {
  std::vector<EcuTreeNode> makes;  // the top level
  std::vector<EcuTreeLineError> errors;
};

// Deeper lines than this are refused, so that no text can make the tree (and the recursion over
// it) arbitrarily deep. The shipped tree is five levels deep.
inline constexpr std::size_t MaxEcuTreeDepth = 16;

// Reads the tree text. Never throws on bad text: a bad line is skipped and reported, and the
// rest is read. Refused are: an odd number of leading blanks, a first line that is not at the
// top level, a line more than one level deeper than the line taken before it, a missing tab, an
// empty caption, an ECU type or image index that is not a plain decimal number from 0 to
// 2147483647, more than two tabs, and lines deeper than MaxEcuTreeDepth. The lines deeper than a
// refused line that follow it are its children and are refused with it, rather than hung under
// a wrong parent. A CR before the line end is dropped; a line of nothing but blanks is passed
// over without a report. Empty text gives an empty tree.
EcuTreeParseResult ParseEcuTree(std::string_view text);

// The tree text compiled into the program from ecu_tree.txt.
std::string_view EcuTreeText();

// The compiled-in tree, in the order of ecu_tree.txt (the window sorts it with SortEcuTree).
std::vector<EcuTreeNode> LoadBuiltInEcuTree();

// The order in which the tree shows the nodes of one level, modelled on the word sort of the
// Windows tree control the tree was first shown in:
//  1. Character by character, ignoring case (Latin A-Z and the Cyrillic letters), with Ё taken
//     as Е, and skipping hyphens and apostrophes ("CVVT-" sorts before "CVVT+", as "CVVT" does).
//     Classes: blanks, punctuation and symbols (by code point) before digits before Latin
//     letters before Cyrillic letters (in alphabet order) before any other character. A caption
//     that is the start of another sorts first. Numbers are compared digit by digit, not by
//     value ("A11" before "A3").
//  2. Captions equal under 1 are ordered by their exact UTF-8 bytes (upper case before lower
//     case), so two captions are equivalent only when they are identical.
// Malformed UTF-8 never fails: each bad byte counts as a character of its own after all others.
bool EcuTreeCaptionLess(std::string_view a, std::string_view b);

// Sorts every level of the tree by caption with EcuTreeCaptionLess; identical captions keep
// their order.
void SortEcuTree(std::vector<EcuTreeNode>& nodes);

// The ECU type that choosing the node selects: its own number, whether it is a leaf or has
// children; 0 selects nothing, whatever the image index holds.
int EcuTypeSelectedBy(const EcuTreeNode& node);

// The node reached from `nodes` by following exact captions, one per level; nullptr when there
// is none (the first match is taken at each level). The pointer is valid while the tree is
// unchanged.
const EcuTreeNode* FindEcuTreeNode(std::span<const EcuTreeNode> nodes,
                                   std::span<const std::string_view> captionPath);

// Counting over a whole tree (all levels).
std::size_t EcuTreeNodeCount(std::span<const EcuTreeNode> nodes);
std::size_t EcuTreeLeafCount(std::span<const EcuTreeNode> nodes);
// The distinct non-zero ECU types the nodes carry, ascending.
std::vector<int> EcuTypesInTree(std::span<const EcuTreeNode> nodes);

}  // namespace kovir
