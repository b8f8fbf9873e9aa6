#pragma once
// An ASCII adapter's link as a program holds it: the serial port, the reader thread that hands
// the port's bytes to the main thread, and the line assembler that makes replies of them. The
// link owns all three: what reaches the program is a whole response line (or the adapter's "*"
// while a prompt is awaited), never a byte. It carries out the link's steps
// (adapters/link_steps.h); what a step asks of the program (its watchdog, its status line, the
// port chosen, what a failure ends) goes through `LinkStepHost`. Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "adapters/ascii_protocol.h"
#include "adapters/com_thread.h"
#include "adapters/link_steps.h"
#include "platform/serial_port.h"

namespace adapters {

// What the steps ask of the program that runs them.
class LinkStepHost {
 public:
  // The port the open is for.
  virtual int selectedPort() = 0;
  virtual void setWatchdogInterval(platform::Millis ms) = 0;
  // Starts the watchdog; one that runs already keeps its period.
  virtual void startWatchdog() = 0;
  virtual void stopWatchdog() = 0;
  virtual void showStatus(const std::string& text) = 0;

  // A step whose failure ends the sequence, each as its `StepFailure` says; `failed` carries the
  // step's report, if it has one.
  virtual void abortOpen(const LinkStep& failed) = 0;
  virtual void retryOpenByWatchdog(const LinkStep& failed) = 0;
  virtual void closePortAtOnce(const LinkStep& failed) = 0;

 protected:
  ~LinkStepHost() = default;
};

class AsciiLink {
 public:
  // `program` picks the line settings and the assembler's line limit. `onLine` receives every
  // complete response line; `onPrompt` the adapter's "*" while the open awaits it.
  AsciiLink(Program program, ResponseAssembler::LineHandler onLine,
            ResponseAssembler::PromptHandler onPrompt);
  // Halts the reader before the port goes.
  ~AsciiLink();
  AsciiLink(const AsciiLink&) = delete;
  AsciiLink& operator=(const AsciiLink&) = delete;

  // Runs the steps in order. A step whose failure matters ends the sequence and is handed to the
  // host as its `StepFailure` says; false then, true when every step ran (or failed without
  // consequence).
  bool runSteps(const std::vector<LinkStep>& steps, LinkStepHost& host);
  // One step: Ignored when it succeeded or its failure does not matter, else how it failed. A
  // port that opens but refuses its line settings fails as AbortsOpen. The host hears of no
  // failure: the caller decides.
  StepFailure runStep(const LinkStep& step, LinkStepHost& host);

  // One command in one write; true when the write completed.
  bool write(std::string_view text);

  // Without the close's steps (the reset characters): the reader, then the port. For a program
  // whose window closes.
  void shutDown();

  bool ReaderRunning() const { return reader_ != nullptr && reader_->Running(); }
  bool PortOpen() const { return port_.isOpen(); }
  // Whether the adapter's "*" would now start the program's initialisation.
  bool AwaitingPrompt() const { return assembler_.AwaitingPrompt(); }
  platform::SerialPort& Port() { return port_; }
  // Bytes the readers have handed over since the link object was made: what arrived from the
  // adapter, for a test or a soak that checks nothing is lost.
  std::uint64_t ReceivedByteCount() const { return receivedByteCount_; }
  // The failure of the last write (operation and errno), for whoever logs it.
  const platform::Status& LastWriteStatus() const { return commands_.LastStatus(); }

 private:
  // A byte the reader handed over: counted, and given to the assembler.
  void feed(std::uint16_t value);

  Program program_;
  // Declared in this order so that the reader goes before the port it reads.
  platform::SerialPort port_;
  SerialCommandPort commands_{port_};
  std::unique_ptr<TComThread> reader_;
  ResponseAssembler assembler_;
  std::uint64_t receivedByteCount_ = 0;
};

}  // namespace adapters
