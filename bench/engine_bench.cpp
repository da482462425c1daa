// The engine must be invisible next to the serial link: at 10400 baud one answer frame alone
// takes several milliseconds on the wire, so the engine's own work per exchange is measured
// here and has to stay well below 20 microseconds. The K-line link's receive path, which
// searches what it reads for the frame (behind noise too), is measured on its own against the
// plain search for a frame.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/floor_ratio.h"
#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/kline_link.h"

#include "diagnostics/engine/session_engine.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/null_session_observer.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

// The ECU's frame to the tester (0xF1) from its address 0x10: the format byte with the length,
// the data, the checksum.
std::vector<std::uint8_t> EcuFrame(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> frame = {static_cast<std::uint8_t>(0x80 + data.size()), 0xF1, 0x10};
  frame.insert(frame.end(), data.begin(), data.end());
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : frame) sum = static_cast<std::uint8_t>(sum + byte);
  frame.push_back(sum);
  return frame;
}

// What a K-line interface hears after a write: the echo of the written frame, then the ECU's
// answer, as one chunk.
std::vector<std::uint8_t> EchoAndAnswer(std::span<const std::uint8_t> written,
                                        std::span<const std::uint8_t> answer) {
  std::vector<std::uint8_t> chunk(written.begin(), written.end());
  chunk.insert(chunk.end(), answer.begin(), answer.end());
  return chunk;
}

// The log's lines from `from` on (each with its CR LF).
std::vector<std::string> LinesFrom(const std::string& text, std::size_t from) {
  std::vector<std::string> lines;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(from, end + 2 - from));
    from = end + 2;
  }
  return lines;
}

void RunExchanges(benchmark::State& state, bool logging) {
  testing::TempFolder home;
  testing::ManualClock clock;
  testing::FakeSerialPort port(clock, clock);
  testing::NullSessionObserver observer;
  ExchangeLog log(home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 0, 0}; },
                  [](const std::string&) {});
  log.SetEnabled(logging);
  SelectedEcu selected;
  selected.ecuType = 100;
  selected.paramCount = 88;
  StartupSettings settings;
  // The engine opens only a terminal; the scripted port stands in for this one.
  std::string error;
  const std::optional<testing::PseudoTerminal> terminal = testing::PseudoTerminal::Open(error);
  if (!terminal) {
    state.SkipWithError(error.c_str());
    return;
  }
  settings.portName = terminal->SlavePath();
  SessionEngine engine(selected, settings, {port, clock, clock, log, observer});
  engine.SetDispatch([](std::int32_t, AnswerPayload payload, std::uint8_t, std::uint8_t) {
    benchmark::DoNotOptimize(payload.data());
    return AnswerOutcome{};
  });
  // The parameters polled, three rows ticked: the poll runs after every answer.
  selected.params[0].request = "2101";
  for (int row = 1; row <= 3; ++row) {
    selected.params[row].request = "2101";
    selected.params[row].selected = true;
  }
  PollPlan plan;
  plan.parameters = true;
  engine.SetPollPlan(plan);

  // The session starts: the port opens, the ECU is woken and the start request "81" goes out.
  // Its echo and the ECU's C1 EF 8F answer it; 200 ms later the engine asks for block 01.
  engine.StartOrStop();
  clock.AdvanceMs(350);
  if (port.Writes().empty()) {
    state.SkipWithError("the start request was not written");
    return;
  }
  const std::vector<std::uint8_t> startAnswer = EcuFrame(std::vector<std::uint8_t>{0xC1, 0xEF, 0x8F});
  port.Receive(EchoAndAnswer(port.Writes().back(), startAnswer));
  clock.AdvanceMs(200);
  const std::vector<std::uint8_t> request = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5};
  if (port.Writes().back() != request) {
    state.SkipWithError("the start was not answered: block 01 was not asked");
    return;
  }

  // Each exchange: the echo of "21 01" and a 20-byte answer as one chunk, then the send wait,
  // after which the engine writes its next "21 01".
  std::vector<std::uint8_t> data = {0x61, 0x01};
  for (int i = 0; i < 18; ++i) data.push_back(static_cast<std::uint8_t>(i));
  const std::vector<std::uint8_t> answer = EcuFrame(data);
  const std::vector<std::uint8_t> chunk = EchoAndAnswer(request, answer);
  const auto exchange = [&] {
    port.Receive(chunk);
    clock.AdvanceMs(200);  // the send wait: the next request goes out
  };
  // Every exchange of a batch took its answer and wrote the next request, and nothing else.
  bool inStep = true;
  constexpr int Runs = 20;
  const auto exchanges = [&] {
    port.ClearEvents();
    const double seconds = bench::SecondsFor(Runs, exchange);
    const std::vector<std::vector<std::uint8_t>> writes = port.Writes();
    if (writes.size() != Runs ||
        std::any_of(writes.begin(), writes.end(), [&](const auto& w) { return w != request; })) {
      inStep = false;
    }
    return seconds;
  };

  if (!logging) {
    for (auto _ : state) state.SetIterationTime(exchanges() / Runs);
  } else {
    // The lines one exchange logs, read back from the log after one exchange: the answer frame,
    // its data bytes and the next request, and any other line the exchange writes. The floors
    // write each of them once: in plain C by open, write and close, and by one write to a file
    // kept open.
    const std::size_t beforeOne = testing::TempFolder::Read(log.FileName()).size();
    exchange();
    const std::string afterOne = testing::TempFolder::Read(log.FileName());
    const std::vector<std::string> exchangeLines = LinesFrom(afterOne, beforeOne);
    const auto holds = [&](std::string_view marker, const std::string& text) {
      return std::any_of(exchangeLines.begin(), exchangeLines.end(), [&](const std::string& line) {
        return line.size() > 19 && line.compare(19, std::string::npos,
                                                std::string(marker) + text + "\r\n") == 0;
      });
    };
    if (!holds(LogMarker::KLineFrame, HexBytes(answer)) ||
        !holds(LogMarker::KLinePayload, HexBytes(data)) || !holds(LogMarker::Sent, "2101")) {
      state.SkipWithError("an exchange does not log its answer, data and next request");
      return;
    }
    const std::string floorFile = (home / "floor.log").string();
    const auto writeLine = [](int descriptor, const std::string& line) {
      benchmark::DoNotOptimize(::write(descriptor, line.data(), line.size()));
    };
    const auto openWriteClose = [&](const std::string& line) {
      const int descriptor = ::open(floorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      writeLine(descriptor, line);
      ::close(descriptor);
    };
    const int openFloor = ::open((home / "open-floor.log").c_str(),
                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bench::FloorRatio ratio(state, {"open_write_close", "write_to_open_file"});
    int runs = 0;
    for (auto _ : state) {
      const double work = exchanges();
      runs += Runs;
      const double reopening = bench::SecondsFor(Runs, [&] {
        for (const std::string& line : exchangeLines) openWriteClose(line);
      });
      const double writing = bench::SecondsFor(Runs, [&] {
        for (const std::string& line : exchangeLines) writeLine(openFloor, line);
      });
      ratio.Add(work, Runs, {reopening, writing});
    }
    ratio.Report();
    state.counters["log_lines_per_exchange"] = static_cast<double>(exchangeLines.size());
    ::close(openFloor);
    // Each timed exchange logged the same lines as the first.
    const std::vector<std::string> logged =
        LinesFrom(testing::TempFolder::Read(log.FileName()), afterOne.size());
    bool same = logged.size() == exchangeLines.size() * static_cast<std::size_t>(runs);
    for (std::size_t k = 0; same && k < logged.size(); ++k) {
      same = logged[k] == exchangeLines[k % exchangeLines.size()];
    }
    if (!same) state.SkipWithError("the log does not hold each exchange's lines");
  }
  if (!inStep) state.SkipWithError("an exchange did not write the next request once");
  if (engine.State().NewData != 1) state.SkipWithError("no answer was taken");
}

// Log off: under 1 microsecond per exchange.
void BM_ExchangeWithoutLog(benchmark::State& state) { RunExchanges(state, false); }
// Log on: at most 1.5 times one write per logged line to an open file (an answer's frame and data
// lines go out in one write, so an exchange takes a write fewer than the floor), and under 8
// microseconds.
void BM_ExchangeWithLog(benchmark::State& state) { RunExchanges(state, true); }

BENCHMARK(BM_ExchangeWithoutLog)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeWithLog)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The session's side of the K-line link, as little as the link needs: the addresses of type 100,
// a closed port, waits run at once, and the last answer kept.
class LinkBenchHost final : public LinkHost {
 public:
  LinkBenchHost() : port_(clock_, clock_), log_({}, {}, {}) {
    log_.SetEnabled(false);
    // The link's writes go out: a port that refuses them would leave no request in flight.
    port_.Open("/dev/ttyBENCH", 10400);
    session_.EcuAddress = 0x10;
    session_.TesterAddress = 0xF1;
  }
  const SpelledRequest& CurrentRequest() const override { return request_; }
  void SetCurrentRequest(SpelledRequest request) override { request_ = std::move(request); }
  std::uint8_t EcuAddress() const override { return session_.EcuAddress; }
  std::uint8_t TesterAddress() const override { return session_.TesterAddress; }
  void DropPendingCommand() override {}
  std::uint8_t CountConnectAttempt() override { return ++session_.ConnectAttempts; }
  void PollNextRow() override {}
  const SelectedEcu& Ecu() const override { return ecu_; }
  const StartupSettings& Settings() const override { return settings_; }
  SerialPort& Port() override { return port_; }
  Clock& Time() override { return clock_; }
  ExchangeLog& Log() override { return log_; }
  void After(std::uint32_t, std::function<void()> next) override { next(); }
  void EnableTimer(SessionTimer, bool) override {}
  bool CompleteAnswer(std::span<const std::uint8_t> payload, const AnswerMeasures&) override {
    // As the floor keeps its payload: zeroed, then the answer's bytes.
    answer_.bytes.fill(0);
    answer_.length = static_cast<std::uint8_t>(std::min<std::size_t>(payload.size(), 255));
    std::copy_n(payload.begin(), answer_.length, answer_.bytes.begin());
    ++answers_;
    return true;
  }
  void RequestWritten(const SpelledRequest&) override {}
  bool AnsweredWhileWriteWaited(const SpelledRequest& /*write*/) override { return false; }
  void ReceiveLater(std::vector<std::uint8_t>) override {}
  void CheckLineQuietAfter(std::uint32_t) override {}

  const ReceivedAnswer& LastAnswer() const { return answer_; }
  std::size_t Answers() const { return answers_; }

 private:
  SpelledRequest request_{"21 01", {0x21, 0x01}, RequestPurpose::RowPoll, 0};
  Session session_;
  SelectedEcu ecu_;
  StartupSettings settings_;
  testing::ManualClock clock_;
  testing::FakeSerialPort port_;
  ExchangeLog log_;
  ReceivedAnswer answer_;
  std::size_t answers_ = 0;
};

// The floor: a plain loop that finds the first whole frame to the tester with a good checksum in
// the bytes, and copies its data into a zeroed payload buffer.
std::size_t PlainFrameSearch(std::span<const std::uint8_t> bytes,
                             std::array<std::uint8_t, PayloadSize>& payload) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t format = bytes[at];
    if (format < 0x80 || format > 0xBF) continue;
    const std::size_t left = bytes.size() - at;
    if (format == 0x80 && left < 4) continue;
    const std::size_t head = format == 0x80 ? 4 : 3;
    const std::size_t n = format == 0x80 ? bytes[at + 3] : format - 0x80u;
    if (head + n + 1 > left) continue;
    std::uint8_t sum = 0;
    for (std::size_t k = 0; k < head + n; ++k) sum = static_cast<std::uint8_t>(sum + bytes[at + k]);
    if (sum != bytes[at + head + n] || bytes[at + 1] != 0xF1) continue;
    payload.fill(0);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + head), n, payload.begin());
    return n;
  }
  return 0;
}

// A link's receive path for one exchange against its floor, each run 200 times an iteration: the
// floor gathers the same reads into one buffer and finds the answer with the plain `search`, which
// fills a payload buffer. Both must find the answer `data` first, and the link must hand it on
// once in every exchange timed.
template <typename Exchange, typename Search>
void AgainstFloor(benchmark::State& state, const LinkBenchHost& host,
                  const std::vector<std::uint8_t>& data,
                  const std::vector<std::vector<std::uint8_t>>& reads, const char* floorName,
                  const Exchange& exchange, const Search& search) {
  std::array<std::uint8_t, PayloadSize> payload{};
  std::vector<std::uint8_t> gathered;
  gathered.reserve(1024);
  const auto floor = [&] {
    gathered.clear();
    for (const std::vector<std::uint8_t>& read : reads) {
      gathered.insert(gathered.end(), read.begin(), read.end());
    }
    benchmark::DoNotOptimize(search(gathered, payload));
    benchmark::ClobberMemory();
  };
  exchange();
  floor();
  if (host.Answers() != 1 ||
      !std::equal(data.begin(), data.end(), host.LastAnswer().bytes.begin()) ||
      !std::equal(data.begin(), data.end(), payload.begin())) {
    state.SkipWithError("the answer was not found in the reads");
    return;
  }
  constexpr int Runs = 200;
  bench::FloorRatio ratio(state, {floorName});
  for (auto _ : state) {
    const double work = bench::SecondsFor(Runs, exchange);
    ratio.Add(work, Runs, {bench::SecondsFor(Runs, floor)});
  }
  ratio.Report();
  if (host.Answers() != 1 + static_cast<std::size_t>(Runs) * state.iterations()) {
    state.SkipWithError("an exchange did not hand on its answer once");
  }
}

// What the line brings in one exchange, on a line that does not echo.
enum class Arrival { Answer, NoiseBeforeTheAnswer, AnswerInThreePieces };

// The link's receive path for one exchange: a 20-byte answer from the ECU, whole in one read,
// behind 12 bytes of noise whose first byte is a format byte with a length past the answer, or
// in three reads. The floor gathers the same reads into one buffer and searches it with the
// plain loop.
void KLineReceive(benchmark::State& state, Arrival arrival) {
  LinkBenchHost host;
  KLineLink link(host);
  std::vector<std::uint8_t> data = {0x61, 0x01};
  for (int i = 0; i < 18; ++i) data.push_back(static_cast<std::uint8_t>(i));
  const std::vector<std::uint8_t> answer = EcuFrame(data);
  std::vector<std::vector<std::uint8_t>> reads;
  switch (arrival) {
    case Arrival::Answer:
      reads = {answer};
      break;
    case Arrival::NoiseBeforeTheAnswer: {
      std::vector<std::uint8_t> read = {0xB5};
      for (std::uint8_t k = 1; k < 12; ++k) read.push_back(static_cast<std::uint8_t>(0x2B * k));
      read.insert(read.end(), answer.begin(), answer.end());
      reads = {read};
      break;
    }
    case Arrival::AnswerInThreePieces:
      reads = {{answer.begin(), answer.begin() + 8},
               {answer.begin() + 8, answer.begin() + 16},
               {answer.begin() + 16, answer.end()}};
      break;
  }

  const auto exchange = [&] {
    for (const std::vector<std::uint8_t>& read : reads) link.Receive(read);
  };
  AgainstFloor(state, host, data, reads, "plain_search", exchange,
               [](std::span<const std::uint8_t> bytes, auto& payload) {
                 return PlainFrameSearch(bytes, payload);
               });
}

// An answer read whole, behind noise or not: at most 2 times the plain search. One in three
// reads: at most 4 times (each read is searched with what was gathered before it).
BENCHMARK_CAPTURE(KLineReceive, Answer, Arrival::Answer)
    ->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(KLineReceive, NoiseBeforeTheAnswer, Arrival::NoiseBeforeTheAnswer)
    ->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(KLineReceive, AnswerInThreePieces, Arrival::AnswerInThreePieces)
    ->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);

// The floor of the ELM327's receive path: a plain loop that gathers the reads, takes the line
// before the last prompt's blank line as the answer and converts its digit pairs into a zeroed
// payload buffer.
std::size_t PlainElmAnswer(std::span<const std::uint8_t> bytes,
                           std::array<std::uint8_t, PayloadSize>& payload) {
  const auto digit = [](std::uint8_t c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] != '>') --end;
  if (end < 3) return 0;
  std::size_t last = end - 3;  // the answer's CR before the blank line and the prompt
  std::size_t first = last;
  while (first > 0 && bytes[first - 1] != '\r') --first;
  payload.fill(0);
  std::size_t n = 0;
  int high = -1;
  for (std::size_t k = first; k < last && n < payload.size(); ++k) {
    const int d = digit(bytes[k]);
    if (d < 0) continue;
    if (high < 0) {
      high = d;
    } else {
      payload[n++] = static_cast<std::uint8_t>(high * 16 + d);
      high = -1;
    }
  }
  return n;
}

// What the ELM327 passes on for the request in flight.
enum class ElmArrival {
  Answer,               // its exchange in one read
  AnswerInThreePieces,  // the same in three reads
  BurstAfterAStall,     // six earlier writes' exchanges first, a read each, then the answer's
};

// The ELM327 link's receive path for one exchange of a 20-byte answer, after its request (and,
// after a stall, six repeats before it) was written. The floor gathers the answer's reads and
// converts its line with the plain loop.
void ElmReceive(benchmark::State& state, ElmArrival arrival) {
  LinkBenchHost host;
  Elm327Link link(host);
  link.State().ElmInitState = ElmStep::Requests;
  std::vector<std::uint8_t> data = {0x61, 0x01};
  for (int i = 0; i < 18; ++i) data.push_back(static_cast<std::uint8_t>(i));
  std::string answerLine;
  for (const std::uint8_t byte : data) answerLine += HexByte(byte) + " ";
  const std::string exchangeText = "2101\r" + answerLine + "\r\r>";
  const auto bytesOf = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  const SpelledRequest request{"21 01", {0x21, 0x01}, RequestPurpose::RowPoll, 0};
  const SpelledRequest start{"81", {0x81}, RequestPurpose::Start, 0};
  std::vector<SpelledRequest> writes = {request};
  std::vector<std::vector<std::uint8_t>> reads;
  const std::vector<std::uint8_t> whole = bytesOf(exchangeText);
  switch (arrival) {
    case ElmArrival::Answer:
      reads = {whole};
      break;
    case ElmArrival::AnswerInThreePieces:
      reads = {{whole.begin(), whole.begin() + 20},
               {whole.begin() + 20, whole.begin() + 50},
               {whole.begin() + 50, whole.end()}};
      break;
    case ElmArrival::BurstAfterAStall:
      writes = {request, start, start, start, request, request, request};
      for (std::size_t k = 0; k + 1 < writes.size(); ++k) {
        reads.push_back(bytesOf(writes[k].bytes[0] == 0x81 ? "81\rC1 EF 8F\r\r>"
                                                           : "2101\r61 01 EE EE\r\r>"));
      }
      reads.push_back(whole);
      break;
  }
  const auto exchange = [&] {
    for (const SpelledRequest& written : writes) link.SendAfterAnswer(written);
    for (const std::vector<std::uint8_t>& read : reads) link.Receive(read);
  };
  AgainstFloor(state, host, data, reads, "plain_conversion", exchange,
               [](std::span<const std::uint8_t> bytes, auto& payload) {
                 return PlainElmAnswer(bytes, payload);
               });
}

// Each exchange with its request's write: the link reads lines and judges each against the
// request written, where the floor converts one line.
BENCHMARK_CAPTURE(ElmReceive, Answer, ElmArrival::Answer)
    ->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ElmReceive, AnswerInThreePieces, ElmArrival::AnswerInThreePieces)
    ->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ElmReceive, BurstAfterAStall, ElmArrival::BurstAfterAStall)
    ->UseManualTime()->Iterations(500)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace kovir

BENCHMARK_MAIN();
