#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/adapter_kind.h"
#include "diagnostics/engine/link.h"
#include "diagnostics/engine/request.h"

namespace kovir {

// A request or command to an adapter that frames the ECU's messages itself: its characters,
// then, where the link adds a checksum, one byte holding their sum modulo 256, then CR. The PLN
// adapter's empty command is thus the two bytes 00 0D; the ELM327 link never writes an empty text.
std::vector<std::uint8_t> AdapterCommand(std::string_view text, bool addsChecksum);

// The link of the adapter kind; nothing for a stored number that names no kind.
std::unique_ptr<Link> MakeAdapterLink(AdapterKind adapterType, LinkHost& host);

// An adapter's own command (set-up, channel, keep-alive): text that asks the ECU nothing.
SpelledRequest AdapterSetUpCommand(std::string text);

// The steps every link takes alike, written once and led by the link's capabilities: the send
// after an answer and the repeat after silence. A link supplies its framing, its start request
// and its own part of a repeat.
class LinkSteps : public Link {
 public:
  // Every request after an answer, and every repeat, goes out this long after the event that
  // chose it.
  static constexpr std::uint32_t SendWaitMs = 200;

  // The answer time-out while the session runs: a set-up step the link has pending is sent
  // again; else the attempt is counted, "81" stands for the first row's request, and the
  // pending request (always, when it is a pressed command not written yet) or the ECU's start
  // request goes out after the send wait, unlogged unless
  // the link logs it (RepeatChosen), unless an answer to the request in flight came in during
  // the wait.
  void RepeatAfterSilence() final;

 protected:
  explicit LinkSteps(LinkHost& host) : host_(host) {}

  // The request in the adapter's framing. An adapter that frames itself takes it as text
  // (AdapterCommand, with the sum where the link adds a checksum: the PLN command with its sum
  // and CR, the ELM327's text and CR); a link that builds the ECU's frames (the K-line frame with
  // its checksum) frames its bytes its own way.
  virtual std::vector<std::uint8_t> Frame(const SpelledRequest& request);
  virtual ReceiveBuffer& Receiving() = 0;
  // The answer time-out, on a link that builds the ECU's frames itself: the frame half gathered
  // is dropped (the K-line's logs its bytes).
  virtual void DropFrameBegunAtSilence() { Receiving().Reset(); }
  // The command of a set-up step still pending (the ELM327's chain); none in the request phase.
  virtual std::optional<SpelledRequest> PendingSetUpCommand() { return std::nullopt; }
  // The first row's request as the link spells it ("81" is no request to repeat).
  SpelledRequest FirstRowRequest() const;
  // The ECU's start request, sent by the attempts that do not repeat the pending request.
  virtual SpelledRequest StartRequest() const = 0;
  // The link's own part of a repeat: the command chosen, and whether it is the pending request.
  // Unless the link logs its repeats itself, a command of the user written here gets its line
  // (" -3- "): every write of a command is in the log.
  virtual void RepeatChosen(const SpelledRequest& command, bool pending);

  // Writes the request in the link's framing and tells the session what is in flight. A write the
  // port refuses (the adapter gone) is no write: nothing of it is in flight, and the session is
  // told so (LinkHost::WriteRefused).
  void Write(const SpelledRequest& request);
  // Writes a frame the link built for `request` in its own way (the K-line's start frame), as
  // Write does: a write the port refuses is no write.
  void WriteFrame(std::span<const std::uint8_t> frame, const SpelledRequest& request);
  // The port refused the write of the request just framed: the link forgets what Frame noted of it
  // (an echo or an exchange it would have owed).
  virtual void FrameNotWritten() {}
  // The send step after an answer: after the send wait the bytes that came meanwhile are read
  // (LinkHost::AnsweredWhileWriteWaited), then `request` is logged, written in the link's framing,
  // the receive starts afresh, and the answer time-out and the watchdog run.
  void SendLater(SpelledRequest request);

  LinkHost& host_;
};

}  // namespace kovir
