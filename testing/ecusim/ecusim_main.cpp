// ecusim: an ECU behind its interface, on a pseudo-terminal. The program under test opens the
// printed terminal path as its serial port. Behind a plain K-line interface every byte it writes
// is echoed at once, and each request frame for the ECU's address is answered after the answer
// delay; behind the maker's PLN adapter or an ELM327 each command is answered with the adapter's
// text.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/ecusim/elm327_adapter_simulator.h"
#include "testing/ecusim/kline_ecu_simulator.h"
#include "testing/ecusim/pln_adapter_simulator.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_device.h"

namespace kovir::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// This code covers a bad command line and also a script that cannot be read or has errors. A
// terminal, poll or parent-check failure returns ExitFailure instead.
constexpr int ExitBadArguments = 2;
constexpr int ExitFailure = 1;

// A write the program does not take within this time is dropped: nobody reads the line.
constexpr milliseconds WriteTimeout{200};

constexpr std::string_view Usage =
    "usage: ecusim [--adapter KIND] [--address HEX] [--no-echo] [--delay MS]\n"
    "              [--lifetime SECONDS] [--split N] [--extra-line TEXT] [--join] [--verbose]\n"
    "              [--end-with-parent] [SCRIPT]\n"
    "An ECU behind its interface on a pseudo-terminal. Prints the terminal path on the first\n"
    "line of output; open it as the serial port.\n"
    "  --adapter KIND      kline (default): a plain K-line interface, the program frames and\n"
    "                      wakes the ECU itself; pln: the maker's PLN adapter, text commands\n"
    "                      with checksums; elm327: an ELM327 chip, AT commands and\n"
    "                      hexadecimal text\n"
    "  --address HEX       the ECU's address, the target byte it answers (default 10)\n"
    "  --no-echo           the interface does not echo the tester's bytes\n"
    "  --delay MS          answer delay after a request, 0..60000 ms (default 25)\n"
    "  --lifetime SECONDS  stop by itself after this time, 1..86400 s (default 600)\n"
    "  --split N           pln: every line goes out in N writes, 1..16 (default 1)\n"
    "  --extra-line TEXT   pln: a line that is neither PS nor PD before every answer line\n"
    "  --join              pln: the extra line and the answer line in one write\n"
    "  --verbose           show every chunk and answer on standard error\n"
    "  --end-with-parent   stop when the process that started it ends, however it ends\n"
    "  SCRIPT              answers, one a line: '21 01 = 61 01 0A 0B' or '21 05 = silent';\n"
    "                      elm327 also '21 02 = \"NO DATA\"', '21 03 = \"SEARCHING...\" 61 03';\n"
    "                      answers that move with time: '21 01 [13] = rise 14 4B 30' (b[13]\n"
    "                      from 14 to 4B in 30 s), 'fall B8 A0 60', 'wave 00 23 20' (one\n"
    "                      period in 20 s), 'toggle 01 02 15' (each value for 15 s in turn);\n"
    "                      '#' starts a comment. Built in: 81 -> C1 EF 8F, 21 01 -> 61 01 ...\n"
    "Ends on SIGTERM or SIGINT.\n";

enum class AdapterKind { KLine, Pln, Elm327 };

// The initial values are the defaults that the Usage text prints, so the two must change together.
// Main reads options only for the K-line interface and plnOptions only for the PLN adapter, so a
// setting for another adapter is accepted and has no effect.
struct Arguments {
  AdapterKind adapter = AdapterKind::KLine;
  KLineEcuOptions options;
  PlnAdapterOptions plnOptions;
  milliseconds answerDelay{SimulatedAnswerDelay};
  std::chrono::seconds lifetime{600};
  bool verbose = false;
  bool endWithParent = false;
  std::string scriptPath;
  bool help = false;
};

// Gives a value only when strtol uses up the whole text and the result lies within low and high,
// both included. "0x1A" in base 16 loses its prefix, is read as "1A" and gives 26; "25ms" is
// refused because end stops at the 'm'.
std::optional<long> ParseNumber(std::string_view text, int base, long low, long high) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  // A bare "0x" is empty by now. It has to be refused here, since strtol on an empty string stops
  // at its end and yields 0, which would look like a valid number.
  if (text.empty() || text.size() > 12) return std::nullopt;
  // A string_view need not end in a zero byte, which strtol relies on to stop.
  std::string copy(text);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would be taken for a failure.
  errno = 0;
  long value = std::strtol(copy.c_str(), &end, base);
  if (errno != 0 || end != copy.c_str() + copy.size() || copy[0] == '-' || copy[0] == '+' ||
      value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The parsed command line, or an error text.
std::optional<Arguments> ParseArguments(int argc, char** argv, std::string& error) {
  Arguments arguments;
  std::vector<std::string_view> words(argv + 1, argv + argc);
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    std::string_view name = word;
    // Holds the part after '=' when the option was written as one word: "--delay=50" gives the
    // name "--delay" and the value "50". "--delay=" gives an empty value, which differs from no
    // value and does not fall back on the next word.
    std::optional<std::string_view> value;
    if (word.starts_with("--")) {
      if (std::size_t equals = word.find('='); equals != std::string_view::npos) {
        name = word.substr(0, equals);
        value = word.substr(equals + 1);
      }
    }
    // Stepping i past the next word keeps the loop from reading that word again as an option or as
    // the script. The word is taken whatever it looks like, even when it starts with "--".
    auto takeValue = [&]() -> std::optional<std::string_view> {
      if (value) return value;
      if (i + 1 < words.size()) return words[++i];
      return std::nullopt;
    };

    // Apart from help, a switch that is given a value, such as "--verbose=1", matches no branch
    // here and ends as an unknown option.
    if (name == "--help" || name == "-h") {
      arguments.help = true;
    } else if (name == "--no-echo" && !value) {
      arguments.options.echo = false;
    } else if (name == "--verbose" && !value) {
      arguments.verbose = true;
    } else if (name == "--end-with-parent" && !value) {
      arguments.endWithParent = true;
    } else if (name == "--join" && !value) {
      arguments.plnOptions.joinLines = true;
    } else if (name == "--adapter" || name == "--extra-line") {
      std::optional<std::string_view> text = takeValue();
      if (!text) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      if (name == "--extra-line") {
        // A CR in it would make two lines of one; a line that is neither PS nor PD is wanted.
        if (text->empty() || text->find('\r') != std::string_view::npos ||
            text->starts_with("PS") || text->starts_with("PD")) {
          error = "bad value for --extra-line: " + std::string(*text);
          return std::nullopt;
        }
        arguments.plnOptions.extraLine = std::string(*text);
      } else if (*text == "kline") {
        arguments.adapter = AdapterKind::KLine;
      } else if (*text == "pln") {
        arguments.adapter = AdapterKind::Pln;
      } else if (*text == "elm327") {
        arguments.adapter = AdapterKind::Elm327;
      } else {
        error = "unknown adapter " + std::string(*text);
        return std::nullopt;
      }
    } else if (name == "--address" || name == "--delay" || name == "--lifetime" ||
               name == "--split") {
      std::optional<std::string_view> text = takeValue();
      if (!text) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      // Only the address is read as hexadecimal, so "--address 10" means 16 while "--delay 10"
      // means ten milliseconds.
      std::optional<long> number =
          name == "--address" ? ParseNumber(*text, 16, 0, 0xFF)
          : name == "--delay" ? ParseNumber(*text, 10, 0, 60000)
          : name == "--split"
              ? ParseNumber(*text, 10, 1, static_cast<long>(PlnAdapterSimulator::MaxSplitWrites))
              : ParseNumber(*text, 10, 1, 86400);
      if (!number) {
        error = "bad value for " + std::string(name) + ": " + std::string(*text);
        return std::nullopt;
      }
      // The ranges checked above make the narrowing casts below lossless: an address is at most
      // 0xFF, and a split count is at least 1.
      if (name == "--address") {
        arguments.options.ecuAddress = static_cast<std::uint8_t>(*number);
      } else if (name == "--delay") {
        arguments.answerDelay = milliseconds(*number);
      } else if (name == "--split") {
        arguments.plnOptions.splitWrites = static_cast<std::size_t>(*number);
      } else {
        arguments.lifetime = std::chrono::seconds(*number);
      }
    } else if (word.starts_with("-") && word != "-") {
      error = "unknown option " + std::string(word);
      return std::nullopt;
    } else if (arguments.scriptPath.empty()) {
      // A lone "-" also arrives here and is kept as an ordinary file name; it does not stand for
      // standard input.
      arguments.scriptPath = std::string(word);
    } else {
      error = "more than one script";
      return std::nullopt;
    }
  }
  // Help does not cut the parsing short, so a wrong option next to --help is still reported as an
  // error.
  return arguments;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
  }
  return text;
}

// A signal handler may write an object of this type without tearing it, and volatile makes the
// loop in Run read it afresh on each pass.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// One write to the terminal and the earliest time it may go out. Run queues each piece at least
// SimulatedPieceGap after the one before it, so looking at the front of the queue is enough to
// find the next one due.
struct PendingAnswer {
  Clock::time_point due;
  std::vector<std::uint8_t> bytes;
};

// Sends bytes to the program and shows them on request. It keeps only a reference to the terminal,
// which must therefore outlive it.
class Line {
 public:
  Line(PseudoTerminal& terminal, bool verbose) : terminal_(terminal), verbose_(verbose) {}

  void Write(std::span<const std::uint8_t> bytes, std::string_view what) {
    // With the echo off there is nothing to send at once, and the early return keeps an empty
    // entry out of the verbose output.
    if (bytes.empty()) return;
    if (verbose_) std::cerr << "ecusim: " << what << ' ' << Hex(bytes) << '\n';
    // The write stands first in the condition, so it is attempted on every call; reportedDrop_
    // only holds back the repeated message.
    if (!terminal_.WriteMaster(bytes, WriteTimeout) && !reportedDrop_) {
      std::cerr << "ecusim: the program does not read the line; bytes are dropped\n";
      reportedDrop_ = true;
    }
  }

 private:
  PseudoTerminal& terminal_;
  bool verbose_;
  bool reportedDrop_ = false;
};

// Serves the terminal in a single thread until a stop signal or the end of the lifetime, both of
// which return 0. Each pass sends the answers that are due, deals with an unfinished frame after a
// silence, sleeps until the next deadline or input, then feeds what was read to the device. The
// device must already hold the script; it is passed again here for its moving bytes.
int Run(const Arguments& arguments, const EcuScript& script, Device& device) {
  // SIGTERM and SIGINT are let through only while waiting, so a stop request is never missed
  // between checking the flag and going to sleep.
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // With SIGPIPE ignored, printing to a closed pipe sets the stream's error state instead of
  // ending the process, and the check after the path is printed can see it.
  signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigset_t waitMask;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // waitMask receives the mask in force before the block. The two stop signals are then removed
  // from it, because the process may have been started with them already blocked and could not be
  // stopped during the wait.
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGTERM);
  sigdelset(&waitMask, SIGINT);

  std::string error;
  std::optional<PseudoTerminal> terminal = PseudoTerminal::Open(error);
  if (!terminal) {
    std::cerr << "ecusim: " << error << '\n';
    return ExitFailure;
  }
  // A launcher that reads the path through a pipe would otherwise wait for a line still sitting in
  // the output buffer.
  std::cout << terminal->SlavePath() << '\n' << std::flush;
  if (!std::cout) return ExitFailure;  // nobody can learn the path

  Line line(*terminal, arguments.verbose);
  std::deque<PendingAnswer> pending;
  // Both the lifetime and the positions of the moving bytes are counted from this moment, not from
  // the first request.
  const Clock::time_point started = Clock::now();
  const Clock::time_point end = started + arguments.lifetime;
  Clock::time_point lastByte = Clock::now();
  std::vector<std::uint8_t> chunk(4096);

  while (stopRequested == 0) {
    Clock::time_point now = Clock::now();
    if (now >= end) break;
    while (!pending.empty() && pending.front().due <= now) {
      line.Write(pending.front().bytes, "->");
      pending.pop_front();
    }
    // lastByte is renewed by every chunk read, so this measures the silence since the last byte
    // and not the age of the unfinished frame.
    if (device.HasPartial() && now - lastByte >= SimulatedPartialFrameTimeout) {
      if (std::optional<std::string> report = device.Pause()) {
        std::cerr << "ecusim: " << *report << '\n';
      }
    }

    // The sleep ends at the earliest of three times: the end of the lifetime, the next answer due
    // and the timeout of an unfinished frame. Each lies after now, provided that Pause has left
    // nothing partial; a time in the past would give ppoll a negative timeout, which it rejects.
    Clock::time_point wakeUp = end;
    if (!pending.empty()) wakeUp = std::min(wakeUp, pending.front().due);
    if (device.HasPartial()) {
      wakeUp = std::min(wakeUp, lastByte + SimulatedPartialFrameTimeout);
    }
    auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wakeUp - now);
    // The nanosecond part has to stay below one billion, so a wait of 1.25 s is split into 1 and
    // 250000000.
    timespec timeout{static_cast<time_t>(wait.count() / 1'000'000'000),
                     static_cast<long>(wait.count() % 1'000'000'000)};
    pollfd entry{terminal->MasterFd(), POLLIN, 0};
    int ready = ppoll(&entry, 1, &timeout, &waitMask);
    if (ready < 0) {
      // A stop signal ends the wait this way. Going back to the loop condition is enough, as the
      // handler has set the flag by then.
      if (errno == EINTR) continue;
      std::cerr << "ecusim: poll: " << std::strerror(errno) << '\n';
      return ExitFailure;
    }
    // On a timeout there is nothing to read; the next pass takes the time anew and handles
    // whatever has come due.
    if (ready == 0 || (entry.revents & POLLIN) == 0) continue;

    ssize_t got = read(terminal->MasterFd(), chunk.data(), chunk.size());
    if (got <= 0) continue;
    std::span<const std::uint8_t> bytes(chunk.data(), static_cast<std::size_t>(got));
    if (arguments.verbose) std::cerr << "ecusim: <- " << Hex(bytes) << '\n';
    // The time is taken again because now dates from before the sleep, and the answer delay must
    // count from the arrival of the bytes.
    lastByte = Clock::now();
    // The moving answers are worked out before Feed, so a request completed by this chunk is
    // answered with the values of this moment. Only requests with a moving byte are in the new
    // script; the simulators replace answers request by request, so the fixed ones stay.
    if (!script.movingBytes.empty()) {
      device.LoadScript(EcuScript{
          EcuScriptAnswersAt(script, std::chrono::duration_cast<milliseconds>(lastByte - started)),
          {},
          {}});
    }
    DeviceReply reply = device.Feed(bytes);
    for (const std::string& report : reply.reports) std::cerr << "ecusim: " << report << '\n';
    line.Write(reply.immediate, "echo");
    // With a delay of 25 ms the first piece is due 25 ms after the chunk and the next one
    // SimulatedPieceGap later. If earlier answers are still queued beyond that time, the new
    // pieces line up behind them, which keeps the order of the requests.
    Clock::time_point due = lastByte + arguments.answerDelay;
    for (std::vector<std::uint8_t>& write : reply.delayed) {
      if (!pending.empty()) due = std::max(due, pending.back().due + SimulatedPieceGap);
      pending.push_back({due, std::move(write)});
      due += SimulatedPieceGap;
    }
  }
  return 0;
}

int Main(int argc, char** argv) {
  std::string error;
  std::optional<Arguments> arguments = ParseArguments(argc, argv, error);
  if (!arguments) {
    std::cerr << "ecusim: " << error << '\n' << Usage;
    return ExitBadArguments;
  }
  // Requested help goes to standard output with status 0, whereas the same text after an error
  // goes to standard error with a failing status.
  if (arguments->help) {
    std::cout << Usage;
    return 0;
  }
  // Whoever started the simulator for a session (a launcher script, a test) may be killed
  // without the chance to end it; the terminal would then stay open for nobody.
  if (arguments->endWithParent) {
    // If the parent ends before prctl takes effect, no signal will ever come. The process then has
    // a new parent, so comparing the two ids reveals the case and the simulator gives up at once.
    // Later on the signal is SIGTERM, which Run treats as a normal stop.
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) {
      return ExitFailure;
    }
  }

  EcuScript script;
  if (!arguments->scriptPath.empty()) {
    std::error_code ignored;
    std::ifstream file(arguments->scriptPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // On Linux a directory can be opened as a stream and would read as an empty script, so the
    // file type is checked as well. The error_code overload returns false for a missing path
    // instead of throwing.
    if (!std::filesystem::is_regular_file(arguments->scriptPath, ignored) || !file.is_open() ||
        file.bad()) {
      std::cerr << "ecusim: cannot read " << arguments->scriptPath << '\n';
      return ExitBadArguments;
    }
    script = ParseEcuScript(text);
    // A test that relies on a misspelt answer would fail in puzzling ways; refuse the script.
    if (!script.errors.empty()) {
      for (const EcuScriptError& scriptError : script.errors) {
        std::cerr << "ecusim: " << arguments->scriptPath << ": "
                  << DescribeEcuScriptError(scriptError) << '\n';
      }
      return ExitBadArguments;
    }
  }
  // Each branch loads the whole script before Run, since Run itself loads only the answers with
  // moving bytes. The device lives on this stack frame for as long as Run uses it.
  if (arguments->adapter == AdapterKind::Elm327) {
    Elm327Device device;
    device.LoadScript(script);
    return Run(*arguments, script, device);
  }
  if (arguments->adapter == AdapterKind::Pln) {
    PlnDevice device(arguments->plnOptions);
    device.LoadScript(script);
    return Run(*arguments, script, device);
  }
  KLineDevice device(arguments->options, arguments->verbose);
  device.LoadScript(script);
  return Run(*arguments, script, device);
}

}  // namespace
}  // namespace kovir::testing

int main(int argc, char** argv) { return kovir::testing::Main(argc, argv); }
