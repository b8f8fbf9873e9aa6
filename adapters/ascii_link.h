#pragma once
// An ASCII adapter's link as a program holds it: the serial port, the reader thread that hands
// the port's bytes to the main thread, and the line assembler that makes replies of them. It
// carries out the link's steps (adapters/link_steps.h); what a step asks of the program (its
// watchdog, its status line, the port chosen) goes through `LinkStepHost`. Main thread only.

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

 protected:
  ~LinkStepHost() = default;
};

class AsciiLink {
 public:
  // `program` picks the line settings and the assembler's line limit. `onByte` is the program's
  // one entry for its adapter's reports, which the reader hands each received byte to (it passes
  // the byte on to `feed`); `onLine` and `onPrompt` are the assembler's.
  AsciiLink(Program program, TComThread::ByteHandler onByte, ResponseAssembler::LineHandler onLine,
            ResponseAssembler::PromptHandler onPrompt);
  // Halts the reader before the port goes.
  ~AsciiLink();
  AsciiLink(const AsciiLink&) = delete;
  AsciiLink& operator=(const AsciiLink&) = delete;

  // Runs the steps in order. Returns the step whose failure ended the sequence, or null when
  // every step ran (or failed without consequence).
  const LinkStep* runSteps(const std::vector<LinkStep>& steps, LinkStepHost& host);
  // One step: Ignored when it succeeded or its failure does not matter, else how it failed. A
  // port that opens but refuses its line settings fails as AbortsOpen.
  StepFailure runStep(const LinkStep& step, LinkStepHost& host);

  // One command in one write; true when the write completed.
  bool write(std::string_view text);
  // A byte the reader handed over: counted, and given to the assembler.
  void feed(std::uint8_t byte);

  // Without the close's steps (the reset characters): the reader, then the port. For a program
  // whose window closes.
  void shutDown();

  bool ReaderRunning() const { return reader_ != nullptr && reader_->Running(); }
  bool PortOpen() const { return port_.isOpen(); }
  ResponseAssembler& Assembler() { return assembler_; }
  const ResponseAssembler& Assembler() const { return assembler_; }
  platform::SerialPort& Port() { return port_; }
  // Bytes the readers have handed over since the link object was made: what arrived from the
  // adapter, for a test or a soak that checks nothing is lost.
  std::uint64_t ReceivedByteCount() const { return receivedByteCount_; }
  // The failure of the last write (operation and errno), for whoever logs it.
  const platform::Status& LastWriteStatus() const { return commands_.LastStatus(); }

 private:
  Program program_;
  TComThread::ByteHandler onByte_;
  // Declared in this order so that the reader goes before the port it reads.
  platform::SerialPort port_;
  SerialCommandPort commands_{port_};
  std::unique_ptr<TComThread> reader_;
  ResponseAssembler assembler_;
  std::uint64_t receivedByteCount_ = 0;
};

}  // namespace adapters
