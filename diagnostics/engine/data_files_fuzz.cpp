// Fuzz target for the data files read at start-up and on every choice of an ECU: setup.ini,
// the settings store, USER_ECU/list.txt, the .rec and .err files, a user ECU's .dt, paramon.ini
// and d<type>.ini. Users edit them, and copies of them travel between machines.
//
// Oracles: start-up and every choice of an ECU end normally or with the program's own error;
// the chooser's items each keep the index their line gives (always a row of the list); a chosen
// type has no more rows in force than its .rec holds, and no row beyond them is left named,
// with a request or ticked; the parameter table keeps its 1001 rows. A user ECU's formulas in
// force read only bytes of an answer, and what they write does not depend on the bytes past
// the answer's length. Every text that tells what is wrong with list.txt or a .dt ends with the
// file's path on a line of its own, and holds no control character before it, whatever bytes the
// fields it quotes hold.
//
// Input: the files in the order above, separated by PartSeparator.

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/startup_settings.h"
#include "diagnostics/engine/user_ecu_list.h"
#include "platform/ini_file.h"
#include "platform/platform_error.h"
#include "platform/settings_store.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

enum Part { SetupIni, ListTxt, Rec, Err, Dt, ParamonIni, LimitsIni, Registry, PartCount };

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The rows of a selection that just loaded a .rec of `records` records.
void CheckRows(const kovir::SelectedEcu& selected, std::size_t records) {
  if (selected.paramCount < 0 || static_cast<std::size_t>(selected.paramCount) > records) {
    OracleFailed("more rows in force than the .rec holds");
  }
  for (std::size_t row = records; row < kovir::ParamTableSize; ++row) {
    const kovir::TRecord& record = selected.params[row];
    if (!record.name.empty() || !record.request.empty() || record.selected) {
      OracleFailed("a row of an earlier type is left beyond the .rec");
    }
  }
}

void CheckChooser(const kovir::UserEcuList& list) {
  if (list.names.size() != list.indices.size()) OracleFailed("chooser items without their index");
  for (const std::int32_t index : list.indices) {
    if (index < 0 || static_cast<std::size_t>(index) >= kovir::UserEcuListSize) {
      OracleFailed("a chooser item names no row of the list");
    }
  }
}

// The formulas in force, run over an answer (the first bytes of `answerBytes`) once with zeros
// and once with 0xFF past its end: the rows must come out the same.
void CheckFormulas(const kovir::SelectedEcu& selected, std::string_view answerBytes) {
  for (const kovir::TRecordUserECUData& formula : selected.userEcuParams) {
    const int lastByte = formula.dataOffset + (formula.dataType == 1 ? 1 : 0);
    if (lastByte >= static_cast<int>(kovir::PayloadSize)) {
      OracleFailed("a formula reads past the answer's bytes");
    }
  }
  const std::size_t length = std::min<std::size_t>(answerBytes.size(), 255);
  std::array<std::uint8_t, kovir::PayloadSize> zeros{};
  std::array<std::uint8_t, kovir::PayloadSize> ones;
  ones.fill(0xFF);
  for (std::size_t k = 0; k < length; ++k) {
    zeros[k] = static_cast<std::uint8_t>(answerBytes[k]);
    ones[k] = zeros[k];
  }
  kovir::ParamTable first;
  kovir::ParamTable second;
  kovir::DecoderDisplay display;
  kovir::DecoderContext firstContext(first, selected.dtcTexts, display);
  kovir::DecoderContext secondContext(second, selected.dtcTexts, display);
  kovir::DecodeUserEcuParameters(zeros, static_cast<std::uint8_t>(length), selected.userEcuParams,
                                 selected.paramCount, firstContext);
  kovir::DecodeUserEcuParameters(ones, static_cast<std::uint8_t>(length), selected.userEcuParams,
                                 selected.paramCount, secondContext);
  for (std::size_t row = 0; row < kovir::UserEcuParamsSize; ++row) {
    if (std::memcmp(&first[row].value, &second[row].value, sizeof(float)) != 0) {
      OracleFailed("a formula row depends on bytes past the answer");
    }
  }
}

// What is wrong with a user ECU's file, told in `text`: it must reach the window whole (a NUL
// byte would end it at the quoted field) and read as the file's path on the last line.
void CheckFileText(const std::string& text, const std::vector<std::filesystem::path>& files) {
  std::size_t reasonLength = std::string::npos;
  for (const std::filesystem::path& file : files) {
    const std::string ending = "\n" + file.string();
    if (text.size() >= ending.size() &&
        text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
      reasonLength = text.size() - ending.size();
    }
  }
  if (reasonLength == std::string::npos) OracleFailed("a file's text does not end with its path");
  for (std::size_t i = 0; i < reasonLength; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // C0 controls and delete; and U+0080..U+009F, the C1 controls, in UTF-8.
    const bool c1 = byte == 0xC2 && i + 1 < reasonLength &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) OracleFailed("a file's text holds a control character");
  }
}

bool TellsAUserEcuFile(const std::string& text) {
  return text.starts_with("Ошибка в файле пользовательского блока: ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = kovir::fuzzing::SplitParts({data, size}, PartCount);
  const std::filesystem::path home = kovir::fuzzing::WorkFolder() / "home";
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  std::filesystem::create_directories(home / "ini");

  WriteFile(home / "ini" / "setup.ini", parts[SetupIni]);
  WriteFile(kovir::fuzzing::WorkFolder() / "registry.ini", parts[Registry]);
  kovir::IniFile setup(home / "ini" / "setup.ini");
  kovir::SettingsStore store(kovir::fuzzing::WorkFolder() / "registry.ini");
  const kovir::StartupSettings settings = kovir::ReadStartupSettings(setup, store);

  // The files of the stored type and of the user ECUs the list names (a few of them).
  const kovir::UserEcuList list = kovir::ParseUserEcuList(parts[ListTxt]);
  CheckChooser(list);
  for (const std::string& warning : list.warnings) CheckFileText(warning, {list.file});
  {
    const std::filesystem::path dtFile = "USER_ECU/0.dt";
    kovir::UserEcuParams params{};
    try {
      for (const std::string& warning : kovir::ParseUserEcuParams(parts[Dt], params, dtFile)) {
        CheckFileText(warning, {dtFile});
      }
    } catch (const kovir::PlatformError& error) {
      CheckFileText(error.Text(), {dtFile});
    }
  }
  WriteFile(home / "USER_ECU" / "list.txt", parts[ListTxt]);
  std::vector<std::int32_t> userIndices(list.indices.begin(), list.indices.begin() + std::min<std::size_t>(list.indices.size(), 3));
  userIndices.push_back(settings.userEcuIndex);
  for (const std::int32_t index : userIndices) {
    const std::string stem = std::to_string(index);
    WriteFile(home / "USER_ECU" / (stem + ".rec"), parts[Rec]);
    WriteFile(home / "USER_ECU" / (stem + ".err"), parts[Err]);
    WriteFile(home / "USER_ECU" / (stem + ".dt"), parts[Dt]);
  }
  const std::string type = std::to_string(settings.ecuType);
  WriteFile(home / "DATA_ECU" / (type + ".rec"), parts[Rec]);
  WriteFile(home / "DATA_ECU" / (type + ".err"), parts[Err]);
  WriteFile(home / "ini" / "paramon.ini", parts[ParamonIni]);
  WriteFile(home / "ini" / ("d" + type + ".ini"), parts[LimitsIni]);
  const std::size_t records = kovir::DecodeParamRecords(parts[Rec]).size();

  kovir::SelectedEcu selected;
  for (const std::string& message : kovir::StartUpSelection(selected, home, settings)) {
    if (TellsAUserEcuFile(message)) {
      CheckFileText(message, {home / "USER_ECU" / "list.txt",
                              home / "USER_ECU" / (std::to_string(settings.userEcuIndex) + ".dt")});
    }
  }
  CheckChooser(selected.userEcus);
  if (selected.profile.autodetectMode != 1) CheckRows(selected, records);

  kovir::ChooseNode(selected, home, 999);
  CheckChooser(selected.userEcus);
  for (std::size_t item = 0; item < std::min<std::size_t>(selected.userEcus.indices.size(), 3); ++item) {
    const std::int32_t index = selected.userEcus.indices[item];
    try {
      const kovir::SelectionOutcome outcome =
          kovir::ChooseEcu(selected, home, 999, static_cast<std::int32_t>(item), ',');
      if (outcome == kovir::SelectionOutcome::Loaded) {
        if (selected.userEcuIndex != selected.userEcus.indices[item]) OracleFailed("an item opened another user ECU");
        CheckRows(selected, records);
        CheckFormulas(selected, parts[Err]);
      }
    } catch (const kovir::PlatformError& error) {
      // A .dt that does not read, or a paramon.ini that cannot be written: the program's message.
      if (TellsAUserEcuFile(error.Text())) {
        CheckFileText(error.Text(), {home / "USER_ECU" / "list.txt",
                                     home / "USER_ECU" / (std::to_string(index) + ".dt")});
      }
    }
  }
  try {
    if (kovir::ChooseEcu(selected, home, settings.ecuType, -1, ',') ==
        kovir::SelectionOutcome::Loaded) {
      CheckRows(selected, records);
    }
  } catch (const kovir::PlatformError&) {
  }
  return 0;
}
