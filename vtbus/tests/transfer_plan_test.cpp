/*
 * Checks, case by case, how a row of messages is planned for two kinds of adapter.
 * planFrameTransfer takes the messages, the way the transfer ends, the bus state the previous call
 * left and the firmware number, and yields library calls plus the bus state left after.
 * planAsciiTransfer turns the messages into one command text per message. The Messages helper
 * builds the Message spans both planners read from Shape rows made with w and r. A refusal must
 * give a nonzero code, and a plan must match the expected calls and held state exactly.
 */
#include "vtbus/transfer_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

// A message of a table row: its direction, 7-bit address and length. Writes carry bytes 0, 1,
// 2, ...
struct Shape {
  bool read;
  std::uint8_t address;
  // length is the count of bytes to send for a write or to read for a read; the refusals below
  // test 0 and the upper limits.
  std::size_t length;
};

// w(0x50, 3) is a write of 00 01 02 to the 7-bit address 0x50; r(0x50, 5) is a read of five bytes.
Shape w(std::uint8_t address, std::size_t length) {
  return {false, address, length};
}
Shape r(std::uint8_t address, std::size_t length) {
  return {true, address, length};
}

// The buffers behind a row's messages.
class Messages {
 public:
  // Each Message points into buffers_, so this object must outlive every use of all(); the reserve
  // keeps buffers_ from growing while messages are built.
  explicit Messages(const std::vector<Shape>& shapes) {
    buffers_.reserve(shapes.size());
    for (const Shape& shape : shapes) {
      buffers_.emplace_back(shape.length);
      for (std::size_t i = 0; i < shape.length; ++i) {
        buffers_.back()[i] = static_cast<std::uint8_t>(i);
      }
      Message message{.Address = shape.address, .Read = shape.read};
      // A read gets its buffer as Input and a write as Output; the other field keeps its default.
      if (shape.read) {
        message.Input = buffers_.back();
      } else {
        message.Output = buffers_.back();
      }
      messages_.push_back(message);
    }
  }
  // The span stays valid only while this Messages object is alive and unchanged.
  std::span<const Message> all() const { return messages_; }

 private:
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<Message> messages_;
};

using Kind = FrameCallKind;

// ---- Frame-based models -------------------------------------------------------------------

struct FrameCase {
  std::string name;
  std::vector<Shape> messages;
  TransferEnd end;
  // held is the bus state the previous call left; kFree means none.
  HeldBus held;
  // With kV1 a transmit-then-receive and a repeated start after a read are refused with
  // VTBUS_ERR_FIRMWARE; kV2 allows both.
  int firmware;
  int code;                      // 0: planned as `calls`
  // Each expected call gives the kind, the 8-bit address (0x50 becomes 0xA0, 0x20 becomes 0x40),
  // the index of the message it starts from, a stop flag set only on the last call of a transfer
  // ending in a stop, and a Nack flag cleared only when the end asks for none.
  std::vector<FrameCall> calls;  // address in the 8-bit form the library takes
  HeldBus heldAfter;
  // An empty reason matches any refusal text, since find of an empty string returns 0.
  std::string reason = "";  // a part of a refusal's text that says why
};

class FramePlanTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramePlanTest, PlansTheLibraryCallsOrRefuses) {
  const FrameCase& row = GetParam();
  const Messages messages(row.messages);
  FramePlan plan;
  // On a refusal the test checks only the code and the text; plan is compared only when planning
  // succeeds.
  const Outcome outcome = planFrameTransfer(messages.all(), row.end, row.held, row.firmware, plan);
  ASSERT_EQ(outcome.Code, row.code) << outcome.Text;
  if (row.code != 0) {
    EXPECT_FALSE(outcome.Text.empty());
    EXPECT_NE(outcome.Text.find(row.reason), std::string::npos) << outcome.Text;
    return;
  }
  EXPECT_EQ(plan.Calls, row.calls);
  EXPECT_EQ(plan.HeldAfter, row.heldAfter);
}

// kStop ends with a stop, kHold leaves the bus held, and kHoldOpen also leaves the last byte read
// without a Nack.
constexpr TransferEnd kStop{};
constexpr TransferEnd kHold{.Stop = false};
constexpr TransferEnd kHoldOpen{.Stop = false, .Nack = false};
constexpr HeldBus kFree{};
constexpr int kV2 = 213;
constexpr int kV1 = 150;

// A write before a read becomes one TransmitReceive only for the same address and one to twelve
// bytes; thirteen are refused. Holding the bus records HeldKind and the 7-bit address in
// HeldAfter, and the next call starts from it. A read followed by another message is a
// ReceiveNackControl without stop. After an open read only a read continues it. An 8-bit address,
// a read of address 0x00, reads of 0 or 65536 bytes and an empty row are refused.
INSTANTIATE_TEST_SUITE_P(
    Transfers, FramePlanTest,
    ::testing::Values(
        FrameCase{"WriteWithStop",
                  {w(0x50, 3)},
                  kStop,
                  kFree,
                  kV2,
                  0,
                  {{Kind::Transmit, 0xA0, 0, true, true}},
                  {}},
        FrameCase{"WriteOfNoBytes",
                  {w(0x50, 0)},
                  kStop,
                  kFree,
                  kV1,
                  0,
                  {{Kind::Transmit, 0xA0, 0, true, true}},
                  {}},
        // A plain receive with a stop works on every firmware.
        FrameCase{"ReadWithStop",
                  {r(0x50, 5)},
                  kStop,
                  kFree,
                  kV1,
                  0,
                  {{Kind::Receive, 0xA0, 0, true, true}},
                  {}},
        FrameCase{"WriteThenReadIsOneTransmitReceive",
                  {w(0x50, 1), r(0x50, 5)},
                  kStop,
                  kFree,
                  kV2,
                  0,
                  {{Kind::TransmitReceive, 0xA0, 0, true, true}},
                  {}},
        FrameCase{"WriteThenReadHoldingTheBus",
                  {w(0x50, 12), r(0x50, 5)},
                  kHold,
                  kFree,
                  kV2,
                  0,
                  {{Kind::TransmitReceive, 0xA0, 0, false, true}},
                  {HeldKind::Read, 0x50}},
        FrameCase{"TwoWritesWithARepeatedStart",
                  {w(0x20, 1), w(0x50, 2)},
                  kStop,
                  kFree,
                  kV2,
                  0,
                  {{Kind::Transmit, 0x40, 0, false, true}, {Kind::Transmit, 0xA0, 1, true, true}},
                  {}},
        FrameCase{"ReadBeforeAnotherMessageNacksWithoutStop",
                  {r(0x50, 2), w(0x20, 1)},
                  kStop,
                  kFree,
                  kV2,
                  0,
                  {{Kind::ReceiveNackControl, 0xA0, 0, false, true},
                   {Kind::Transmit, 0x40, 1, true, true}},
                  {}},
        FrameCase{"ReadLeftOpen",
                  {r(0x50, 2)},
                  kHoldOpen,
                  kFree,
                  kV1,
                  0,
                  {{Kind::Receive, 0xA0, 0, false, false}},
                  {HeldKind::OpenRead, 0x50}},
        FrameCase{"OpenReadContinued",
                  {r(0x50, 2)},
                  kStop,
                  {HeldKind::OpenRead, 0x50},
                  kV2,
                  0,
                  {{Kind::Receive, 0xFF, 0, true, true}},
                  {}},
        FrameCase{"WriteHeldForTheNextCall",
                  {w(0x50, 1)},
                  kHold,
                  kFree,
                  kV2,
                  0,
                  {{Kind::Transmit, 0xA0, 0, false, true}},
                  {HeldKind::Write, 0x50}},
        // A read in the call after a held write starts with a repeated start, as the Message
        // Center sends its rows: the write's pointer, then the read of any length.
        FrameCase{"ReadAfterAHeldWrite",
                  {r(0x50, 20)},
                  kStop,
                  {HeldKind::Write, 0x50},
                  kV1,
                  0,
                  {{Kind::Receive, 0xA0, 0, true, true}},
                  {}},
        FrameCase{"HeldReadAfterAHeldWrite",
                  {r(0x50, 2)},
                  kHold,
                  {HeldKind::Write, 0x50},
                  kV2,
                  0,
                  {{Kind::ReceiveNackControl, 0xA0, 0, false, true}},
                  {HeldKind::Read, 0x50}},
        // What the library cannot express is refused, never sent otherwise.
        FrameCase{"ThirteenBytesBeforeARead",
                  {w(0x50, 13), r(0x50, 1)},
                  kStop,
                  kFree,
                  kV2,
                  VTBUS_ERR_UNSUPPORTED,
                  {},
                  {}},
        FrameCase{"WriteBeforeAReadOfAnotherAddress",
                  {w(0x50, 1), r(0x51, 1)},
                  kStop,
                  kFree,
                  kV2,
                  VTBUS_ERR_UNSUPPORTED,
                  {},
                  {}},
        FrameCase{"NoBytesBeforeARead",
                  {w(0x50, 0), r(0x50, 1)},
                  kStop,
                  kFree,
                  kV2,
                  VTBUS_ERR_UNSUPPORTED,
                  {},
                  {}},
        FrameCase{"OtherMessageAfterAnOpenRead",
                  {w(0x50, 1)},
                  kStop,
                  {HeldKind::OpenRead, 0x50},
                  kV2,
                  VTBUS_ERR_UNSUPPORTED,
                  {},
                  {}},
        // The library's transmit-then-receive always Nacks the last byte it reads.
        FrameCase{"TransmitReceiveLeftOpen",
                  {w(0x50, 1), r(0x50, 2)},
                  kHoldOpen,
                  kFree,
                  kV2,
                  VTBUS_ERR_UNSUPPORTED,
                  {},
                  {},
                  "the read of a transmit-then-receive always ends with a Nack"},
        FrameCase{"TransmitReceiveOnOldFirmware",
                  {w(0x50, 1), r(0x50, 1)},
                  kStop,
                  kFree,
                  kV1,
                  VTBUS_ERR_FIRMWARE,
                  {},
                  {}},
        FrameCase{"RepeatedStartAfterAReadOnOldFirmware",
                  {r(0x50, 1), w(0x20, 1)},
                  kStop,
                  kFree,
                  kV1,
                  VTBUS_ERR_FIRMWARE,
                  {},
                  {}},
        FrameCase{"StopWithoutNack",
                  {r(0x50, 1)},
                  {.Stop = true, .Nack = false},
                  kFree,
                  kV2,
                  VTBUS_ERR_NACK_STOP,
                  {},
                  {}},
        FrameCase{"EightBitAddress", {w(0xA0, 1)}, kStop, kFree, kV2, VTBUS_ERR_ADDRESS, {}, {}},
        FrameCase{"ReadOfTheGeneralCallAddress",
                  {r(0x00, 1)},
                  kStop,
                  kFree,
                  kV2,
                  VTBUS_ERR_ADDRESS,
                  {},
                  {}},
        FrameCase{"ReadOfNoBytes", {r(0x50, 0)}, kStop, kFree, kV2, VTBUS_ERR_LENGTH, {}, {}},
        FrameCase{"ReadLongerThanAFrameLength",
                  {r(0x50, 65536)},
                  kStop,
                  kFree,
                  kV2,
                  VTBUS_ERR_LENGTH,
                  {},
                  {}},
        FrameCase{"NoMessages", {}, kStop, kFree, kV2, VTBUS_ERR_LENGTH, {}, {}}),
    platform::testing::caseName);

// ---- ASCII models -------------------------------------------------------------------------

struct AsciiCase {
  std::string name;
  std::vector<Shape> messages;
  TransferEnd end;
  int code;
  std::vector<std::string> commands;
  HeldBus heldAfter;
};

class AsciiPlanTest : public ::testing::TestWithParam<AsciiCase> {};

// Unlike the frame test, the calls and HeldAfter are compared on a refusal too, so a refused plan
// must leave no commands and a free bus.
TEST_P(AsciiPlanTest, WritesOneCommandPerMessageOrRefuses) {
  const AsciiCase& row = GetParam();
  const Messages messages(row.messages);
  AsciiPlan plan;
  const Outcome outcome = planAsciiTransfer(messages.all(), row.end, plan);
  ASSERT_EQ(outcome.Code, row.code) << outcome.Text;
  std::vector<std::string> commands;
  for (const AsciiCall& call : plan.Calls) {
    commands.push_back(call.Command);
  }
  EXPECT_EQ(commands, row.commands);
  EXPECT_EQ(plan.HeldAfter, row.heldAfter);
}

// Each command selects the device with /D and the 8-bit address, then sends /T with ~XX bytes or
// reads with /R and a count, each part ending in a carriage return; a * after the slash marks the
// message that does not end in a stop. Reads of up to 999 bytes plan while 1000 are refused, a
// write of 1025 bytes is refused, and a read left without its Nack cannot be planned.
INSTANTIATE_TEST_SUITE_P(
    Transfers, AsciiPlanTest,
    ::testing::Values(
        AsciiCase{"Write", {w(0x50, 2)}, kStop, 0, {"/DA0\r/T~00~01\r"}, {}},
        AsciiCase{"WriteOfNoBytes", {w(0x50, 0)}, kStop, 0, {"/DA0\r/T\r"}, {}},
        AsciiCase{"WriteThenReadWithARepeatedStart",
                  {w(0x50, 1), r(0x50, 5)},
                  kStop,
                  0,
                  {"/DA0\r/*T~00\r", "/DA0\r/R5\r"},
                  {}},
        // The ASCII commands have no limit of twelve bytes before a read.
        AsciiCase{"ThirteenBytesBeforeARead",
                  {w(0x50, 13), r(0x20, 1)},
                  kStop,
                  0,
                  {"/DA0\r/*T~00~01~02~03~04~05~06~07~08~09~0A~0B~0C\r", "/D40\r/R1\r"},
                  {}},
        AsciiCase{"ReadHeldForTheNextCall",
                  {r(0x50, 2)},
                  kHold,
                  0,
                  {"/DA0\r/*R2\r"},
                  {HeldKind::Read, 0x50}},
        AsciiCase{"LongestRead", {r(0x50, 999)}, kStop, 0, {"/DA0\r/R999\r"}, {}},
        AsciiCase{"ReadLongerThanAReplyLine", {r(0x50, 1000)}, kStop, VTBUS_ERR_LENGTH, {}, {}},
        AsciiCase{"WriteLongerThanACommand", {w(0x50, 1025)}, kStop, VTBUS_ERR_LENGTH, {}, {}},
        AsciiCase{"ReadLeftOpen", {r(0x50, 2)}, kHoldOpen, VTBUS_ERR_UNSUPPORTED, {}, {}}),
    platform::testing::caseName);

}  // namespace
}  // namespace vtbus
