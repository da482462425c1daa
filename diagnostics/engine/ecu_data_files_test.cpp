/*
 * Checks the decoding of parameter and trouble-code files, the choice of their paths, and the two
 * steps of reading and applying them. The decoders are fed bytes built in memory; the missing-file
 * test works in a temporary folder. Sizes and lengths are picked just below, at and above the
 * limits, since that is where a changed decoder would first go wrong.
 */
#include "diagnostics/engine/ecu_data_files.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::ParamRecordBytes;
using testing::TempFolder;

// 8000 does not fit in one byte and -5 is negative, so the limits also check the width and sign of
// the number fields.
TEST(ParamFile, RecordFieldsLandInTheirColumns) {
  const std::string bytes =
      ParamRecordBytes({"Обороты двигателя", 0, "RPM", "об/мин", 8000, 0, "2101"}) +
      ParamRecordBytes({"Лампа CE", 1, "CE", "", 1, 0, "2102"}) +
      ParamRecordBytes({"Код", 2, "ID", "", 4, -5, ""});
  const auto rows = DecodeParamRecords(bytes);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Обороты двигателя");
  EXPECT_EQ(rows[0].code, "RPM");
  EXPECT_EQ(rows[0].unit, "об/мин");
  EXPECT_EQ(rows[0].max, 8000);
  EXPECT_EQ(rows[0].request, "2101");
  EXPECT_EQ(rows[1].displayKind, 1);
  EXPECT_EQ(rows[2].displayKind, 2);
  EXPECT_EQ(rows[2].min, -5);
  for (const auto& row : rows) {
    EXPECT_EQ(row.value, 0.0f);
    EXPECT_FALSE(row.selected);
  }
}

TEST(ParamFile, WholeRecordsOnlyAndNeverMoreThanTheTable) {
  const std::string one = ParamRecordBytes({"A", 0, "", "", 0, 0, ""});
  struct Case {
    std::size_t bytes;
    std::size_t rows;
  };
  // 195 and 197 lie one byte either side of a whole record; the last case has both too many
  // records and a loose piece of 7 bytes.
  for (const Case& c : {Case{0, 0}, Case{195, 0}, Case{196, 1}, Case{197, 1}, Case{392, 2},
                        Case{196 * 1001, 1001}, Case{196 * 1005 + 7, 1001}}) {
    std::string bytes;
    while (bytes.size() < c.bytes) bytes += one;
    // The loop overshoots by up to a record and this cuts back: for 197 bytes it grows to 392,
    // then loses 195.
    bytes.resize(c.bytes);
    EXPECT_EQ(DecodeParamRecords(bytes).size(), c.rows) << c.bytes << " bytes";
  }
}

TEST(ParamFile, LengthBytesLargerThanTheirFieldAreCutToTheField) {
  std::string record(ParamRecordSize, 'x');
  record[0] = static_cast<char>(255);   // name field holds 100
  // 255 and 200 are negative where char is signed, so they also catch a length that is not read as
  // unsigned. The lengths 11 and 64 are one more than their fields hold.
  record[102] = static_cast<char>(200);  // code field holds 10
  record[113] = static_cast<char>(11);   // unit field holds 10
  // The length byte at 132 and 63 characters end exactly at byte 196, so a length of 64 taken at
  // its word would run past the record.
  record[132] = static_cast<char>(64);   // request field holds 63
  const auto rows = DecodeParamRecords(record);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name.size(), 100u);
  EXPECT_EQ(rows[0].code.size(), 10u);
  EXPECT_EQ(rows[0].unit.size(), 10u);
  EXPECT_EQ(rows[0].request.size(), 63u);
}

TEST(DtcTextFile, LinesAreKeptUnchangedWhateverTheLineEnds) {
  const std::string cp1251 = "0100 \xce\xf8\xe8\xe1\xea\xe0\r\n0101 B\n0102 C\r0103 D";
  const auto lines = DecodeDtcTextLines(cp1251);
  EXPECT_EQ(lines, (DtcTextTable{"0100 Ошибка", "0101 B", "0102 C", "0103 D"}));
  // An empty line in the middle keeps its place, while the line end that closes the file adds no
  // further line.
  EXPECT_EQ(DecodeDtcTextLines("A\r\n\r\nB\r\n"), (DtcTextTable{"A", "", "B"}));
  EXPECT_TRUE(DecodeDtcTextLines("").empty());
}

TEST(EcuDataFiles, CatalogueAndUserTypesReadFromTheirFolders) {
  TempFolder home;
  // Nothing is written to the folder: the paths are worked out without looking at the disk.
  EXPECT_EQ(ParamFilePath(home.Path(), 100, 3), home.Path() / "DATA_ECU" / "100.rec");
  EXPECT_EQ(DtcTextFilePath(home.Path(), 1600, 3), home.Path() / "DATA_ECU" / "1600.err");
  EXPECT_EQ(ParamFilePath(home.Path(), 999, 3), home.Path() / "USER_ECU" / "3.rec");
  EXPECT_EQ(DtcTextFilePath(home.Path(), 999, 3), home.Path() / "USER_ECU" / "3.err");
}

TEST(EcuDataFiles, MissingFileRaisesFileNotFound) {
  TempFolder home;
  // With the .err present the read gets past the first file, so the error must name the .rec.
  home.Write("DATA_ECU/100.err", "0100 A\r\n");
  try {
    ReadEcuDataFiles(home.Path(), 100, 0);
    FAIL() << "a missing .rec must fail";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Файл не найден\n" + (home / "DATA_ECU/100.rec").string());
  }
  // Type 101 has neither file, so this one already fails on the .err.
  EXPECT_THROW(ReadEcuDataFiles(home.Path(), 101, 0), PlatformError);
}

TEST(EcuDataFiles, ApplyingReplacesTextsAndRowsButKeepsTheReceivedFlags) {
  ParamTable params;
  // Row 0 is covered by the single record and row 5 lies beyond it, so both the replacing and the
  // emptying of rows are seen.
  params[0].received = true;
  params[0].value = 7;
  params[5].name = "left from the previous type";
  DtcTextTable texts{"old"};
  EcuDataFiles files;
  files.dtcTexts = {"0100 A"};
  files.params = DecodeParamRecords(ParamRecordBytes({"RPM", 0, "N", "", 8000, 0, "2101"}));
  ApplyEcuDataFiles(files, texts, params);
  EXPECT_EQ(texts, (DtcTextTable{"0100 A"}));
  EXPECT_EQ(params[0].name, "RPM");
  EXPECT_EQ(params[0].value, 0.0f);
  EXPECT_TRUE(params[0].received);
  EXPECT_EQ(params[5].name, "") << "no row of the previous type is left";
}

}  // namespace
}  // namespace kovir
