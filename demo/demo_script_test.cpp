// The demo's ECU as the tolerance analysis sees it over ten minutes: the script's answers to
// "21 01", four a second, decoded by the type-100 decoder into the rows the demo folder's data
// files give the analysis's codes. The engine must idle warm long enough for "ОТЧЕТ": the analysis
// takes it to idle once the idle flag has been set for 5 s and enables the report after 60.25 s
// of idling with the coolant at 80 °C or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "testing/ecusim/kline_ecu_simulator.h"

namespace kovir::demo {
namespace {

// What the analysis reads of one answer.
struct EngineState {
  double seconds;
  float coolant;
  float throttle;
  float speed;
  float idleFlag;
};

// The row of the demo's type 100 that carries `code`.
std::size_t RowOf(const EcuDataFiles& files, const std::string& code) {
  for (std::size_t row = 0; row < files.params.size(); ++row) {
    if (files.params[row].code == code) return row;
  }
  ADD_FAILURE() << "no row with the code " << code;
  return 0;
}

testing::EcuScript DemoScript() {
  std::ifstream in(KOVIR_DEMO_SCRIPT);
  std::stringstream text;
  text << in.rdbuf();
  testing::EcuScript script = testing::ParseEcuScript(text.str());
  EXPECT_TRUE(script.errors.empty());
  return script;
}

// The request's bytes as a data file writes them ("2101").
std::vector<std::uint8_t> RequestBytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)));
  }
  return bytes;
}

std::vector<EngineState> DemoEngineOverTenMinutes() {
  const EcuDataFiles files = ReadEcuDataFiles(KOVIR_DEMO_FOLDER, 100, 0);
  const std::size_t coolantRow = RowOf(files, "TOG");
  const std::size_t throttleRow = RowOf(files, "DROS");
  const std::size_t speedRow = RowOf(files, "FREQ");
  const std::size_t idleFlagRow = RowOf(files, "PRIZHH");
  const testing::EcuScript script = DemoScript();

  std::vector<EngineState> states;
  ParamTable params;
  const DtcTextTable dtcTexts;
  const DecoderDisplay display;
  DecoderContext context(params, dtcTexts, display);
  for (int tick = 0; tick <= 4 * 600; ++tick) {
    const std::vector<testing::EcuScriptEntry> answers =
        testing::EcuScriptAnswersAt(script, std::chrono::milliseconds(250 * tick));
    const auto block01 = std::find_if(answers.begin(), answers.end(), [](const auto& entry) {
      return entry.request == std::vector<std::uint8_t>{0x21, 0x01};
    });
    if (block01 == answers.end()) {
      ADD_FAILURE() << "no answer to 21 01";
      return states;
    }
    std::array<std::uint8_t, AnswerBufferSize> buffer{};
    std::copy(block01->answer.begin(), block01->answer.end(), buffer.begin());
    const Answer answer(buffer, static_cast<std::uint8_t>(block01->answer.size()));
    context.BeginAnswer(0);
    DispatchEcuAnswer(100, context, answer);
    states.push_back({tick * 0.25, params[coolantRow].value, params[throttleRow].value,
                      params[speedRow].value, params[idleFlagRow].value});
  }
  return states;
}

TEST(DemoScript, TheEngineIdlesWarmLongEnoughForTheReportAndIsDrivenBetween) {
  const std::vector<EngineState> states = DemoEngineOverTenMinutes();
  ASSERT_EQ(states.size(), 2401u);
  // Warming: 20 °C at the start, 90 °C after three minutes.
  EXPECT_EQ(states.front().coolant, 20.0f);
  EXPECT_EQ(states[4 * 180].coolant, 90.0f);

  // The flag is set exactly while the engine idles (throttle closed, a steady 800 rpm); with it
  // clear the engine is driven (30 %, 3000 rpm).
  std::map<std::pair<float, float>, int> idling, driven;
  for (const EngineState& state : states) {
    ++(state.idleFlag != 0 ? idling : driven)[{state.throttle, state.speed}];
  }
  EXPECT_EQ(idling.size(), 1u);
  EXPECT_EQ(idling.begin()->first, (std::pair{0.0f, 800.0f}));
  EXPECT_EQ(driven.size(), 1u);
  EXPECT_EQ(driven.begin()->first, (std::pair{30.0f, 3000.0f}));
  EXPECT_GT(states.front().idleFlag, 0.0f) << "the demo starts idling";

  // The stretches of warm idling (above 80 °C, so that the warm means take them too), each as
  // (start, length) in seconds.
  std::vector<std::pair<double, double>> warmIdling;
  for (std::size_t k = 0; k < states.size(); ++k) {
    const bool warmIdle = states[k].idleFlag != 0 && states[k].coolant > 80.0f;
    const bool before = k > 0 && states[k - 1].idleFlag != 0 && states[k - 1].coolant > 80.0f;
    if (warmIdle && !before) warmIdling.push_back({states[k].seconds, 0});
    if (warmIdle) warmIdling.back().second = states[k].seconds + 0.25 - warmIdling.back().first;
  }
  // Idling and driving 80 s each in turn: the engine is warm from the idling at 160 s on.
  EXPECT_EQ(warmIdling, (std::vector<std::pair<double, double>>{
                            {160.0, 80.0}, {320.0, 80.0}, {480.0, 80.0}}));
  // Each is long enough for "ОТЧЕТ" on its own: 5 s to take the engine to idle, then more than
  // 60 s of warm idling.
  for (const auto& [start, length] : warmIdling) EXPECT_GE(length, 70.0) << start;
}

// Every row the demo's data file lists is given by the ECU: at every moment of ten minutes, the
// script's answer to the row's request writes it. A row its request's answer does not write is
// one the program tells the user the ECU does not give, which the demo must not do about its own
// data (row 74, the air-fuel ratio, needs a fuel consumption other than 0).
TEST(DemoScript, EveryRowTheDataFileListsIsWrittenByTheAnswerToItsRequest) {
  const EcuDataFiles files = ReadEcuDataFiles(KOVIR_DEMO_FOLDER, 100, 0);
  ASSERT_FALSE(files.params.empty());
  const testing::EcuScript script = DemoScript();
  std::set<std::string> requests;
  for (const auto& row : files.params) requests.insert(row.request.Text());
  std::map<std::size_t, double> notGiven;  // row: the first second it was not written
  // The rows an answer writes into a fresh table, by the answer's bytes: the moving bytes
  // repeat their values, and each answer is decoded once.
  std::map<std::vector<std::uint8_t>, std::bitset<ParamTableSize>> writtenBy;
  for (int tick = 0; tick <= 4 * 600; ++tick) {
    // The answers with moving bytes at this moment, then the script's fixed ones.
    std::vector<testing::EcuScriptEntry> answers =
        testing::EcuScriptAnswersAt(script, std::chrono::milliseconds(250 * tick));
    answers.insert(answers.end(), script.entries.begin(), script.entries.end());
    for (const std::string& request : requests) {
      const auto entry = std::find_if(answers.begin(), answers.end(), [&](const auto& e) {
        return e.request == RequestBytes(request);
      });
      std::bitset<ParamTableSize> written;
      if (entry != answers.end() && writtenBy.contains(entry->answer)) {
        written = writtenBy.at(entry->answer);
      } else if (entry != answers.end()) {
        ParamTable params;
        const DtcTextTable dtcTexts;
        const DecoderDisplay display;
        DecoderContext context(params, dtcTexts, display);
        context.TrackWrites(&written);
        std::array<std::uint8_t, AnswerBufferSize> buffer{};
        std::copy(entry->answer.begin(), entry->answer.end(), buffer.begin());
        context.BeginAnswer(0);
        const auto length = static_cast<std::uint8_t>(entry->answer.size());
        DispatchEcuAnswer(100, context, Answer(buffer, length));
        writtenBy.emplace(entry->answer, written);
      }
      for (std::size_t row = 0; row < files.params.size(); ++row) {
        if (files.params[row].request == request && !written.test(row)) {
          notGiven.emplace(row, tick * 0.25);
        }
      }
    }
  }
  std::string rows;
  for (const auto& [row, seconds] : notGiven) {
    rows += " " + std::to_string(row) + " (from " + std::to_string(seconds) + " s)";
  }
  EXPECT_TRUE(notGiven.empty()) << "rows the demo's ECU does not give:" << rows;
}

}  // namespace
}  // namespace kovir::demo
