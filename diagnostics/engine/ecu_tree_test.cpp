/*
 * Exercises the ECU tree in three groups: the shipped tree against its own text and fixed
 * expectations, the caption order, and the parser on good, bad and random text. Tests of the
 * shipped tree share one copy, loaded on first use and only read, and reach nodes by caption path
 * or by walking a flat list of them. Small helpers turn trees and type lists into plain text, so a
 * whole result can be compared with one literal. Expected counts for the shipped tree come from a
 * second, much simpler reading of the text, so a mistake in the parser does not also shift the
 * numbers it is checked against.
 */
#include "diagnostics/engine/ecu_tree.h"
#include "testing/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/ecu_profile.h"

namespace kovir {
namespace {

using Path = std::vector<std::string_view>;

// The tree is parsed on the first call and then lives until the program ends, so node pointers
// taken from it stay valid across tests. It is handed out as const; a test that wants to sort must
// work on a copy.
const std::vector<EcuTreeNode>& BuiltInTree() {
  static const std::vector<EcuTreeNode> tree = LoadBuiltInEcuTree();
  return tree;
}

// Taking a Path lets callers write the captions as a braced list. The returned pointer points into
// `tree`, not into the path, so the tree must outlive it while the path may be a temporary.
const EcuTreeNode* Find(const std::vector<EcuTreeNode>& tree, const Path& path) {
  return FindEcuTreeNode(tree, path);
}

// The tree as text, one node a line: indentation, caption, ECU type and image index.
void AppendOutline(std::span<const EcuTreeNode> nodes, int depth, std::string& out) {
  // Parents come before their children, as in the tree text. A node "B" with type 5 at depth 1
  // becomes "  B 5/5" and a line end, so one string shows order, nesting and both numbers.
  for (const EcuTreeNode& node : nodes) {
    out += std::string(2 * depth, ' ') + node.caption + " " + std::to_string(node.ecuType) + "/" +
           std::to_string(node.imageIndex) + "\n";
    AppendOutline(node.children, depth + 1, out);
  }
}

// Starts at depth 0, so the nodes passed in are written without indentation whatever level of a
// tree they come from.
std::string Outline(std::span<const EcuTreeNode> nodes) {
  std::string out;
  AppendOutline(nodes, 0, out);
  return out;
}

// "1000-1001, 1010" from a sorted list of types; "none" for an empty one.
std::string TypeRanges(const std::vector<int>& types) {
  // The word matches the rows of the table of makes whose nodes carry no type, such as Mitsubishi.
  if (types.empty()) return "none";
  std::string out;
  // Each turn writes one run: `i` is its first index and `j` its last. For 1000, 1001, 1010 the
  // first turn ends with j = 1 and writes "1000-1001", the second starts at i = 2 and writes
  // "1010". The list must be ascending and free of duplicates, since a repeated number would end a
  // run and start a new one.
  for (std::size_t i = 0; i < types.size();) {
    std::size_t j = i;
    while (j + 1 < types.size() && types[j + 1] == types[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(types[i]);
    if (j > i) out += "-" + std::to_string(types[j]);
    // `j` is never below `i`, so the loop moves on by at least one entry.
    i = j + 1;
  }
  return out;
}

// The node is borrowed from the walked tree, so an entry is good only while that tree exists and
// is unchanged.
struct PathedNode {
  std::string path;  // captions joined with " > "
  const EcuTreeNode* node = nullptr;
};

// Walks depth first and adds a node before its children, so `out` follows the line order of the
// tree text. An empty prefix marks the top level and keeps the separator from the front of a path.
void CollectNodes(std::span<const EcuTreeNode> nodes, const std::string& prefix,
                  std::vector<PathedNode>& out) {
  for (const EcuTreeNode& node : nodes) {
    const std::string path = prefix.empty() ? node.caption : prefix + " > " + node.caption;
    out.push_back({path, &node});
    CollectNodes(node.children, path, out);
  }
}

// The list is returned by value but its entries point into `nodes`; looping over a temporary list
// is fine as long as the tree itself lives on.
std::vector<PathedNode> AllNodes(std::span<const EcuTreeNode> nodes) {
  std::vector<PathedNode> out;
  CollectNodes(nodes, "", out);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The shipped tree

TEST(EcuTree, BuiltInTextReadsWithoutASingleBadLine) {
  const std::string_view text = EcuTreeText();
  // Has to stop the test on failure, because back() on an empty view is undefined.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // The parser drops a CR before a line end without reporting it, so the check for errors below
  // would not notice CRLF line ends.
  EXPECT_EQ(text.find('\r'), std::string_view::npos);
  const EcuTreeParseResult result = ParseEcuTree(text);
  EXPECT_TRUE(result.errors.empty()) << "first bad line: "
                                     << (result.errors.empty() ? 0 : result.errors[0].lineNumber);
}

// What the text of the tree holds, counted from its lines without the parser: a line is a node,
// a line without blanks in front a make, a line that the next line does not go deeper than a
// leaf, and the number after a line's first tab its ECU type (0 for none).
struct TextCounts {
  std::size_t makes = 0;
  std::size_t nodes = 0;
  std::size_t leaves = 0;
  std::size_t ecuTypes = 0;
};

// Works only on well-formed text: std::stoi throws if the field after the first tab does not start
// with a number. It is therefore used on the shipped text and not on the bad-text cases.
TextCounts CountTreeText(std::string_view text) {
  std::vector<std::pair<std::size_t, int>> lines;  // depth in blanks, ECU type
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a line end gives npos, and npos + 1 wraps to 0; without the case for it
    // nothing would be removed and the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    const std::string_view fields = line.substr(tab + 1);
    // The depth stays in blanks rather than levels, since it is only compared. The type field ends
    // at a second tab if there is one: "4WD", 0 and 1970 separated by tabs gives type 0, and the
    // image index is ignored.
    lines.emplace_back(line.find_first_not_of(' '),
                       std::stoi(std::string(fields.substr(0, fields.find('\t')))));
  }
  TextCounts counts;
  std::vector<int> types;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ++counts.nodes;
    if (lines[i].first == 0) ++counts.makes;
    // With depths 0, 2, 4, 2 the third line is a leaf because the next is shallower, and the
    // fourth because it is the last. The test for the last line must come first, as it guards the
    // access to i + 1.
    if (i + 1 == lines.size() || lines[i + 1].first <= lines[i].first) ++counts.leaves;
    if (lines[i].second != 0) types.push_back(lines[i].second);
  }
  // std::unique removes only neighbouring duplicates, so the types must be sorted first. A type
  // carried by several nodes then counts once, as in EcuTypesInTree.
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  counts.ecuTypes = types.size();
  return counts;
}

TEST(EcuTree, HoldsANodeForEveryLineOfItsTextAndALeafForEveryLastLine) {
  const auto& tree = BuiltInTree();
  const TextCounts counts = CountTreeText(EcuTreeText());
  // Keeps the comparisons below from passing with zero on both sides.
  EXPECT_GT(counts.leaves, 0u);
  EXPECT_EQ(tree.size(), counts.makes);
  EXPECT_EQ(EcuTreeNodeCount(tree), counts.nodes);
  EXPECT_EQ(EcuTreeLeafCount(tree), counts.leaves);
  EXPECT_EQ(EcuTypesInTree(tree).size(), counts.ecuTypes);
}

// The types are written in the form TypeRanges produces, and compared as text.
struct MakeTypes {
  std::string_view make;
  std::string_view ecuTypes;
};

// The lines of one make in the tree text: its own line and the deeper lines under it.
std::string_view MakeText(std::string_view text, std::string_view make) {
  std::size_t start = 0;
  while (start < text.size()) {
    // Turns the npos of a last line without a line end into the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // The compared part includes leading blanks, so a model or system line cannot be taken for a
    // make with the same caption.
    if (line.substr(0, line.find('\t')) == make) {
      // `next` stands on the line end of the last line taken, and moves on while the character
      // after it is a blank, that is, while the next line is deeper than a make. The result leaves
      // out the final line end, which CountTreeText copes with.
      std::size_t next = end;
      while (next < text.size() && next + 1 < text.size() && text[next + 1] == ' ') {
        next = std::min(text.find('\n', next + 1), text.size());
      }
      return text.substr(start, next - start);
    }
    start = end + 1;
  }
  // An unknown make gives an empty view; its count of makes is then 0 and fails the check for
  // exactly 1.
  return {};
}

TEST(EcuTree, EveryMakeHasItsNodesLeavesAndEcuTypes) {
  // The lists of different makes may overlap: 1702 is under both CHEVROLET and DAEWOO, and 400
  // under both IZH and ZAZ. Adding up their sizes therefore does not give the number of types in
  // the tree.
  const MakeTypes expected[] = {
      {"BYD", "1000-1001, 1010, 1090-1094"},
      {"CHERY", "1400-1415, 1420-1421, 1430-1431, 1460, 1470, 1490-1494"},
      {"CHEVROLET", "1700-1706, 1730"},
      {"CITROEN", "1800-1803, 1805-1806"},
      {"DAEWOO", "1702, 1705-1706"},
      {"DATSUN", "108, 110, 125, 143, 163-164, 180, 190"},
      {"FIAT", "2200-2202"},
      {"GAZ (ГАЗ)", "200-202, 204-205"},
      {"GEELY", "1200-1203, 1210, 1290-1294"},
      {"GM-AVTOVAZ", "103-106, 140, 160, 162"},
      {"GREATWALL", "1300-1309, 1360-1361, 1370, 1390-1394"},
      {"HYUNDAI",
       "1500-1530, 1532-1543, 1550-1551, 1555-1558, 1560-1566, 1570-1572, 1580-1586, "
       "1590-1599"},
      {"IZH (ИЖ)", "400"},
      {"KIA", "2000-2006, 2030, 2040-2041"},
      {"LADA (RENAULT)",
       "111, 181, 1602-1603, 1640-1642, 1660-1662, 1680, 1682-1683, 1690-1691"},
      {"LADA (ВАЗ)",
       "100-112, 117, 119-125, 130-132, 140-143, 150-154, 161, 163-164, 170-171, 180-181, "
       "190-192, 194"},
      {"Mitsubishi", "none"},
      {"NISSAN",
       "1100-1102, 1110-1111, 1130-1133, 1140-1142, 1150-1151, 1160-1161, 1190-1192"},
      {"OPEL", "2300-2305"},
      {"PEUGEOT", "1804, 1807, 1820"},
      {"RENAULT",
       "1600-1604, 1630-1632, 1640-1644, 1650-1652, 1660-1661, 1670-1671, 1680-1681, 1684, "
       "1690-1692"},
      {"SsangYong", "none"},
      {"SUZUKI",
       "2100-2103, 2120, 2130-2131, 2140-2141, 2150-2151, 2160-2161, 2170"},
      {"UAZ (УАЗ)", "300-303, 320, 330"},
      {"ZAZ (ЗАЗ)", "400-402"},
  };
  const auto& tree = BuiltInTree();
  // Together with the lookup of each row, the equal size shows that the tree has no make absent
  // from the table.
  ASSERT_EQ(tree.size(), std::size(expected));
  for (const MakeTypes& row : expected) {
    SCOPED_TRACE(std::string(row.make));
    const EcuTreeNode* make = Find(tree, {row.make});
    ASSERT_NE(make, nullptr);
    // A span of one node makes the counts include the make itself, as its own line is included in
    // the text counts. Passing its children would give one node fewer.
    const std::span<const EcuTreeNode> one(make, 1);
    // As many nodes and leaves as the make's lines of the text hold.
    const TextCounts counts = CountTreeText(MakeText(EcuTreeText(), row.make));
    EXPECT_EQ(counts.makes, 1u);
    EXPECT_EQ(EcuTreeNodeCount(one), counts.nodes);
    EXPECT_EQ(EcuTreeLeafCount(one), counts.leaves);
    EXPECT_EQ(TypeRanges(EcuTypesInTree(one)), row.ecuTypes);
    EXPECT_EQ(EcuTypeSelectedBy(*make), 0);
  }
}

TEST(EcuTree, AccentImmobiliserEngineVariantsSelect1540ThoughTheyHaveChildren) {
  const Path immobiliser = {"HYUNDAI", "ACCENT (LC) (2004-2007)", "Иммобилизатор"};
  for (const std::string_view variant : {"G 1.5 SOHC", "G 1.6 DOHC"}) {
    SCOPED_TRACE(std::string(variant));
    // A fresh copy for each variant, since the caption is appended to it.
    Path path = immobiliser;
    path.push_back(variant);
    const EcuTreeNode* node = Find(BuiltInTree(), path);
    ASSERT_NE(node, nullptr);
    // Both halves matter: the node has children and still selects a type, so a selection rule that
    // looked only at leaves would fail here.
    EXPECT_EQ(node->children.size(), 2u);
    EXPECT_EQ(EcuTypeSelectedBy(*node), 1540);
  }
  // Their sibling G 1.3 SOHC is an ordinary inner node.
  Path path = immobiliser;
  path.push_back("G 1.3 SOHC");
  const EcuTreeNode* node = Find(BuiltInTree(), path);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(EcuTypeSelectedBy(*node), 0);
}

TEST(EcuTree, OnlyTheTwoAccentVariantsAreInnerNodesThatSelectAType) {
  std::vector<std::string> inner;
  for (const PathedNode& p : AllNodes(BuiltInTree())) {
    // Looks at the whole tree, so a type added to some other inner node by an edit of the tree
    // text shows up here with its path.
    if (!p.node->children.empty() && EcuTypeSelectedBy(*p.node) != 0) inner.push_back(p.path);
  }
  EXPECT_EQ(inner, (std::vector<std::string>{
                       "HYUNDAI > ACCENT (LC) (2004-2007) > Иммобилизатор > G 1.5 SOHC",
                       "HYUNDAI > ACCENT (LC) (2004-2007) > Иммобилизатор > G 1.6 DOHC"}));
}

TEST(EcuTree, MitsubishiLeafSelectsNothingThoughItsImageIndexHoldsTheNumber) {
  const EcuTreeNode* node = Find(BuiltInTree(), {"Mitsubishi", "Outlander_2008-2015", "4WD"});
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->children.empty());
  EXPECT_EQ(node->ecuType, 0);
  // The image index differs from the type, so a selection made from the wrong field would give
  // 1970 instead of 0.
  EXPECT_EQ(node->imageIndex, 1970);
  EXPECT_EQ(EcuTypeSelectedBy(*node), 0);
}

TEST(EcuTree, NineLeavesCarryZeroAndSelectNothing) {
  struct ZeroLeaf {
    std::string path;
    int imageIndex;
    bool operator==(const ZeroLeaf&) const = default;
  };
  std::vector<ZeroLeaf> found;
  for (const PathedNode& p : AllNodes(BuiltInTree())) {
    if (p.node->children.empty() && EcuTypeSelectedBy(*p.node) == 0) {
      found.push_back({p.path, p.node->imageIndex});
    }
  }
  // The order is that of the walk, hence of the tree text and not of the sorted window. Moving one
  // of these lines in the text means moving its row here.
  const std::vector<ZeroLeaf> expected = {
      {"GM-AVTOVAZ > Иммобилизатор > АПС-6", 0},
      {"Mitsubishi > Outlander_2008-2015 > 4WD", 1970},
      {"Mitsubishi > Outlander_2008-2015 > CVT", 1931},
      {"Mitsubishi > Outlander_2008-2015 > АБС", 1960},
      {"Mitsubishi > Outlander_2008-2015 > Двигатель", 1900},
      {"Mitsubishi > Pajero-4_3.0_V93W > CVT", 1930},
      {"Mitsubishi > Pajero-4_3.0_V93W > Двигатель", 1900},
      {"Mitsubishi > Pajero-4_3.0_V93W > Комбинация приборов", 1990},
      {"SsangYong > Двигатель > 2.3 MSE", 2400},
  };
  // Stops on a different count, so the loop below cannot index past the end of `found`.
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].path, expected[i].path);
    EXPECT_EQ(found[i].imageIndex, expected[i].imageIndex) << expected[i].path;
  }
}

TEST(EcuTree, ImageIndexDiffersFromTheTypeOnlyOnTheEightBlindLeaves) {
  std::size_t differing = 0;
  for (const PathedNode& p : AllNodes(BuiltInTree())) {
    if (p.node->imageIndex != p.node->ecuType) ++differing;
  }
  // These are the nine leaves with type 0 less "АПС-6", whose image index is 0 as well and so
  // equals its type.
  EXPECT_EQ(differing, 8u);
}

TEST(EcuTree, DispatchedTypesReachedOnlyOtherwiseAreOnNoNode) {
  // The binary searches below rely on EcuTypesInTree returning the types in ascending order.
  const std::vector<int> types = EcuTypesInTree(BuiltInTree());
  for (const int type : {118, 172, 193, 500, 1531, UserDefinedEcuType}) {
    EXPECT_FALSE(std::binary_search(types.begin(), types.end(), type)) << type;
  }
  // The neighbours of those holes are there, so the test looks where it should.
  for (const int type : {117, 119, 171, 194, 1530, 1532}) {
    EXPECT_TRUE(std::binary_search(types.begin(), types.end(), type)) << type;
  }
}

TEST(EcuTree, IzhLeadsToType400) {
  // The node is looked up by path because the type alone would not tell it apart: ZAZ carries 400
  // too.
  const EcuTreeNode* node = Find(BuiltInTree(), {"IZH (ИЖ)", "Двигатель", "Микас 7.6"});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(EcuTypeSelectedBy(*node), 400);
}

TEST(EcuTree, CaptionsKeepInnerColonsAndLookAlikeLetters) {
  // "Контроллер: ..." keeps its colon; the М of "М7.9.7" under BYD is Cyrillic, the M of
  // "ME7.9.7" beside it Latin; CITROEN's "С5" starts with a Cyrillic С.
  EXPECT_NE(Find(BuiltInTree(), {"LADA (ВАЗ)", "По моделям", "4х4", "Двигатель",
                                 "Контроллер: Bosch M7.9.7 E2"}),
            nullptr);
  const EcuTreeNode* byd = Find(BuiltInTree(), {"BYD", "Двигатель"});
  ASSERT_NE(byd, nullptr);
  std::vector<std::string> captions;
  for (const EcuTreeNode& node : byd->children) captions.push_back(node.caption);
  // The literals are split after the escape because a hex escape takes every hex digit that
  // follows: "\x9C7" would be read as one number too large for a char. The split ends the escape
  // before the 7.
  EXPECT_EQ(captions, (std::vector<std::string>{"Delphi MT20U", "Delphi MT20U v.2", "ME7.9.7",
                                                "\xD0\x9C" "7.9.7 (MAF)",
                                                "\xD0\x9C" "7.9.7 (MAP)"}));
  EXPECT_NE(Find(BuiltInTree(), {"CITROEN", "\xD0\xA1" "5"}), nullptr);
  // The same caption with a Latin C finds nothing, which shows that lookup goes by exact bytes and
  // that similar-looking letters are not folded together.
  EXPECT_EQ(Find(BuiltInTree(), {"CITROEN", "C5"}), nullptr);
}

TEST(EcuTree, FindFollowsExactCaptionsAndReportsAMissingStep) {
  // An empty path leads to no node, rather than to the first make.
  EXPECT_EQ(Find(BuiltInTree(), {}), nullptr);
  EXPECT_EQ(Find(BuiltInTree(), {"byd"}), nullptr);
  // The first three captions lead to a leaf, so a fourth step has nothing to match and the result
  // is null, not the last node reached.
  EXPECT_EQ(Find(BuiltInTree(), {"BYD", "F3", "АБС/ABS", "deeper"}), nullptr);
  const EcuTreeNode* node = Find(BuiltInTree(), {"BYD", "F3", "АБС/ABS"});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(EcuTypeSelectedBy(*node), 1010);
}

// ---------------------------------------------------------------------------------------------
// The order of the nodes on one level

TEST(EcuTreeCaptionOrder, RealSiblingsSortAsTheTreeShowsThem) {
  // Each list is one level of the shipped tree, in the order the window shows it.
  const std::vector<std::vector<std::string_view>> levels = {
      // Case is ignored: SsangYong before SUZUKI; hyphens weigh nothing (GM-AVTOVAZ as GMAVTOVAZ);
      // Latin before Cyrillic inside the brackets.
      {"BYD", "CHERY", "CHEVROLET", "CITROEN", "DAEWOO", "DATSUN", "FIAT", "GAZ (ГАЗ)", "GEELY",
       "GM-AVTOVAZ", "GREATWALL", "HYUNDAI", "IZH (ИЖ)", "KIA", "LADA (RENAULT)", "LADA (ВАЗ)",
       "Mitsubishi", "NISSAN", "OPEL", "PEUGEOT", "RENAULT", "SsangYong", "SUZUKI", "UAZ (УАЗ)",
       "ZAZ (ЗАЗ)"},
      // Numbers compare digit by digit; digits and blanks before letters; Cyrillic last.
      {"A1", "A11", "A15", "A3", "B11 CROSS", "B11 EASTAR", "FORA", "KARRY 3", "KARRY v2", "QQ3",
       "QQ6", "Tiggo", "Двигатель"},
      // RENAULT models: "If2" before "II" because f comes before i whatever the case.
      {"CLIO IV", "DUSTER I", "DUSTER If2", "DUSTER II", "KAPTUR", "LOGAN", "LOGAN II", "SANDERO",
       "SANDERO II"},
      // BYD engines: a caption that starts another comes first; Cyrillic М after Latin M.
      {"Delphi MT20U", "Delphi MT20U v.2", "ME7.9.7", "\xD0\x9C" "7.9.7 (MAF)",
       "\xD0\x9C" "7.9.7 (MAP)"},
      // HYUNDAI ELANTRA (XD) G 2.0 DOHC: the hyphen of "CVVT-" weighs nothing, so it goes first.
      {"Без ДК", "С двумя ДК (v.1)", "С двумя ДК (v.2)", "С одним ДК (CVVT-)",
       "С одним ДК (CVVT+)"},
      // LADA engine controllers: the inner colon is an ordinary symbol; Latin before Cyrillic.
      {"Автоопределение (K-line)", "Контроллер: Bosch M7.9.7 E2", "Контроллер: Bosch M7.9.7 E3",
       "Контроллер: Bosch ME17.9.7", "Контроллер: Bosch MP7.0 E2", "Контроллер: Bosch MP7.0 E3",
       "Контроллер: Ителма М73 E2"},
      // Power steering: Mando (Latin) before the Cyrillic makers.
      {"Mando (Корея)", "Авиаагрегат (Махачкала)", "Автоэлектроника (Калуга)", "КЭМЗ (Кизляр)",
       "СЕВЕР(Новосибирск)/ДААЗ"},
  };
  // Comparing every pair, also with the roles swapped and each caption with itself, checks more
  // than neighbours would: i < j must hold exactly, so an equal pair must give false and a
  // reversed pair too. This needs the captions in a list to be distinct.
  for (const auto& expected : levels) {
    SCOPED_TRACE(std::string(expected.front()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      for (std::size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(EcuTreeCaptionLess(expected[i], expected[j]), i < j)
            << expected[i] << " | " << expected[j];
      }
    }
    std::vector<EcuTreeNode> nodes;
    // The nodes go in backwards, so a sort that did nothing would fail.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
      nodes.push_back({std::string(*it), 0, 0, {}});
    }
    SortEcuTree(nodes);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(nodes[i].caption, expected[i]);
  }
}

TEST(EcuTreeCaptionOrder, FollowsTheWordSortRules) {
  struct Case {
    std::string_view before;
    std::string_view after;
    const char* why;
  };
  // Two cases traced: "CVVT-" loses its hyphen and becomes the start of "CVVT+", so it goes first
  // under rule 1 and its bytes are not consulted. "АПС-6" and "АПС6" are equal once the hyphen is
  // skipped, so the bytes decide, and '-' (0x2D) is below '6' (0x36).
  const Case cases[] = {
      {"abc", "ABD", "case is ignored for Latin letters"},
      {"ABS", "Abs", "equal letters: exact text, upper case first"},
      {"Abs", "abs", "equal letters: exact text, upper case first"},
      {"абв", "АБГ", "case is ignored for Cyrillic letters"},
      {"Ёлка", "Елки", "Ё counts as Е"},
      {"ель", "Ёлю", "Ё counts as Е"},
      {"Е", "Ж", "Е before Ж"},
      {"Ё", "Ж", "Ё between Е and Ж"},
      {"Ёж", "Еж", "Ё and Е tie: exact bytes decide"},
      {"я", "ї", "other Cyrillic letters after я"},
      {"9", "A", "digits before Latin"},
      {"Z", "А", "Latin before Cyrillic"},
      {"z", "а", "Latin before Cyrillic"},
      {" ", "0", "blank before digits"},
      {":", "0", "symbols before digits, though ':' follows '9' in ASCII"},
      {"_", "0", "symbols before digits"},
      {"~", "0", "symbols before digits"},
      {"a b", "ab", "blank before letters"},
      {"a", "a b", "a caption that starts another first"},
      {"", "a", "the empty caption first"},
      {"CVVT-", "CVVT+", "hyphen weighs nothing"},
      {"Ab-c", "Abd", "hyphen weighs nothing"},
      {"it's", "itt", "apostrophe weighs nothing"},
      {"АПС-6", "АПС6", "hyphen tie: exact bytes decide"},
      {"я", "\xC3\xA9", "letters of other alphabets after Cyrillic"},
      {"я", "\xFF", "a malformed byte after every character"},
      {"\xC3\xA9", "\xFF", "a malformed byte after every character"},
      {"\xFE", "\xFF", "malformed bytes by value"},
      {"\xD0\x90", "\xD0", "a cut sequence is a malformed byte, after the whole letter"},
      {"A1", "A11", "digit by digit"},
      {"A11", "A3", "digit by digit, not by value"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(EcuTreeCaptionLess(c.before, c.after)) << c.before << " < " << c.after << ": "
                                                        << c.why;
    // The reverse must be false as well; an order that called both captions smaller than each
    // other would pass the first check and is not valid for sorting.
    EXPECT_FALSE(EcuTreeCaptionLess(c.after, c.before)) << c.after << " !< " << c.before << ": "
                                                         << c.why;
  }
  // A caption must not be less than itself, which the standard sorts require of a comparison. The
  // samples include a skipped hyphen and malformed bytes, where the two rules meet.
  for (const std::string_view same : {"", "abc", "Ё", "\xFF\xD0", "C-"}) {
    EXPECT_FALSE(EcuTreeCaptionLess(same, same)) << same;
  }
}

TEST(EcuTreeCaptionOrder, SortingTheShippedTreeChangesOnlyTheTwoPowerSteeringLists) {
  // The tree text keeps the order of the form definition; on screen every level is sorted. The
  // two lists listed with Mando second are the only levels where the two differ.
  std::vector<EcuTreeNode> sorted = BuiltInTree();
  // Sorts a copy, leaving the shared tree in text order for the comparison and for other tests.
  SortEcuTree(sorted);
  EXPECT_EQ(EcuTreeNodeCount(sorted), EcuTreeNodeCount(BuiltInTree()));

  std::vector<std::string> changed;
  // A lambda cannot call itself by name, so it receives itself as `self`. The return type must be
  // void because the ASSERT macros leave the function with a plain return; they end only the
  // current call, not the whole test.
  const auto compare = [&](const auto& self, std::span<const EcuTreeNode> shown,
                           std::span<const EcuTreeNode> original, const std::string& path) -> void {
    ASSERT_EQ(shown.size(), original.size());
    bool differs = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      differs = differs || shown[i].caption != original[i].caption;
    }
    // Records the path of the parent once per level, however many of its children moved.
    if (differs) changed.push_back(path);
    for (const EcuTreeNode& node : shown) {
      // Nodes are paired by caption, since their positions differ on a sorted level. The lookup
      // takes the first match, so the pairing relies on captions being distinct within a level.
      const EcuTreeNode* same = FindEcuTreeNode(original, Path{node.caption});
      ASSERT_NE(same, nullptr);
      self(self, node.children, same->children, path + " > " + node.caption);
    }
  };
  compare(compare, sorted, BuiltInTree(), "");
  // Each path starts with the separator because the walk begins with an empty path and, unlike
  // CollectNodes, always adds it.
  EXPECT_EQ(changed, (std::vector<std::string>{
                         " > LADA (ВАЗ) > По моделям > Калина > Электроусилитель",
                         " > LADA (ВАЗ) > По моделям > Приора > Электроусилитель"}));
}

TEST(EcuTreeCaptionOrder, SortIsStableForIdenticalCaptionsAndReachesEveryLevel) {
  // The two "b" nodes tie, so 1 must stay ahead of 3, each with its own children, while "A" moves
  // to the front. The "2" and "1" on the third level are out of order to show that sorting goes
  // below the second level.
  std::vector<EcuTreeNode> nodes = {
      {"b", 1, 1, {{"y", 11, 11, {}}, {"x", 12, 12, {}}}},
      {"A", 2, 2, {}},
      {"b", 3, 3, {{"z", 31, 31, {{"2", 311, 311, {}}, {"1", 312, 312, {}}}}}},
  };
  SortEcuTree(nodes);
  EXPECT_EQ(Outline(nodes),
            "A 2/2\n"
            "b 1/1\n"
            "  x 12/12\n"
            "  y 11/11\n"
            "b 3/3\n"
            "  z 31/31\n"
            "    1 312/312\n"
            "    2 311/311\n");
}

// ---------------------------------------------------------------------------------------------
// Reading the tree text

TEST(EcuTreeText, ReadsCaptionsNumbersAndImageIndices) {
  // "Engine" has both a type and a child, "Blind" an image index that differs from its type, and
  // "Other" one that repeats it. Repeating the number is accepted and reads the same as leaving it
  // out.
  const EcuTreeParseResult result = ParseEcuTree(
      "Make\t0\n"
      "  Model: with colon\t0\n"
      "    Engine\t1540\n"
      "      v.1\t1541\n"
      "    Blind\t0\t1970\n"
      "Other\t7\t7\n");
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(Outline(result.makes),
            "Make 0/0\n"
            "  Model: with colon 0/0\n"
            "    Engine 1540/1540\n"
            "      v.1 1541/1541\n"
            "    Blind 0/1970\n"
            "Other 7/7\n");
}

// Text and outline are std::string and not C strings because one case holds a zero byte, which
// would cut a C string short.
struct BadTextCase {
  const char* name;
  std::string text;
  std::string outline;  // what is read
  std::vector<std::size_t> badLines;
};

// GoogleTest finds this overload through the namespace of the type and uses it in messages, so a
// failing case is shown by its name instead of its raw contents.
void PrintTo(const BadTextCase& c, std::ostream* out) { *out << c.name; }

class EcuTreeBadText : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(EcuTreeBadText, SkipsAndReportsOnlyTheBadLines) {
  const BadTextCase& c = GetParam();
  const EcuTreeParseResult result = ParseEcuTree(c.text);
  // The outline shows that the good lines around a bad one are kept under their right parents, not
  // just that an error was reported.
  EXPECT_EQ(Outline(result.makes), c.outline);
  std::vector<std::size_t> lines;
  for (const EcuTreeLineError& error : result.errors) {
    lines.push_back(error.lineNumber);
    // The wording of a reason is left open; only its presence is required.
    EXPECT_FALSE(error.reason.empty());
  }
  // Comparing whole vectors demands one error for each refused line, in line order.
  EXPECT_EQ(lines, c.badLines);
}

// Builds a single chain in which each line is the child of the one before. Two levels give "L0"
// with 0, then "L1" with 1 indented by two blanks.
std::string DeepText(std::size_t levels) {
  std::string text;
  for (std::size_t d = 0; d < levels; ++d) {
    text += std::string(2 * d, ' ') + "L" + std::to_string(d) + "\t" + std::to_string(d) + "\n";
  }
  return text;
}

// The outline expected from parsing the first `levels` lines of DeepText, with the image index
// equal to the type because the text gives none.
std::string DeepOutline(std::size_t levels) {
  std::string out;
  for (std::size_t d = 0; d < levels; ++d) {
    out += std::string(2 * d, ' ') + "L" + std::to_string(d) + " " + std::to_string(d) + "/" +
           std::to_string(d) + "\n";
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EcuTreeBadText,
    ::testing::Values(
        BadTextCase{"EmptyText", "", "", {}},
        BadTextCase{"OnlyBlankLines", "\n   \n\r\n", "", {}},
        BadTextCase{"CrLfLineEnds", "A\t0\r\n  B\t5\r\n", "A 0/0\n  B 5/5\n", {}},
        BadTextCase{"NoNewlineAtTheEnd", "A\t0\n  B\t5", "A 0/0\n  B 5/5\n", {}},
        BadTextCase{"BlankLineBetweenNodes", "A\t0\n\n  B\t5\n", "A 0/0\n  B 5/5\n", {}},
        BadTextCase{"JumpOfTwoLevelsSkipsTheLineAndItsChildren",
                    "A\t0\n      C\t1\n        D\t2\n  B\t3\n",
                    "A 0/0\n  B 3/3\n", {2, 3}},
        BadTextCase{"FirstLineIndented", "  B\t1\nA\t0\n", "A 0/0\n", {1}},
        BadTextCase{"MissingTab", "A\t0\n  B 5\n  C\t6\n", "A 0/0\n  C 6/6\n", {2}},
        BadTextCase{"ChildrenOfASkippedLineDoNotMoveToItsSibling",
                    "A\t0\n  X\t1\n  B\n    C\t2\n  D\t3\n",
                    "A 0/0\n  X 1/1\n  D 3/3\n", {3, 4}},
        BadTextCase{"NumberWithLetters", "A\t12a\nB\t1\n", "B 1/1\n", {1}},
        BadTextCase{"NegativeNumber", "A\t-5\nB\t1\n", "B 1/1\n", {1}},
        BadTextCase{"BlankBeforeTheNumber", "A\t 5\nB\t1\n", "B 1/1\n", {1}},
        BadTextCase{"NumberMissing", "A\t\nB\t1\n", "B 1/1\n", {1}},
        BadTextCase{"NumberTooBig", "A\t2147483648\nB\t2147483647\n",
                    "B 2147483647/2147483647\n", {1}},
        BadTextCase{"ImageIndexNotANumber", "A\t0\tx\nB\t0\t\nC\t0\t1\n", "C 0/1\n", {1, 2}},
        BadTextCase{"ThreeTabs", "A\t0\t1\t2\nB\t1\n", "B 1/1\n", {1}},
        BadTextCase{"EmptyCaption", "\t5\nA\t0\n  \t5\n  B\t1\n", "A 0/0\n  B 1/1\n", {1, 3}},
        BadTextCase{"OddIndentation", "A\t0\n   B\t1\n  C\t2\n", "A 0/0\n  C 2/2\n", {2}},
        BadTextCase{"TabAsIndentation", "A\t0\n\tB\t1\n", "A 0/0\n", {2}},
        BadTextCase{"DeepestAllowedLevel", DeepText(MaxEcuTreeDepth),
                    DeepOutline(MaxEcuTreeDepth), {}},
        BadTextCase{"OneLevelTooDeep", DeepText(MaxEcuTreeDepth + 2),
                    DeepOutline(MaxEcuTreeDepth), {MaxEcuTreeDepth + 1, MaxEcuTreeDepth + 2}},
        BadTextCase{"CaptionBytesKeptAsTheyAre", std::string("\xFF\0x\t1\n", 6),
                    std::string("\xFF\0x 1/1\n", 8), {}}),
    [](const ::testing::TestParamInfo<BadTextCase>& info) {
      // The result becomes part of the test name, and GoogleTest requires such names to be unique
      // within the suite, so each case needs its own name.
      return ::kovir::testing::CaseName(info.param.name);
    });

TEST(EcuTreeText, ArbitraryBytesNeverBreakTheReader) {
  // Pseudo-random text made from the characters that matter to the reader.
  const char alphabet[] = {' ', ' ', ' ', '\t', '\n', '\r', '0',
                           '1', '9', 'A', '-', '\xD0', '\xFF', '\0'};
  // A fixed start value makes every run produce the same texts, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // Lengths run from 0 to 897, so the first round covers empty text.
    const std::size_t length = round * 3;
    for (std::size_t i = 0; i < length; ++i) {
      // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator relies on.
      state = state * 1103515245u + 12345u;
      // Uses the upper bits because the low bits of such a generator repeat after short cycles.
      // The alphabet is a braced list of char, so sizeof is its number of entries with no
      // terminator added; the blank is listed three times to make indentation more frequent.
      text.push_back(alphabet[(state >> 16) % sizeof alphabet]);
    }
    const EcuTreeParseResult result = ParseEcuTree(text);
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    const std::size_t lines = static_cast<std::size_t>(newlines) + 1;
    // A line gives at most one node or one error, and a blank line neither, so the sum may be
    // smaller than the number of lines but never larger. The extra one in `lines` stands for text
    // after the last line end.
    EXPECT_LE(EcuTreeNodeCount(result.makes) + result.errors.size(), lines);
    std::vector<EcuTreeNode> sorted = result.makes;
    SortEcuTree(sorted);
    // Sorting may only reorder, so captions with malformed bytes must not make nodes vanish or
    // double.
    EXPECT_EQ(EcuTreeNodeCount(sorted), EcuTreeNodeCount(result.makes));
  }
}

}  // namespace
}  // namespace kovir
