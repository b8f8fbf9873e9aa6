// Opening and closing the link, the status record, the two fetches and event notification.

#include "vtlink/i2c_link.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/loop.h"
#include "platform/vtloop.h"
#include "vtlink/readiness.h"

namespace vtlink {

namespace {

// Lower bound for the master receive, master transmit and slave transmit buffer sizes;
// allocateBuffers raises any smaller request to it, while the slave receive buffer only gets a
// floor of 1.
constexpr const char* kLogTitle = "Orrin Vantor Win32 DLL Log File";
constexpr std::uint32_t kMinBufferSize = 512;

// Accepts 0 (no window message, so raise falls back to the callback), 1, and 1024 through 65530;
// for example 500 and 65531 are refused and 2000 is accepted.
bool validWindowMessage(std::uint32_t number) {
  return number <= 1 || (number >= 1024 && number <= 65530);
}

}  // namespace

// Appends n bytes after the current size without a bound check, so callers must keep size plus n
// within bytes.
void I2CLink::CommandFrame::put(const std::uint8_t* data, std::size_t n) {
  std::memcpy(bytes.data() + size, data, n);
  size += n;
}

// log_ binds to the object log() returns, and comm_ and data_ are built in declaration order, so
// data_ receives an already constructed log and comm link; the record starts idle and never
// opened, which is what getStatus reports before any open.
I2CLink::I2CLink(LinkDrive drive) : log_(log()), comm_(log_), data_(log_, comm_, drive) {
  rec_.MasterStatus = I2C_MASTER_IDLE;
  rec_.SlaveStatus = I2C_SLAVE_NEVER_OPENED;
  rec_.DllVersion = I2C_DLL_VERSION;
  rec_.ApiVersion = I2C_API_VERSION;
}

I2CLink::~I2CLink() {
  if (linkOpen_ || opening_) {
    close();
  }
}

std::uint32_t I2CLink::open(std::uint32_t window, std::uint32_t instance,
                            const I2CLinkRecord* record) {
  log_.write(1, "I2C Link: I2COpen(%u, %u, %Lp).", window, instance,
             static_cast<const void*>(record));
  // The checks run in this order, so a busy master or pending slave request wins over an already
  // open link, and a null record is noticed only when none of those holds; an accepted open leaves
  // MasterStatus busy, so a second open right after it is refused here.
  if (rec_.MasterStatus == I2C_MASTER_BUSY) {
    log_.write(2, "Data Link: WARNING - Master Operation in Progress.");
    return I2C_ERR_IN_PROGRESS;
  }
  if (slaveRequest_ != SlaveRequest::None) {
    log_.write(2, "Data Link: WARNING - Slave Operation in Progress.");
    return I2C_ERR_IN_PROGRESS;
  }
  if (linkOpen_) {
    rec_.MasterStatus = I2C_MASTER_IDLE;
    log_.write(2, "I2C Link: WARNING - Link Already Open.");
    return I2C_ERR_ALREADY_OPEN;
  }
  if (record == nullptr) {
    log_.write(1, "I2C Link: WARNING - Null Pointer Argument Detected.");
    return I2C_ERR_NULL_POINTER;
  }

  // The caller's whole record is taken, then the status, counters, message fields and versions are
  // overwritten, so whatever the caller put in those is ignored; MasterStatus is set busy here and
  // a successful open does not lower it again.
  std::memcpy(&rec_, record, sizeof rec_);
  rec_.MasterStatus = I2C_MASTER_BUSY;
  rec_.SlaveStatus = I2C_SLAVE_IDLE;
  rec_.MasterTxByteCount = 0;
  rec_.MasterRxMsgPresent = 0;
  rec_.MasterRxMsgSize = 0;
  rec_.SlaveTxMsgReq = 0;
  rec_.SlaveRxMsgPresent = 0;
  rec_.SlaveRxMsgSize = 0;
  rec_.SlaveRxGCDetect = 0;
  rec_.DllVersion = I2C_DLL_VERSION;
  rec_.ApiVersion = I2C_API_VERSION;
  rec_.FirmwareVersion = 0;

  const char* logName = rec_.LogFileName;
  // The log file opens only with a non-empty name and a nonzero level; the entry line is written
  // again afterwards so the opened file also holds it.
  if (logName != nullptr && logName[0] != '\0' && rec_.LogFileLevel != 0) {
    if (!log_.open(logName, rec_.LogFileLevel, static_cast<int>(rec_.LogFileSize), kLogTitle)) {
      return failOpen(I2C_ERR_LOG_FILE);
    }
    log_.write(1, "I2C Link: I2COpen(%#X, %#X, %Lp).", window, instance,
               static_cast<const void*>(record));
  }
  // DllVersion holds the version times 100: 123 is shown as 1.23.
  log_.write(1, "I2C Link: API Ver %d, DLL Ver %2d.%02.2d.", static_cast<int>(rec_.ApiVersion),
             static_cast<int>(rec_.DllVersion / 100), static_cast<int>(rec_.DllVersion % 100));

  if (rec_.ComPortNo == 0) {
    log_.write(1, "I2C Link: FAILURE - Invalid Port No. = %d.", 0);
    return failOpen(I2C_ERR_PORT_NO);
  }
  log_.write(1, "I2C Link: Using Com Port No. (%d).", static_cast<int>(rec_.ComPortNo));

  const std::uint32_t msgNo = rec_.WmMsgNo;
  if (!validWindowMessage(msgNo)) {
    log_.write(1, "I2C Link: FAILURE - Invalid Windows Msg Number (%d).", static_cast<int>(msgNo));
    return failOpen(I2C_ERR_WM_MSG_NO);
  }
  if (msgNo != 0) {
    log_.write(1, "I2C Link: Using WmMsgNo = (%d).", static_cast<int>(msgNo));
  } else if (rec_.CallBackFunc != nullptr) {
    log_.write(1, "I2C Link: Using CallBack Function.");
  } else {
    log_.write(1, "I2C Link: NOTICE - No App Msg or CallBack Specified.");
  }

  const unsigned hostAddress = rec_.HostSlaveAddr;
  // The host adapter's own slave address must be nonzero and even: 0x70 passes, while 0x71 and 0
  // are refused.
  if (hostAddress == 0 || (hostAddress & 1) != 0) {
    log_.write(1, "I2C Link: FAILURE - Invalid Host Adapter I2C Slave Address (%d).",
               static_cast<int>(hostAddress));
    return failOpen(I2C_ERR_ADDRESS);
  }
  log_.write(1, "I2C Link: Using HostSlaveAddr = (%#X).", hostAddress);
  log_.write(1, "I2C Link: Using BusTimeOut = (%d) Msec.", static_cast<int>(rec_.BusTimeOut));

  if (rec_.MasterBitRate != 1 && rec_.MasterBitRate != 2) {
    log_.write(1, "I2C Link: FAILURE - Invalid I2C Bit Rate (%d).",
               static_cast<int>(rec_.MasterBitRate));
    return failOpen(I2C_ERR_BIT_RATE);
  }
  log_.write(1, "I2C Link: Using I2C MasterBitRate = (%d).", static_cast<int>(rec_.MasterBitRate));

  // Any nonzero code refuses the open; failOpen then releases whichever buffers were already
  // allocated.
  if (const std::uint32_t refused = allocateBuffers()) {
    return failOpen(refused);
  }
  // The slave transmit state and the last master kind start empty, so a continue address right
  // after opening is refused; window_ is kept for raise.
  slaveTxRead_.reset();
  slaveTxRemaining_ = 0;
  slaveRequest_ = SlaveRequest::None;
  lastKind_ = MasterKind::None;
  window_ = window;
  instance_ = instance;

  // The data link is opened at 19200 and its events go to onDataLinkEvent; a nonzero return means
  // it refused.
  if (data_.open(window, rec_.ComPortNo, "19200",
                 [this](std::uint32_t event) { onDataLinkEvent(event); }) != 0) {
    log_.write(1, "I2C Link: FAILURE - Data Link Open Not Accepted.");
    return failOpen(I2C_ERR_DATA_LINK_OPEN);
  }
  // Accepted does not mean open: linkOpen_ stays false here, so until the adapter answers the link
  // open frame every request that checks linkOpen_ is refused as not open.
  opening_ = true;
  log_.write(1, "I2C Link: I2COpen() Accepted.");
  return I2C_OK;
}

// The four buffers at their sizes (small ones raised to the defaults), with the arbitration
// retry and general-call lines between them where the log has always shown them.
std::uint32_t I2CLink::allocateBuffers() {
  if (rec_.MasterRxBufSize < kMinBufferSize) {
    log_.write(2, "I2C Link: NOTICE - Using Default MasterRxBufSize.");
    rec_.MasterRxBufSize = kMinBufferSize;
  }
  log_.write(1, "I2C Link: Using MasterRxBufSize = (%d).", static_cast<int>(rec_.MasterRxBufSize));
  if (!masterRx_.allocate(rec_.MasterRxBufSize)) {
    log_.write(1, "I2C Link: FAILURE - Unable to allocate Master Rx Buffer.");
    return I2C_ERR_ALLOCATION;
  }
  rxStarted_ = false;
  rxFill_ = 0;
  rxExpected_ = 0;

  if (rec_.MasterTxBufSize < kMinBufferSize) {
    log_.write(2, "I2C Link: NOTICE - Using Default MasterTxBufSize.");
    rec_.MasterTxBufSize = kMinBufferSize;
  }
  log_.write(1, "I2C Link: Using MasterTxBufSize = (%d).", static_cast<int>(rec_.MasterTxBufSize));
  if (!masterTx_.allocate(rec_.MasterTxBufSize)) {
    log_.write(1, "I2C Link: FAILURE - Unable to allocate Master Tx Buffer.");
    return I2C_ERR_ALLOCATION;
  }
  txRead_.reset();
  txRemaining_ = 0;
  txLastBlock_ = 0;

  log_.write(1, "I2C Link: Using MasterArbRetry = (%d).", static_cast<int>(rec_.MasterArbRetry));
  // Only zero is supported: a nonzero retry count is logged and then overwritten, so getStatus
  // reports 0.
  if (rec_.MasterArbRetry != 0) {
    log_.write(1, "I2C Link: NOTICE - Arbitration Retry Not Implemented.");
  }
  rec_.MasterArbRetry = 0;
  log_.write(1, "I2C Link: Using SlaveRxGCEnable = (%d).", static_cast<int>(rec_.SlaveRxGCEnable));

  // Unlike the other three sizes, only zero is replaced, and by 1; any nonzero size is kept as
  // given.
  if (rec_.SlaveRxBufSize == 0) {
    log_.write(2, "I2C Link: NOTICE - Using Default SlaveRxBufSize.");
    rec_.SlaveRxBufSize = 1;
  }
  log_.write(1, "I2C Link: Using SlaveRxBufSize = (%d).", static_cast<int>(rec_.SlaveRxBufSize));
  if (!slaveRx_.allocate(rec_.SlaveRxBufSize)) {
    log_.write(1, "I2C Link: FAILURE - Unable to allocate Slave Rx Buffer.");
    return I2C_ERR_ALLOCATION;
  }
  slaveRxFill_ = 0;

  if (rec_.SlaveTxBufSize < kMinBufferSize) {
    log_.write(2, "I2C Link: NOTICE - Using Default SlaveTxBufSize.");
    rec_.SlaveTxBufSize = kMinBufferSize;
  }
  log_.write(1, "I2C Link: Using SlaveTxBufSize = (%d).", static_cast<int>(rec_.SlaveTxBufSize));
  if (!slaveTx_.allocate(rec_.SlaveTxBufSize)) {
    log_.write(1, "I2C Link: FAILURE - Unable to allocate Slave Tx Buffer.");
    return I2C_ERR_ALLOCATION;
  }

  return I2C_OK;
}

// Undoes a refused open: buffers released, log closed, master idle again; every call here comes
// before data_.open succeeds, so no data link is left running.
std::uint32_t I2CLink::failOpen(std::uint32_t code) {
  releaseBuffers();
  log_.close();
  rec_.MasterStatus = I2C_MASTER_IDLE;
  return code;
}

std::uint32_t I2CLink::close() {
  log_.write(1, "I2C Link: I2CClose().\n");
  // Buffers are released before anything else, so even a close refused as not open leaves none
  // allocated.
  releaseBuffers();
  if (!linkOpen_) {
    rec_.MasterStatus = I2C_MASTER_IDLE;
    log_.write(2, "I2C Link: WARNING - Link NOT Open.");
    if (opening_) {
      // The handshake is abandoned: a late link open reply must find no data link to arrive
      // through, rather than a link without buffers.
      shutDown();
    }
    return I2C_ERR_NOT_OPEN;
  }
  // The close frame goes out before the data link closes, and send does not record it as owing an
  // answer.
  CommandFrame& frame = nextFrame();
  frame.put(0x51);
  send(frame);
  data_.close();
  log_.write(1, "I2C Link: I2CClose() Successful.");
  log_.close();
  rec_.MasterStatus = I2C_MASTER_IDLE;
  slaveRequest_ = SlaveRequest::None;
  linkOpen_ = false;
  opening_ = false;
  awaited_ = 0;
  ++session_;
  return I2C_OK;
}

// Tears down without sending the close frame: the data link is stopped first, then releaseLink
// clears the link state.
void I2CLink::shutDown() {
  data_.close();
  releaseLink();
}

// Ends with the same flags and session change as a successful close, but leaves MasterStatus
// untouched.
void I2CLink::releaseLink() {
  awaited_ = 0;
  releaseBuffers();
  log_.close();
  slaveRequest_ = SlaveRequest::None;
  linkOpen_ = false;
  opening_ = false;
  ++session_;
}

void I2CLink::releaseBuffers() {
  masterRx_.release();
  masterTx_.release();
  slaveRx_.release();
  slaveTx_.release();
}

// Works whether or not the link is open: LinkStatus is refreshed from linkOpen_ just before the
// copy, so it reads 0 during the handshake.
std::uint32_t I2CLink::getStatus(I2CLinkRecord* out) {
  log_.write(1, "I2C Link: I2CGetStatus(%Lp).", static_cast<const void*>(out));
  if (out == nullptr) {
    log_.write(1, "I2C Link: WARNING - Null Pointer Argument Detected.");
    return I2C_ERR_NULL_POINTER;
  }
  rec_.LinkStatus = linkOpen_ ? 1 : 0;
  std::memcpy(out, &rec_, sizeof rec_);
  log_.write(1, "I2C Link: I2CGetStatus() Complete.");
  return I2C_OK;
}

// What the two fetches share: the entry line, the checks in their order, the copy and the
// completion line. `taken` clears the message's own fields once it has been copied.
std::uint32_t I2CLink::fetchMessage(const char* name, const char* which, std::uint32_t maxLength,
                                    void* destination, bool present, std::uint32_t held,
                                    const std::uint8_t* source,
                                    const std::function<void()>& taken) {
  // Returns the number of bytes copied and 0 on every refusal; the refusals after the open check
  // are only logged, so each still reaches the completion line.
  log_.write(1, "I2C Link: %s(%u, %Lp).", name, maxLength, static_cast<const void*>(destination));
  if (!linkOpen_) {
    rec_.MasterStatus = I2C_MASTER_IDLE;
    log_.write(2, "I2C Link: WARNING - Link NOT Open.");
    return 0;
  }
  std::uint32_t copied = 0;
  if (maxLength == 0) {
    log_.write(1, "I2C Link: WARNING - Zero Length Argument Detected.");
  } else if (destination == nullptr) {
    log_.write(1, "I2C Link: WARNING - Null Pointer Argument Detected.");
  } else if (!present) {
    log_.write(1, "I2C Link: WARNING - No %s Rx Message Present.", which);
  } else {
    // A short destination takes only the first bytes: with 40 held and maxLength 16, 16 are copied
    // and taken() still clears the whole message, so the other 24 are gone.
    copied = std::min(maxLength, held);
    std::memcpy(destination, source, copied);
    taken();
  }
  log_.write(1, "I2C Link: %s() Complete.", name);
  return copied;
}

std::uint32_t I2CLink::getMasterRxMsg(std::uint32_t maxLength, void* destination) {
  // Packed fields are read into values: no reference may bind to them.
  const std::uint32_t held = rec_.MasterRxMsgSize;
  return fetchMessage("I2CGetMasterRxMsg", "Master", maxLength, destination,
                      rec_.MasterRxMsgPresent != 0, held, masterRx_.data(), [this] {
                        rec_.MasterRxMsgPresent = 0;
                        rec_.MasterRxMsgSize = 0;
                        rxFill_ = 0;
                      });
}

std::uint32_t I2CLink::getSlaveRxMsg(std::uint32_t maxLength, void* destination) {
  const std::uint32_t held = rec_.SlaveRxMsgSize;
  return fetchMessage("I2CGetSlaveRxMsg", "Slave", maxLength, destination,
                      rec_.SlaveRxMsgPresent != 0, held, slaveRx_.data(), [this] {
                        rec_.SlaveRxMsgPresent = 0;
                        rec_.SlaveRxMsgSize = 0;
                        // Taking the slave message also returns the slave status to idle.
                        rec_.SlaveStatus = I2C_SLAVE_IDLE;
                        slaveRxFill_ = 0;
                      });
}

// A null pointer returns 0 without asking comm_.
std::int32_t I2CLink::modemStatus(std::uint32_t* bits) {
  if (bits == nullptr) {
    return 0;
  }
  return comm_.modemStatus(bits);
}

bool I2CLink::runUntil(const std::function<bool()>& done, platform::Millis deadline) {
  if (data_.drive() == LinkDrive::Readiness) {
    return runUntilReady(data_, done, deadline);
  }
  // Under the tick the wait is deadline minus now, floored at 0: a deadline of 5000 at now 5200
  // gives 0 rather than a negative wait.
  return platform::Loop::current().runUntil(
      done, std::max<platform::Millis>(deadline - platform::now(), 0));
}

I2CLink::CommandFrame& I2CLink::nextFrame() {
  // Picks the frame that is not in flight: with inFlight_ 0 this is frames_[1]; inFlight_ moves
  // only when send succeeds, so two refused requests in a row reuse the same spare frame.
  CommandFrame& frame = frames_[inFlight_ ^ 1];
  frame.size = 0;
  return frame;
}

bool I2CLink::send(CommandFrame& frame) {
  if (data_.sendFrame(frame.size, frame.bytes.data()) != 0) {
    return false;
  }
  // The sent frame becomes the one in flight, found by its position in frames_.
  inFlight_ = static_cast<std::size_t>(&frame - frames_.data());
  // The first byte is the command type, which decides whether the adapter owes an answer.
  const std::uint8_t type = frame.bytes[0];
  // Slave data and the link close frame are not answered; every other command is.
  if (type != 0x43 && type != 0x51) {
    await(type);
  }
  return true;
}

void I2CLink::raise(std::uint32_t event) {
  const std::uint32_t msgNo = rec_.WmMsgNo;
  const I2CCallBack callback = rec_.CallBackFunc;
  // A window message takes precedence: with both a message number and a callback set, only the
  // message is posted, carrying the event as its first parameter and 0 as the second.
  if (msgNo != 0) {
    if (VTLoopPostMessage(window_, msgNo, event, 0) == 0) {
      log_.write(1, "I2C Link: FAILURE - PostMessage NOT Accepted.");
    }
  } else if (callback != nullptr) {
    callback(event);
  } else {
    log_.write(2, "I2C Link: NOTICE - No App Msg or CallBack Specified.");
  }
}

}  // namespace vtlink
