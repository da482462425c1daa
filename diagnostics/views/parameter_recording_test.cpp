/*
 * Drives a ParameterRecording through whole recordings in a temporary folder and compares its two
 * outputs: the text lines in record.tmp and the binary records that SaveApm encodes from the
 * buffer. The central rule under test is that both hold the same samples, also after a failed
 * append, a restart or samples taken back. Further tests cover the limits on rows and samples,
 * gaps in time, and saves that must leave an earlier file whole. Disk trouble is produced with
 * missing folders, a file size limit and /dev/full.
 */
#include "diagnostics/views/parameter_recording.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

// A parameter table of `count` rows "P0".."P<count - 1>", the rows in `ticked` selected.
ParamTable Params(int count, std::vector<int> ticked = {}) {
  // The table has its full size whatever `count` is; rows from `count` on merely stay unnamed.
  // Tests can therefore set rows beyond the recorded ones.
  ParamTable params;
  for (int r = 0; r < count; ++r) params[static_cast<std::size_t>(r)].name = "P" + std::to_string(r);
  for (int r : ticked) params[static_cast<std::size_t>(r)].selected = true;
  return params;
}

std::vector<RecordBytes> ReadRecords(const std::filesystem::path& file) {
  const std::string bytes = TempFolder::Read(file);
  // The division drops an incomplete record at the end, so a test that cares about the exact
  // length must check the file size itself.
  std::vector<RecordBytes> records(bytes.size() / RecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * RecordSize), RecordSize,
                records[i].begin());
  }
  return records;
}

TRecordAnalizFile Decode(const RecordBytes& bytes) { return DecodeRecord(bytes).record; }

// The recording's path is built from `home`, so `home` has to be declared first: members are
// constructed in the order of declaration.
class ParameterRecordingTest : public ::testing::Test {
 protected:
  TempFolder home;
  ParameterRecording recording{home / RecordingTextFileName};
};

TEST(RecordingColumnKey, TypeAndColumnInThreeUpperCaseHexDigits) {
  EXPECT_EQ(RecordingColumnKey(100, 0), "KD100-000");
  EXPECT_EQ(RecordingColumnKey(100, 10), "KD100-00A");
  // 700 is 2 × 256 + 11 × 16 + 12, hence 2BC: the last column a recording can have, as the rows
  // end at 700 and column 0 is time.
  EXPECT_EQ(RecordingColumnKey(100, 700), "KD100-2BC");
  EXPECT_EQ(RecordingColumnKey(2400, 89), "KD2400-059");
}

// Three samples of ECU type 100 with two parameters: 9 records, 432 bytes.
TEST_F(ParameterRecordingTest, ThreeSamplesOfType100WithTwoParametersGiveNineRecords) {
  ParamTable params = Params(2);
  recording.Start(100, params, 2, '.');
  for (int s = 0; s < 3; ++s) {
    // Both formulas give values a 32-bit float holds exactly, so the decoded records can be
    // compared for equality without a tolerance.
    params[0].value = static_cast<float>(s) + 0.5f;
    params[1].value = -10.0f * static_cast<float>(s) - 1.5f;
    ASSERT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Taken);
  }
  EXPECT_EQ(recording.RecordSampleCount, 3);
  const auto target = home / "three.apm";
  recording.SaveApm(target, ExistingFile::Keep);
  // Three samples of three records (time and two parameters) of 48 bytes each: 9 × 48 = 432.
  ASSERT_EQ(std::filesystem::file_size(target), 432u);
  const std::vector<RecordBytes> records = ReadRecords(target);
  for (int s = 0; s < 3; ++s) {
    for (int k = 0; k <= 2; ++k) {
      // Records lie sample by sample, and within a sample by column: sample 2's second parameter
      // is record 3 × 2 + 2 = 8.
      const RecordBytes& bytes = records[static_cast<std::size_t>(3 * s + k)];
      const TRecordAnalizFile record = Decode(bytes);
      SCOPED_TRACE("sample " + std::to_string(s) + " record " + std::to_string(k));
      // The length byte stands before the key's characters; "KD100-000" has nine.
      EXPECT_EQ(bytes[10], 9) << "key length";
      EXPECT_EQ(record.key, "KD100-00" + std::to_string(k));
      EXPECT_EQ(record.slot, k);
      EXPECT_EQ(record.valid, 1);
      EXPECT_EQ(record.time, s);
      const long double expected = k == 0   ? s * 0.25L
                                   : k == 1 ? static_cast<long double>(s + 0.5f)
                                            : static_cast<long double>(-10.0f * static_cast<float>(s) - 1.5f);
      EXPECT_EQ(record.value, expected);
      // The check word covers the value's ten bytes alone, so it can be computed again from the
      // expected value.
      EXPECT_EQ(record.checkWord, RecordCheckWord(expected));
      // The bytes between the fields must be zero, so that equal recordings give equal files.
      for (std::size_t filler : {21u, 22u, 23u, 34u, 35u, 45u, 46u, 47u}) EXPECT_EQ(bytes[filler], 0);
    }
  }
  // Time 1 and the value 0.25 of sample 1's time record, byte for byte.
  const RecordBytes& second = records[3];
  // An 80-bit extended number, low byte first: eight bytes of significand with the top bit set,
  // then the exponent 3FFF for 1.
  const std::vector<std::uint8_t> timeOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_TRUE(std::equal(timeOne.begin(), timeOne.end(), second.begin()));
  // The value's ten bytes start at 24, so 31 is the top of its significand and 32 and 33 its
  // exponent. 0.25 is two powers of two below 1: 3FFF - 2 = 3FFD.
  EXPECT_EQ(second[31], 0x80);
  EXPECT_EQ(second[32], 0xFD);
  EXPECT_EQ(second[33], 0x3F);
}

TEST_F(ParameterRecordingTest, TextLinesHoldTheTickedValuesWidenedWithTheLocaleSeparator) {
  ParamTable params = Params(3, {0, 2});
  // Renamed before the start, because the header is written there. The Cyrillic name also shows
  // that names are converted to code page 1251.
  params[0].name = "Обороты";
  recording.Start(100, params, 3, ',');
  params[0].value = 0.1f;
  // Row 1 is not ticked: its 7 goes into the buffer but must not turn up in the text.
  params[1].value = 7;
  params[2].value = 13.6f;
  recording.Sample(params);
  params[0].value = 800;
  recording.Sample(params);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()),
            Utf8ToCp1251("Время;Обороты;P2;\r\n"
                         "0;0,100000001490116;13,6000003814697;\r\n"
                         "0,25;800;13,6000003814697;\r\n"));
}

TEST_F(ParameterRecordingTest, NothingTickedGivesTheTimeAndOneSeparatorPerLine) {
  const ParamTable params = Params(4);
  recording.Start(100, params, 4, ',');
  for (int s = 0; s < 3; ++s) recording.Sample(params);
  // The header keeps its one field, and each line holds only the tick times 0.25 with its
  // separator.
  EXPECT_EQ(TempFolder::Read(recording.TextFile()),
            Utf8ToCp1251("Время;\r\n0;\r\n0,25;\r\n0,5;\r\n"));
}

TEST_F(ParameterRecordingTest, SecondStartBeginsAgainAtSampleZeroAndTruncatesTheText) {
  ParamTable params = Params(1, {0});
  recording.Start(100, params, 1, '.');
  // Five lines that the second start must remove; any one left over would show in the comparison
  // below.
  for (int s = 0; s < 5; ++s) recording.Sample(params);
  params[0].value = 2;
  recording.Start(100, params, 1, '.');
  EXPECT_TRUE(recording.RecordingActive);
  EXPECT_EQ(recording.RecordSampleCount, 0);
  recording.Sample(params);
  // The first five bytes are "Время" in code page 1251. One line at time 0 shows that ticks begin
  // again as well as samples.
  EXPECT_EQ(TempFolder::Read(recording.TextFile()), "\xc2\xf0\xe5\xec\xff;P0;\r\n0;2;\r\n");
  recording.SaveApm(home / "again.apm", ExistingFile::Keep);
  // Two records, the time and one parameter, for the single sample since the second start.
  EXPECT_EQ(std::filesystem::file_size(home / "again.apm"), 2 * RecordSize);
}

// What the recording started with stands to its end, whatever the table says later: a change
// of ticks ("АНАЛИЗ") or of ECU type never mixes two layouts in one file.
TEST_F(ParameterRecordingTest, TypeCountAndTickedRowsAreFixedAtTheStart) {
  ParamTable params = Params(2, {1});
  recording.Start(100, params, 2, '.');
  recording.Sample(params);
  // Swaps the ticks while the recording runs. The second line must still hold P1, the row ticked
  // at the start.
  params[0].selected = true;
  params[1].selected = false;
  params[5].value = 9;  // a row of a longer type
  recording.Sample(params);
  recording.Stop();
  EXPECT_FALSE(recording.RecordingActive);
  // A sample after the stop is ignored without an error, so the text below still has two lines.
  EXPECT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Idle);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()), "\xc2\xf0\xe5\xec\xff;P1;\r\n0;0;\r\n0.25;0;\r\n");
  recording.SaveApm(home / "fixed.apm", ExistingFile::Keep);
  const std::vector<RecordBytes> records = ReadRecords(home / "fixed.apm");
  // Two samples of three records each; the value set in row 5 adds no column.
  ASSERT_EQ(records.size(), 6u);
  // Searching backwards from position 0 can match only at the start, so this tests the key's
  // prefix.
  for (const RecordBytes& bytes : records) EXPECT_EQ(Decode(bytes).key.rfind("KD100-", 0), 0u);
}

TEST_F(ParameterRecordingTest, RowsBeyondSevenHundredAreNotRecorded) {
  // 801 rows are asked for, and the only ticked one, 750, lies beyond the 700 that are recorded.
  ParamTable params = Params(801, {750});
  // The rows on either side of the limit get different values, so a cut one row off would be
  // noticed in the last record.
  params[699].value = 699;
  params[700].value = 700;
  recording.Start(1651, params, 801, '.');
  EXPECT_EQ(recording.RecordsPerSample(), 701);
  recording.Sample(params);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()), "\xc2\xf0\xe5\xec\xff;\r\n0;\r\n")
      << "a ticked row past the limit is not recorded as text either";
  recording.SaveApm(home / "wide.apm", ExistingFile::Keep);
  const std::vector<RecordBytes> records = ReadRecords(home / "wide.apm");
  ASSERT_EQ(records.size(), 701u);
  // The last record is column 700, which holds row 699, since column 0 is taken by the time.
  EXPECT_EQ(Decode(records[700]).key, "KD1651-2BC");
  EXPECT_EQ(Decode(records[700]).slot, 700);
  EXPECT_EQ(Decode(records[700]).value, 699);
}

TEST_F(ParameterRecordingTest, RecordingEndsWithSampleTenThousandAndOne) {
  ParamTable params = Params(1);
  recording.Start(100, params, 1, '.');
  // Takes samples 0 to 9999; the next one is number 10001 and fills the buffer.
  for (std::int64_t s = 0; s < RecordingSampleLimit - 1; ++s) {
    params[0].value = static_cast<float>(s);
    ASSERT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Taken) << s;
  }
  params[0].value = 10000;
  // Full still means that this sample was kept and its line written, unlike Idle just after it.
  EXPECT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Full);
  EXPECT_FALSE(recording.RecordingActive);
  EXPECT_EQ(recording.RecordSampleCount, RecordingSampleLimit);
  EXPECT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Idle);
  EXPECT_EQ(recording.RecordSampleCount, RecordingSampleLimit);
  const std::string text = TempFolder::Read(recording.TextFile());
  // One line more than there are samples, for the header.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), RecordingSampleLimit + 1);
  // Tick 10000 × 0.25 s = 2500 s. Nothing is ticked, so the line holds the time alone.
  EXPECT_NE(text.find("\r\n2500;\r\n"), std::string::npos) << "the last line, sample 10000";
  recording.SaveApm(home / "full.apm", ExistingFile::Keep);
  const std::vector<RecordBytes> records = ReadRecords(home / "full.apm");
  // 10001 samples do not divide by the 64 encoded per write: 156 full chunks leave 17, so this
  // also covers a shorter last chunk.
  ASSERT_EQ(records.size(), 2u * RecordingSampleLimit);
  EXPECT_EQ(Decode(records.back()).time, 10000);
  EXPECT_EQ(Decode(records.back()).value, 10000);
}

TEST(ParameterRecordingFailures, StartWithoutItsFileLeavesTheRecordingOff) {
  TempFolder home;
  // Creating a file does not create its folder, so opening record.tmp fails.
  ParameterRecording recording(home / "missing-folder" / RecordingTextFileName);
  const ParamTable params = Params(2);
  EXPECT_THROW(recording.Start(100, params, 2, '.'), PlatformError);
  EXPECT_FALSE(recording.RecordingActive);
  EXPECT_EQ(recording.Sample(params), ParameterRecording::SampleOutcome::Idle);
}

TEST(ParameterRecordingFailures, FailedRestartEndsTheRunningRecordingAndKeepsItsSamples) {
  TempFolder home;
  ParameterRecording recording(home / RecordingTextFileName);
  const ParamTable params = Params(2);
  recording.Start(100, params, 2, '.');
  recording.Sample(params);
  std::filesystem::remove(home / RecordingTextFileName);
  // A folder of that name cannot be opened for writing, so the second start fails at its first
  // step on the disk.
  std::filesystem::create_directory(home / RecordingTextFileName);  // cannot be created now
  EXPECT_THROW(recording.Start(100, params, 2, '.'), PlatformError);
  EXPECT_FALSE(recording.RecordingActive);
  // Start opens its file before it touches the buffer or the sample count, which is why the
  // earlier sample is still there.
  EXPECT_EQ(recording.RecordSampleCount, 1);
  // The .apm file is made from the buffer alone and needs no record.tmp.
  recording.SaveApm(home / "kept.apm", ExistingFile::Keep);
  EXPECT_EQ(std::filesystem::file_size(home / "kept.apm"), 3 * RecordSize);
}

TEST(ParameterRecordingFailures, FailedAppendEndsTheRecordingAndTheSamplesCanBeSaved) {
  TempFolder home;
  ParameterRecording recording(home / RecordingTextFileName);
  const ParamTable params = Params(2, {0});
  recording.Start(100, params, 2, '.');
  recording.Sample(params);
  // Later appends open the file without creating it, so removing it makes the next one fail.
  std::filesystem::remove(home / RecordingTextFileName);
  EXPECT_THROW(recording.Sample(params), PlatformError);
  EXPECT_FALSE(recording.RecordingActive);
  EXPECT_EQ(recording.RecordSampleCount, 1) << "the failed tick's sample has no line: not kept";
  EXPECT_FALSE(std::filesystem::exists(home / RecordingTextFileName))
      << "no headerless record.tmp appears";
  recording.SaveApm(home / "kept.apm", ExistingFile::Keep);
  // One sample of three records: the first was kept, the failed one left out.
  EXPECT_EQ(std::filesystem::file_size(home / "kept.apm"), 3 * RecordSize);
}

// The disk fills while a sample's line is written (no room at all, half the line, all but its
// last byte, or record.tmp on /dev/full): the .apm file saved afterwards holds exactly the
// samples whose lines record.tmp holds, each with the same time and values, and a recording
// started again takes its samples from 0.
struct FullDiskCase {
  const char* name;
  enum class Room { Nothing, HalfALine, AllButOneByte, DevFull } room;
};
// GoogleTest calls this to show a parameter in its messages; without it the case would be printed
// as raw bytes.
void PrintTo(const FullDiskCase& fullDisk, std::ostream* out) { *out << fullDisk.name; }
class ParameterRecordingOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(ParameterRecordingOnAFullDisk, ApmHoldsTheSamplesRecordTmpHolds) {
  using Room = FullDiskCase::Room;
  const Room room = GetParam().room;
  if (room == Room::DevFull && !std::filesystem::is_character_file("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  TempFolder home;
  const std::filesystem::path textFile = home / RecordingTextFileName;
  ParameterRecording recording(textFile);
  ParamTable params = Params(3, {0, 2});
  recording.Start(100, params, 3, '.');
  // Samples fall on every second tick, so the times run 0, 0.5, 1 and a line number cannot be
  // mistaken for a tick. The values are exact in binary, which lets the text be compared with the
  // records by equality later on.
  const auto sample = [&](int k) {
    params[0].value = 1.5f + static_cast<float>(k);
    params[1].value = -2.0f * static_cast<float>(k);
    params[2].value = 100.25f * static_cast<float>(k);
    return recording.Sample(params, 2 * k);
  };
  for (int k = 0; k < 3; ++k) ASSERT_EQ(sample(k), ParameterRecording::SampleOutcome::Taken);
  const std::string before = TempFolder::Read(textFile);
  // For k = 3: tick 6 gives 1.5 s, P0 is 1.5 + 3 and P2 is 100.25 × 3. P1 is not ticked.
  const std::string line = "1.5;4.5;300.75;\r\n";  // what the fourth sample's line would be
  if (room == Room::DevFull) {
    std::filesystem::remove(textFile);
    // The append follows the link and meets a device on which every write fails for lack of space.
    std::filesystem::create_symlink("/dev/full", textFile);
    EXPECT_THROW(sample(3), PlatformError);
    std::filesystem::remove(textFile);
    // The device keeps nothing, so the text is put back by hand. For this case the comparison that
    // tells something is the one with the buffer further down.
    home.Write(RecordingTextFileName, before);  // what it held, to compare with
  } else {
    // The line is 17 bytes long, so half is 8 and all but one is 16. The last case cuts between CR
    // and LF, where the line looks complete but is not.
    const std::uint64_t fits = room == Room::Nothing     ? 0
                               : room == Room::HalfALine ? line.size() / 2
                                                         : line.size() - 1;
    // Lives only to the end of this block, so that the saves and the restart below are not held to
    // the limit.
    const kovir::testing::FileSizeLimit fullDisk(before.size() + fits);
    EXPECT_THROW(sample(3), PlatformError);
  }
  EXPECT_FALSE(recording.RecordingActive);
  ASSERT_EQ(TempFolder::Read(textFile), before) << "record.tmp ends on its last whole line";

  // Each line of record.tmp after the header against the .apm sample of the same number.
  std::vector<std::vector<long double>> lines;
  // Starts behind the header's CR LF.
  std::size_t at = before.find("\r\n") + 2;
  for (std::size_t end = before.find("\r\n", at); end != std::string::npos;
       at = end + 2, end = before.find("\r\n", at)) {
    std::vector<long double> fields;
    const std::string text = before.substr(at, end - at);
    // A semicolon ends each field instead of parting two, so nothing follows the last one and no
    // empty field is added.
    for (std::size_t from = 0, semicolon = text.find(';'); semicolon != std::string::npos;
         from = semicolon + 1, semicolon = text.find(';', from)) {
      fields.push_back(std::stold(text.substr(from, semicolon - from)));
    }
    lines.push_back(fields);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(recording.RecordSampleCount, 3);
  recording.SaveApm(home / "kept.apm", ExistingFile::Keep);
  const std::vector<RecordBytes> records = ReadRecords(home / "kept.apm");
  // The buffer records all three rows while the text has only the ticked two, hence four records
  // against three fields.
  ASSERT_EQ(records.size(), lines.size() * 4) << "the time and three rows per sample";
  for (std::size_t s = 0; s < lines.size(); ++s) {
    SCOPED_TRACE("sample " + std::to_string(s));
    ASSERT_EQ(lines[s].size(), 3u);
    EXPECT_EQ(Decode(records[4 * s]).value, lines[s][0]) << "time";
    EXPECT_EQ(Decode(records[4 * s + 1]).value, lines[s][1]) << "P0";
    // Record 4s + 2 is skipped: it is P1, which has no field in the text to compare with.
    EXPECT_EQ(Decode(records[4 * s + 3]).value, lines[s][2]) << "P2";
  }

  // The failure must not outlast a new start: the count, the ticks and the file all begin again.
  recording.Start(100, params, 3, '.');
  EXPECT_EQ(recording.RecordSampleCount, 0);
  ASSERT_EQ(sample(0), ParameterRecording::SampleOutcome::Taken);
  EXPECT_EQ(TempFolder::Read(textFile), Utf8ToCp1251("Время;P0;P2;\r\n0;1.5;0;\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ParameterRecordingOnAFullDisk,
    ::testing::Values(FullDiskCase{"NoRoom", FullDiskCase::Room::Nothing},
                      FullDiskCase{"HalfALine", FullDiskCase::Room::HalfALine},
                      FullDiskCase{"AllButOneByte", FullDiskCase::Room::AllButOneByte},
                      FullDiskCase{"DevFull", FullDiskCase::Room::DevFull}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) {
      // Test names may hold only letters, digits and underscores, and must differ; the case names
      // are chosen to fit.
      return std::string(info.param.name);
    });

TEST_F(ParameterRecordingTest, TextSaveThatFailsTellsWhy) {
  const ParamTable params = Params(1, {0});
  std::string failure;
  // Neither a start nor a record.tmp exists here, which is the one situation reported as not made
  // yet before any line is looked at.
  EXPECT_FALSE(recording.SaveText(home / "never.txt", ExistingFile::Keep, &failure));
  EXPECT_EQ(failure, "Запись еще не сделана") << "no recording was started";
  EXPECT_FALSE(std::filesystem::exists(home / "never.txt"));

  recording.Start(100, params, 1, '.');
  // With a sample taken, the saves below get past the check for an empty recording and fail for
  // the reasons under test.
  recording.Sample(params);
  const struct {
    const char* name;
    std::filesystem::path target;
    std::string reason;
  } cases[] = {
      {"the file exists", home.Write("old.txt", "the user's own"),
       "Файл уже существует\n" + (home / "old.txt").string()},
      {"its folder is missing", home / "none" / "saved.txt",
       "Путь не найден\n" + (home / "none" / "saved.txt").string()},
  };
  for (const auto& c : cases) {
    // Cleared so that the reason of the case before cannot pass for this one's.
    failure.clear();
    EXPECT_FALSE(recording.SaveText(c.target, ExistingFile::Keep, &failure)) << c.name;
    EXPECT_EQ(failure, c.reason) << c.name;
    EXPECT_EQ(RecordingSaveFailedMessage(failure), "Неудача!\n" + c.reason) << c.name;
  }
  EXPECT_EQ(TempFolder::Read(home / "old.txt"), "the user's own");

  // Replaces record.tmp with part of a header and no line end. The buffer still holds its sample,
  // so only the check for whole lines can refuse this save.
  home.Write(RecordingTextFileName, "Время;P0;P");
  EXPECT_FALSE(recording.SaveText(home / "torn.txt", ExistingFile::Keep, &failure));
  EXPECT_EQ(failure, "Запись еще не сделана") << "no whole line";
}

TEST_F(ParameterRecordingTest, TextSaveRefusesAnExistingFileAndCopiesToANewOne) {
  const ParamTable params = Params(1, {0});
  recording.Start(100, params, 1, '.');
  recording.Sample(params);
  const auto existing = home.Write("old.txt", "the user's own");
  // The reason is optional: without a place for it the save still returns false.
  EXPECT_FALSE(recording.SaveText(existing, ExistingFile::Keep));
  EXPECT_EQ(TempFolder::Read(existing), "the user's own");
  // The name has no extension and is used as it stands.
  EXPECT_TRUE(recording.SaveText(home / "new", ExistingFile::Keep));
  EXPECT_EQ(TempFolder::Read(home / "new"), TempFolder::Read(recording.TextFile()));
}

// A recording without a sample is no recording: neither save writes a file, and each says why.
TEST_F(ParameterRecordingTest, SavesOfARecordingWithoutASampleWriteNoFileAndSayWhy) {
  const auto target = home.Write("old.apm", std::string(1000, 'x'));
  const auto savedText = home / "saved.txt";
  // Gives the reason of a refused save, or an empty text when the save went through.
  const auto apmFailure = [&](ExistingFile existing) -> std::string {
    try {
      recording.SaveApm(target, existing);
    } catch (const PlatformError& error) {
      return error.what();
    }
    return "";
  };
  // Replacing is allowed here, so the refusal can come only from the missing sample and not from
  // the file already there.
  EXPECT_EQ(apmFailure(ExistingFile::Replace), RecordingNotMadeText) << "nothing recorded yet";
  const ParamTable params = Params(2, {1});
  recording.Start(100, params, 2, '.');
  EXPECT_EQ(apmFailure(ExistingFile::Replace), RecordingEmptyText) << "started, no sample";
  // The check for samples comes before the target is opened, so even a permitted replacement
  // leaves the old bytes.
  EXPECT_EQ(TempFolder::Read(target), std::string(1000, 'x')) << "the earlier file stays whole";
  std::string failure;
  EXPECT_FALSE(recording.SaveText(savedText, ExistingFile::Keep, &failure));
  EXPECT_EQ(failure, RecordingEmptyText);
  EXPECT_FALSE(std::filesystem::exists(savedText));

  recording.Sample(params);
  recording.SaveApm(target, ExistingFile::Replace);
  // 3 × 48 = 144 bytes: none of the old 1000 remain behind the new records.
  EXPECT_EQ(std::filesystem::file_size(target), 3 * RecordSize);
  EXPECT_FALSE(std::filesystem::exists(home / "old.apm.part"));
  EXPECT_TRUE(recording.SaveText(savedText, ExistingFile::Keep));
}

// The ticks a sample was not taken on (a silence, a stop, a screen polling no parameter) are a
// gap on the time axis of record.tmp and of the .apm file: Time the tick, the time record's value
// the tick in seconds.
TEST_F(ParameterRecordingTest, TicksWithoutASampleAreAGapOnBothTimeAxes) {
  ParamTable params = Params(1, {0});
  recording.Start(100, params, 1, '.');
  // The jump from 2 to 35 is the gap: 32 ticks, or 8 seconds, without a sample.
  for (const std::int64_t tick : {0, 1, 2, 35, 36}) {
    params[0].value = static_cast<float>(tick);
    ASSERT_EQ(recording.Sample(params, tick), ParameterRecording::SampleOutcome::Taken) << tick;
  }
  params[0].value = 99;
  // Tick 20 lies before the last one, 36, so the sample is moved to 37 and its line says 9.25.
  // Time never runs backwards in a file.
  ASSERT_EQ(recording.Sample(params, 20), ParameterRecording::SampleOutcome::Taken)
      << "a tick out of order";
  EXPECT_EQ(TempFolder::Read(recording.TextFile()),
            Utf8ToCp1251("Время;P0;\r\n0;0;\r\n0.25;1;\r\n0.5;2;\r\n8.75;35;\r\n9;36;\r\n"
                         "9.25;99;\r\n"));
  const auto target = home / "gap.apm";
  recording.SaveApm(target, ExistingFile::Keep);
  const std::vector<RecordBytes> records = ReadRecords(target);
  ASSERT_EQ(records.size(), 12u);
  const std::vector<long double> ticks = {0, 1, 2, 35, 36, 37};
  for (std::size_t s = 0; s < ticks.size(); ++s) {
    // The gap shows in the Time field of both records of a sample, in ticks; only the time
    // record's value is in seconds.
    EXPECT_EQ(Decode(records[2 * s]).time, ticks[s]) << s;
    EXPECT_EQ(Decode(records[2 * s]).value, ticks[s] * 0.25L) << s;
    EXPECT_EQ(Decode(records[2 * s + 1]).time, ticks[s]) << s;
  }
}

// Samples taken back (they only repeated what a silent ECU said last) leave record.tmp on the
// line before them and the buffer without them; the next sample follows on its own tick.
TEST_F(ParameterRecordingTest, SamplesTakenBackLeaveTheFileOnTheLineBeforeThem) {
  ParamTable params = Params(1, {0});
  recording.Start(100, params, 1, '.');
  for (const std::int64_t tick : {0, 1, 2, 3}) {
    params[0].value = static_cast<float>(tick);
    recording.Sample(params, tick);
  }
  // Forgets ticks 2 and 3: the file is cut to the length noted after the second line.
  recording.TakeBack(2);
  EXPECT_EQ(recording.RecordSampleCount, 2);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()), Utf8ToCp1251("Время;P0;\r\n0;0;\r\n0.25;1;\r\n"));
  params[0].value = 40;
  // The tick is given outright. Without it this sample would land on tick 2, right after the last
  // one kept.
  recording.Sample(params, 40);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()),
            Utf8ToCp1251("Время;P0;\r\n0;0;\r\n0.25;1;\r\n10;40;\r\n"));
  // The new sample takes over index 2, so its tick and value must replace those of the sample
  // taken back.
  EXPECT_EQ(recording.SampleTick(2), 40);
  EXPECT_EQ(recording.RecordedValue(2, 0), 40.0f);
  // More than the three samples there are: the count is cut to 3, and the header stays because its
  // length is the first one noted.
  recording.TakeBack(10);
  EXPECT_EQ(recording.RecordSampleCount, 0);
  EXPECT_EQ(TempFolder::Read(recording.TextFile()), Utf8ToCp1251("Время;P0;\r\n"));
}

TEST_F(ParameterRecordingTest, EncodingRefusesSamplesNotTakenAndTooSmallRoom) {
  const ParamTable params = Params(2);
  recording.Start(100, params, 2, '.');
  recording.Sample(params);
  recording.Sample(params);
  // Exactly enough for two samples of three records.
  std::vector<RecordBytes> room(6);
  recording.EncodeSamples(0, 2, room);
  EXPECT_EQ(Decode(room[3]).time, 1);
  // Samples 1 and 2 are asked for, but only 0 and 1 were taken.
  EXPECT_THROW(recording.EncodeSamples(1, 2, room), std::out_of_range);
  // The samples exist this time, but five places cannot hold six records.
  EXPECT_THROW(recording.EncodeSamples(0, 2, std::span<RecordBytes>(room).first(5)), std::out_of_range);
}

// Both saves onto a file the user already has: without the user's yes the file keeps its bytes
// and the save says why; with it the file is replaced by the recording.
TEST_F(ParameterRecordingTest, SavesReplaceAnExistingFileOnlyWhenTheUserAgreed) {
  const ParamTable params = Params(2, {0});
  recording.Start(100, params, 2, '.');
  recording.Sample(params);
  const auto oldText = home.Write("old.txt", "the mechanic's notes");
  const auto oldApm = home.Write("old.apm", "an older recording");

  std::string failure;
  EXPECT_FALSE(recording.SaveText(oldText, ExistingFile::Keep, &failure));
  EXPECT_EQ(failure, "Файл уже существует\n" + oldText.string());
  EXPECT_EQ(TempFolder::Read(oldText), "the mechanic's notes");
  try {
    recording.SaveApm(oldApm, ExistingFile::Keep);
    // SaveApm reports a refusal only by raising, so a call that returns has to be failed by hand.
    ADD_FAILURE() << "replaced a file the user was not asked about";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Файл уже существует\n" + oldApm.string());
  }
  EXPECT_EQ(TempFolder::Read(oldApm), "an older recording");

  EXPECT_TRUE(recording.SaveText(oldText, ExistingFile::Replace, &failure)) << failure;
  // Comparing the whole content shows that nothing of the longer or shorter old file is mixed in.
  EXPECT_EQ(TempFolder::Read(oldText), TempFolder::Read(recording.TextFile()));
  recording.SaveApm(oldApm, ExistingFile::Replace);
  EXPECT_EQ(std::filesystem::file_size(oldApm), 3 * RecordSize);
  // Neither replacement may leave its unfinished file beside the target.
  EXPECT_FALSE(std::filesystem::exists(home / "old.txt.part"));
  EXPECT_FALSE(std::filesystem::exists(home / "old.apm.part"));
}

// A save that fails while it writes tells the reason and the path, and the earlier file of that
// name is whole.
TEST_F(ParameterRecordingTest, SaveThatFailsWhileWritingKeepsTheEarlierFile) {
  const ParamTable params = Params(2, {0, 1});
  recording.Start(100, params, 2, '.');
  // Enough samples to take both outputs past 100 bytes: the .apm file alone needs 50 × 3 × 48 =
  // 7200. They are taken before the limit applies, since record.tmp itself grows beyond it.
  for (int s = 0; s < 50; ++s) recording.Sample(params);
  const auto oldText = home.Write("old.txt", "the mechanic's notes");
  const auto oldApm = home.Write("old.apm", "an older recording");
  std::string failure;
  {
    // Bounded by the block, so the comparisons and the saves to the device run without the limit.
    const testing::FileSizeLimit fullDisk(100);
    EXPECT_FALSE(recording.SaveText(oldText, ExistingFile::Replace, &failure));
    try {
      recording.SaveApm(oldApm, ExistingFile::Replace);
      ADD_FAILURE() << "wrote past the limit";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), SystemErrorText(EFBIG) + "\n" + oldApm.string());
    }
  }
  EXPECT_EQ(failure, SystemErrorText(EFBIG) + "\n" + oldText.string());
  EXPECT_EQ(TempFolder::Read(oldText), "the mechanic's notes");
  EXPECT_EQ(TempFolder::Read(oldApm), "an older recording");

  // The checks above need no device, so they have already run when a system without one skips the
  // rest.
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Here the target itself is the device, so the failure is a lack of space instead of the file
  // size limit.
  EXPECT_FALSE(recording.SaveText("/dev/full", ExistingFile::Replace, &failure));
  EXPECT_EQ(failure, "Диск заполнен\n/dev/full");
  try {
    recording.SaveApm("/dev/full", ExistingFile::Replace);
    ADD_FAILURE() << "wrote to a full device";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), std::string("Диск заполнен\n/dev/full"));
  }
  // Replacing by renaming a new file over the target would have turned the device into an ordinary
  // file; it must still be a device.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace kovir
