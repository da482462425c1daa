/*
 * Drives the tolerance analysis with a working file attached and checks what lands on disk: record
 * contents, sample times, skipped and withdrawn samples, restarts, failed writes and the saved
 * copy. Load binds a list of parameter codes to the analysis table, Set changes one parameter's
 * value and Samples runs the analysis, which appends to the file. The tests then compare the
 * file's size or decode it with ReadBack. Load has to run before Set and Samples, because it fills
 * both the code-to-row map and the table they work on.
 */
#include "diagnostics/views/analysis_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <map>

#include "diagnostics/views/analysis_catalogue.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_reader.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::TempFolder;

// Keeps file order, so with 23 records per sample, entry n belongs to sample n / 23 and slot n %
// 23; the tests index by that rule.
std::vector<TRecordAnalizFile> ReadBack(const std::filesystem::path& file) {
  RecordFileReader reader(file);
  std::vector<TRecordAnalizFile> records;
  while (auto record = reader.Next()) records.push_back(*record);
  return records;
}

// An ECU type with the given codes on its parameter rows, sampled with the file attached.
class AnalysisFileTest : public ::testing::Test {
 protected:
  // If a code is repeated, rowOf ends on its last row, which is also the row BuildAnalysisTable
  // binds, so Set still reaches the value the analysis uses.
  void Load(const std::vector<std::string>& codes) {
    for (std::size_t r = 0; r < codes.size(); ++r) {
      params[r].code = codes[r];
      params[r].read = true;  // every bound row as an answer leaves it
      rowOf[codes[r]] = r;
    }
    // No test writes none.dop, so the table is built without limits.
    BuildAnalysisTable(table, limits, params, static_cast<std::int32_t>(codes.size()),
                       folder / "none.dop");
    // The list given to Load must contain TOG, or the lookup in Set throws.
    Set("TOG", 90);
  }
  // at() throws for a code that was not loaded; operator[] would insert it with row 0 and silently
  // change the wrong parameter.
  void Set(const std::string& code, float value) { params[rowOf.at(code)].value = value; }
  // Successive calls continue the same run: Samples(1) followed by Samples(9) leaves ten samples
  // in the file.
  void Samples(int count) {
    for (int i = 0; i < count; ++i) analysis.Sample(table, params, firstSample, &file);
  }
  std::uintmax_t FileSize() const { return std::filesystem::file_size(file.Path()); }

  // Must stay declared before file, whose initialiser builds its path from this folder; members
  // are also destroyed in reverse order, so the folder outlives the file object.
  TempFolder folder;
  ParamTable params;
  AnalysisTable table{};
  DopLimitTable limits{};
  std::map<std::string, std::size_t> rowOf;
  ToleranceAnalysis analysis;
  std::uint8_t firstSample = 1;
  AnalysisFile file{folder / AnalysisWorkingFileName};
};

TEST_F(AnalysisFileTest, EachSampleAppends23RecordsAQuarterSecondApart) {
  Load({AnalysisSourceCodes.begin(), AnalysisSourceCodes.end()});
  Samples(1);
  // 23 records of 48 bytes make 1104 bytes per sample.
  EXPECT_EQ(FileSize(), 1104u);
  Samples(9);
  EXPECT_EQ(FileSize(), 11040u);
  const auto records = ReadBack(file.Path());
  ASSERT_EQ(records.size(), 230u);
  for (std::size_t i = 0; i < 23; ++i) {
    EXPECT_EQ(records[i].time, 0.0L) << i;
    // The tenth sample starts at record 9 * 23 = 207 and lies 9 * 0.25 = 2.25 s after the first.
    // Quarter seconds are exact in binary, so plain equality is enough.
    EXPECT_EQ(records[207 + i].time, 2.25L) << i;
    EXPECT_EQ(records[i].slot, static_cast<std::int32_t>(i));
    EXPECT_EQ(records[i].valid, 1);
  }
  EXPECT_EQ(records[0].key, "TOG");
  EXPECT_EQ(records[0].value, 90.0L);
  EXPECT_EQ(records[0].checkWord, RecordCheckWord(90.0L));
  EXPECT_EQ(records[21].key, "ALLTIME");
  EXPECT_EQ(records[22].key, "PRIZHH");
}

TEST_F(AnalysisFileTest, AbsentParametersAreWrittenAsDashesWithZeros) {
  Load({"TOG", "UBAT", "FREQ"});  // no MAP, no idle flag
  Set("FREQ", 812.5f);
  Set("UBAT", 13.6f);
  Samples(1);
  const auto records = ReadBack(file.Path());
  ASSERT_EQ(records.size(), 23u);
  // Slot 20 draws on MAP, which is not loaded, so its key becomes dashes. The idle flag in slot 22
  // is not loaded either, yet keeps its key and only its value is zero.
  EXPECT_EQ(records[20].key, "---");
  EXPECT_EQ(records[20].value, 0.0L);
  EXPECT_EQ(records[20].checkWord, 0u);
  EXPECT_EQ(records[22].key, "PRIZHH");
  EXPECT_EQ(records[22].value, 0.0L);
  EXPECT_EQ(records[21].key, "ALLTIME");
  EXPECT_EQ(records[21].value, 812.5L) << "the slot of the total time carries the engine speed";
  // 13.6 has no exact binary form, so the expected value must pass through float as the parameter
  // did; comparing with 13.6L would fail.
  EXPECT_EQ(records[1].value, static_cast<long double>(13.6f)) << "the float widened";
  for (const TRecordAnalizFile& record : records) {
    EXPECT_EQ(record.valid, 1);
    EXPECT_EQ(record.checkWord >> 16, 0u);
  }
}

// With no tick set, time advances by written samples only: three samples take 0, 0.25 and 0.5 s,
// the ten skipped ones take none, and the next is stamped 0.75 s.
TEST_F(AnalysisFileTest, UntickedSamplesAreNotWrittenAndTimesGoOnWithoutOverlap) {
  Load({"TOG", "FREQ"});
  Samples(3);
  file.writing = false;
  Samples(10);
  EXPECT_EQ(FileSize(), 3u * 1104u);
  file.writing = true;
  Samples(1);
  const auto records = ReadBack(file.Path());
  ASSERT_EQ(records.size(), 4u * 23u);
  EXPECT_EQ(records[2 * 23].time, 0.5L);
  EXPECT_EQ(records[3 * 23].time, 0.75L);
}

// The sample's time is its tick, counted from the first sample written after the restart: ticks
// without a sample are a gap. Samples taken back leave the file on the sample before them.
TEST_F(AnalysisFileTest, TimesAreTheTicksAndSamplesTakenBackLeaveAGap) {
  Load({"TOG", "FREQ"});
  // Tick 100 becomes time zero, so these five samples lie at 0, 0.25, 0.5, 0.75 and 1 s.
  for (const std::int64_t tick : {100, 101, 102, 103, 104}) {
    file.SetSampleTick(tick);
    Samples(1);
  }
  // Drops the samples of ticks 103 and 104, leaving 3 * 1104 = 3312 bytes. The base stays at tick
  // 100, which is why tick 140 comes out as 40 * 0.25 = 10 s.
  file.TakeBack(2);
  EXPECT_EQ(FileSize(), 3u * 1104u);
  EXPECT_EQ(file.SamplesWritten(), 3);
  file.SetSampleTick(140);
  Samples(1);
  const auto records = ReadBack(file.Path());
  ASSERT_EQ(records.size(), 4u * 23u);
  EXPECT_EQ(records[0].time, 0.0L);
  EXPECT_EQ(records[2 * 23].time, 0.5L);
  EXPECT_EQ(records[3 * 23].time, 10.0L) << "tick 140 is 40 ticks after the first";
  // Only four samples are left, so asking for ten empties the file and is not reported as an
  // error.
  file.TakeBack(10);
  EXPECT_EQ(FileSize(), 0u) << "no more than was written";
  EXPECT_EQ(file.TakeError(), std::nullopt);
}

// The restart takes effect with the next sample, not at StartAfresh: the sixth sample goes out
// with the deleted file, and the seventh begins a new one at time zero.
TEST_F(AnalysisFileTest, ResetWhileTheTimerRunsAppendsTheSampleThenDeletesTheFile) {
  Load({"TOG", "FREQ"});
  Samples(5);
  analysis.StartAfresh(firstSample, true);
  Samples(1);
  EXPECT_FALSE(std::filesystem::exists(file.Path()));
  EXPECT_EQ(file.AnalysisSampleCount, 0);
  Samples(1);
  const auto records = ReadBack(file.Path());
  ASSERT_EQ(records.size(), 23u);
  EXPECT_EQ(records[0].time, 0.0L);
  EXPECT_FALSE(file.TakeError());
}

TEST_F(AnalysisFileTest, FailedAppendIsToldOnceAndTheAnalysisGoesOn) {
  Load({"TOG", "FREQ"});
  // The parent folder does not exist, so the append cannot open its file.
  AnalysisFile broken(folder / "no-folder" / AnalysisWorkingFileName);
  Set("FREQ", 900);
  analysis.Sample(table, params, firstSample, &broken);
  const auto error = broken.TakeError();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Путь не найден"), std::string::npos);
  // TakeError hands the message over and clears it, so a second call has nothing to tell.
  EXPECT_FALSE(broken.TakeError());
  EXPECT_EQ(analysis.AnalysisStats[2], 900);
  EXPECT_EQ(analysis.TotalSampleCount, 1);
  // The sample is counted although nothing reached the disk, just as the statistics above go on.
  EXPECT_EQ(broken.AnalysisSampleCount, 1);
}

TEST_F(AnalysisFileTest, AppendStartsAfterTheLastWholeRecord) {
  Load({"TOG", "FREQ"});
  Samples(1);
  // 1104 + 17 = 1121 bytes hold 23 whole records and a fragment. The next sample must start at
  // byte 1104, overwriting the fragment, or each later record would be read out of step.
  std::string bytes = TempFolder::Read(file.Path()) + std::string(17, 'x');
  folder.Write(AnalysisWorkingFileName, bytes);
  Samples(1);
  EXPECT_EQ(FileSize(), 2u * 1104u);
  EXPECT_EQ(ReadBack(file.Path())[23].time, 0.25L);
}

// Nothing has been sampled yet, so the restart finds no file to delete and must not report that.
TEST_F(AnalysisFileTest, MissingFileIsNoErrorWhenRestarting) {
  file.Restart();
  EXPECT_FALSE(file.TakeError());
}

// The .akd copy holds whole records only, and nothing is saved from a file without one.
TEST_F(AnalysisFileTest, SavedCopyHoldsTheWholeRecordsOnly) {
  Load({"TOG", "FREQ"});
  Samples(2);
  const std::string whole = TempFolder::Read(file.Path());
  ASSERT_EQ(whole.size(), 2 * 1104u);
  folder.Write(AnalysisWorkingFileName, whole + std::string(30, 'x'));
  file.SaveCopy(folder / "saved.akd", ExistingFile::Keep);
  EXPECT_EQ(TempFolder::Read(folder / "saved.akd"), whole);

  // 47 bytes are one short of a record, so there is nothing to save. The call throws even with
  // Replace, and must do so before touching the earlier file.
  folder.Write(AnalysisWorkingFileName, std::string(47, 'x'));
  const auto kept = folder.Write("kept.akd", "an earlier analysis");
  EXPECT_THROW(file.SaveCopy(kept, ExistingFile::Replace), PlatformError);
  EXPECT_EQ(TempFolder::Read(kept), "an earlier analysis");
}

// "СОХРАНИТЬ" onto an .akd file the user already has: kept without the user's yes, replaced
// with it; a save that fails while it writes names the reason and the path and keeps the file.
TEST_F(AnalysisFileTest, SavedCopyReplacesAnExistingFileOnlyWhenTheUserAgreed) {
  Load({"TOG", "FREQ"});
  // 30 * 1104 = 33120 bytes, far above the 1000-byte limit set below, so that save fails while
  // writing.
  Samples(30);
  const std::string whole = TempFolder::Read(file.Path());
  const auto kept = folder.Write("kept.akd", "an earlier analysis");
  try {
    file.SaveCopy(kept, ExistingFile::Keep);
    ADD_FAILURE() << "replaced a file the user was not asked about";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "Файл уже существует\n" + kept.string());
  }
  EXPECT_EQ(TempFolder::Read(kept), "an earlier analysis");

  try {
    // Lives only inside the try block, so the limit is lifted before the handler runs and before
    // the later save that has to succeed.
    const testing::FileSizeLimit fullDisk(1000);
    file.SaveCopy(kept, ExistingFile::Replace);
    ADD_FAILURE() << "wrote past the limit";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), SystemErrorText(EFBIG) + "\n" + kept.string());
  }
  EXPECT_EQ(TempFolder::Read(kept), "an earlier analysis");

  file.SaveCopy(kept, ExistingFile::Replace);
  EXPECT_EQ(TempFolder::Read(kept), whole);
  // The copy is written under a .part name beside the target; a finished save must not leave that
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "kept.akd.part"));

  // On Linux /dev/full opens normally and fails writes with ENOSPC, which gives the disk-full
  // message without filling a disk. The skip stands last so that the checks above run on systems
  // without the device.
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    file.SaveCopy("/dev/full", ExistingFile::Replace);
    ADD_FAILURE() << "wrote to a full device";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), std::string("Диск заполнен\n/dev/full"));
  }
}

}  // namespace
}  // namespace kovir
