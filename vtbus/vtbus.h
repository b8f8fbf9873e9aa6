/* One synchronous bus interface for every Vantor adapter model, for scripts and language
   bindings: open a model on a port, write, read, write then read with a repeated start, serve
   another master as a slave, close. Every call runs until its outcome or its time-out and
   returns a code; no call returns before the adapter has answered, and none waits for ever.
   Usable from C99, C++ and Python ctypes.

   The frame-based models (vantor, vantor-du, varclk) go through the link library's engine, on a
   link of the bus's own that takes each answer as soon as it has arrived; the ASCII models
   (nx, qx, lx, kx, dorrit) through their command protocol on a port of the bus's own.

   Threads: a bus is used on the thread that opened it; its calls run that thread's vtloop.h
   message loop while they wait. Between calls nothing is served: a script in slave mode keeps
   calling VTBusWaitSlave. A process has at most one frame-based bus open at a time; ASCII
   buses have no such limit.

   Addresses are 7-bit (0x00 to 0x7F): the EEPROM the programs show as A0 is 0x50 here. */
#ifndef VANTOR_VTBUS_H
#define VANTOR_VTBUS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results. The numbers below 900 are those of vtlink.h's tables (and the ASCII replies that
   stand for them), so a code means the same whichever transport reported it. */
enum {
  VTBUS_OK = 0,
  VTBUS_ERR_NOT_RESPONDING = 274, /* no answer in time, or the port went away; link closed */
  VTBUS_ERR_ADAPTER_BUSY = 275,   /* still busy after the bus's resends */
  VTBUS_ERR_BUS_ERROR = 276,
  VTBUS_ERR_NOT_ACKNOWLEDGED = 277, /* the addressed slave did not acknowledge */
  VTBUS_ERR_ARBITRATION_LOST = 278,
  VTBUS_ERR_BUS_TIMEOUT = 279, /* bus acquisition or byte transfer time-out */
  VTBUS_ERR_ALREADY_OPEN = 769,
  VTBUS_ERR_IN_PROGRESS = 770,
  VTBUS_ERR_LOG_FILE = 771,
  VTBUS_ERR_PORT_NO = 772,   /* port number outside 1..99 */
  VTBUS_ERR_PORT_OPEN = 773, /* the port cannot be opened */
  VTBUS_ERR_ADDRESS = 775,   /* not a 7-bit address, or a read from the general call address */
  VTBUS_ERR_BIT_RATE = 776,  /* a bit rate the model does not offer */
  VTBUS_ERR_ALLOCATION = 777,
  VTBUS_ERR_NOT_OPEN = 801, /* the link is closed (lost earlier, or closed by the adapter) */
  VTBUS_ERR_BUSY = 802,
  VTBUS_ERR_FRAME_TX = 803,
  VTBUS_ERR_LENGTH = 804,
  VTBUS_ERR_SYSTEM = 805,
  VTBUS_ERR_NACK_STOP = 806, /* a stop after a read whose last byte was acknowledged */
  VTBUS_ERR_FIRMWARE = 807,  /* needs adapter firmware 2.00 or later */
  VTBUS_ERR_NULL_POINTER = 817,
  /* The bus's own. */
  VTBUS_ERR_MODEL = 900,            /* no model of that name */
  VTBUS_ERR_UNSUPPORTED = 901,      /* a sequence of messages the model cannot express */
  VTBUS_ERR_OPTION = 902,           /* an open option the model does not take */
  VTBUS_ERR_THREAD = 903,           /* called on another thread than the one that opened */
  VTBUS_ERR_INVALID_ARGUMENT = 904, /* the adapter refused a command's argument ("/I89") */
  VTBUS_ERR_INVALID_COMMAND = 905,  /* the adapter does not know a command ("/I8F"): wrong model? */
  VTBUS_ERR_OVERFLOW = 906,         /* the adapter's input overflowed ("/I90"); link closed */
  VTBUS_ERR_NO_SLAVE_REQUEST = 907, /* slave data with no read waiting ("/I8A") */
  VTBUS_ERR_SHORT_REPLY = 908,      /* the adapter returned fewer bytes than were read */
  /* A message list sent and checked (VTBusRunSend). */
  VTBUS_ERR_CHECK = 909,    /* a message of the list failed; the link held */
  VTBUS_ERR_MISMATCH = 910, /* a message read other bytes than the list holds */
  VTBUS_ERR_NOT_SENT = 911, /* a row of the list is no message that can be sent */
  VTBUS_ERR_NOT_RUN = 912,  /* not sent: the link was lost, or the run stopped, before */
  VTBUS_ERR_FILE = 913      /* a file cannot be read or written, or is not a list file */
};

/* What a code means for whoever called: VTBusCodeClass. */
enum {
  VTBUS_CLASS_OK = 0,
  VTBUS_CLASS_BUS = 1,     /* the bus reported a fault; the link is still open */
  VTBUS_CLASS_LINK = 2,    /* the link could not be opened or was lost */
  VTBUS_CLASS_REQUEST = 3, /* the request was refused before anything went on the bus */
  VTBUS_CLASS_CHECK = 4    /* the bus worked, but a check of what it did failed */
};

/* Flags of VTBusWrite and VTBusRead. */
enum {
  /* End without a stop: the bus stays held, and the next call begins with a repeated start. */
  VTBUS_NO_STOP = 0x1,
  /* Read only, with VTBUS_NO_STOP: acknowledge the last byte, so the slave goes on sending and
     the next read of the same address continues the message (frame-based models only). */
  VTBUS_NO_NACK = 0x2
};

/* Flags of a VTBusMessage. */
enum { VTBUS_MSG_READ = 0x1 };

/* One message of a transfer: a write of Length bytes from Data, or a read of Length bytes into
   Data. */
typedef struct VTBusMessage {
  uint8_t Address; /* 7-bit */
  uint8_t Flags;   /* VTBUS_MSG_READ or 0 */
  uint32_t Length;
  uint8_t* Data;
} VTBusMessage;

/* Open parameters; VTBusDefaultOptions fills every field. */
typedef struct VTBusOptions {
  uint32_t Size;       /* sizeof(VTBusOptions), so the record can grow */
  uint32_t BitRate;    /* bus clock in Hz; 0: 100 kHz (the variable clock model: its fastest) */
  int32_t BusTimeOut;  /* ms the adapter lets the bus idle inside a message; -1: 1000 */
  uint8_t OwnAddress;  /* 7-bit address the adapter answers as a slave; default 0x7F */
  uint8_t GeneralCall; /* non-zero: the slave side also takes general calls */
  uint16_t Reserved;
  uint32_t BaudRate;     /* ASCII models' serial rate once open; 0: the model's own */
  uint32_t ReplyTimeOut; /* ms to wait for an answer beyond the bus time-out; 0: 4000 */
} VTBusOptions;

/* A message another master sent to the adapter, or a read it made of it. */
enum {
  VTBUS_SLAVE_NONE = 0,         /* nothing came in the time given */
  VTBUS_SLAVE_WRITE = 1,        /* written to the own address */
  VTBUS_SLAVE_GENERAL_CALL = 2, /* written to the general call address */
  VTBUS_SLAVE_READ = 3          /* read from the own address; answered with the response */
};

typedef struct VTBusSlaveEvent {
  uint32_t Kind;
  uint32_t Length; /* bytes of the message, or of the response given to a read; may exceed the
                      buffer, which then holds the first of them */
} VTBusSlaveEvent;

typedef struct VTBusPort {
  int32_t Number;        /* n of COMn */
  char Device[256];      /* the path the number names */
  char Target[256];      /* where it leads when it is a link (a port folder's entry); else "" */
  char SerialNumber[64]; /* USB adapters: the serial number; else "" */
  char Model[32];        /* USB adapters: the model's name ("lx"); else "" */
} VTBusPort;

/* A port that exists, and whether it can be opened: VTBusListPorts. */
typedef struct VTBusPortState {
  VTBusPort Port;
  int32_t Error;    /* 0: the port opens; else the errno value of its open (EACCES, EBUSY, ...) */
  char Reason[128]; /* why it cannot be opened ("Permission denied"); "" when it opens */
  char Hint[256];   /* what the user can do about it ("add yourself to the group dialout: ..."),
                       or "" */
} VTBusPortState;

typedef struct VTBusModelInfo {
  const char* Name;    /* "qx" */
  const char* Caption; /* "Vantor/QX" */
  uint32_t Frame;      /* 1: frame-based (through the link library), 0: ASCII */
  uint32_t Usb;        /* 1: found by the USB search */
} VTBusModelInfo;

typedef struct VTBus VTBus;

#define VTBUS_API __attribute__((visibility("default")))

VTBUS_API void VTBusDefaultOptions(VTBusOptions* Options);

/* Model: a name as VTBusGetModel gives it ("vantor", "qx", ...) or as the Message Center's
   command line writes it ("VANTOR/QX", "DORRIT"), in any case. Options may be NULL. On
   success *Bus is the new bus; on failure it is NULL. */
VTBUS_API int VTBusOpen(const char* Model, int Port, const VTBusOptions* Options, VTBus** Bus);
/* Closes the link (the adapter is told where it can be) and frees the bus; NULL is ignored. */
VTBUS_API int VTBusClose(VTBus* Bus);

VTBUS_API int VTBusWrite(VTBus* Bus, uint8_t Address, const void* Data, size_t Length,
                         uint32_t Flags);
VTBUS_API int VTBusRead(VTBus* Bus, uint8_t Address, void* Data, size_t Length, uint32_t Flags);
/* A write, a repeated start and a read, ending with a stop. */
VTBUS_API int VTBusWriteRead(VTBus* Bus, uint8_t Address, const void* TxData, size_t TxLength,
                             void* RxData, size_t RxLength);
/* The messages as one transfer: a repeated start between two messages, a stop at the end.
 *Completed (may be NULL) receives the number of messages that completed. */
VTBUS_API int VTBusTransfer(VTBus* Bus, VTBusMessage* Messages, size_t Count, size_t* Completed);

/* The bytes another master reads from the adapter (1 to 1024); until set, one byte 0xFF. */
VTBUS_API int VTBusSetSlaveResponse(VTBus* Bus, const void* Data, size_t Length);
/* Waits up to TimeOutMs (negative: 0) for a slave event and copies its bytes into Data. An
   event with Kind VTBUS_SLAVE_NONE and VTBUS_OK: nothing came. */
VTBUS_API int VTBusWaitSlave(VTBus* Bus, int TimeOutMs, VTBusSlaveEvent* Event, void* Data,
                             size_t Size);

/* The ports a model can be used on (Model NULL: every port that opens), in port order; at most
   MaxPorts are stored, *Count receives how many there are. */
VTBUS_API int VTBusFindPorts(const char* Model, VTBusPort* Ports, size_t MaxPorts, size_t* Count);
/* Every port that exists for a model (Model NULL: every port), whether it opens or not, in
   port order: a port the user may not open is there with its reason and the way to it. Ports
   the kernel names but has no hardware for are left out. At most MaxPorts are stored, *Count
   receives how many there are. */
VTBUS_API int VTBusListPorts(const char* Model, VTBusPortState* Ports, size_t MaxPorts,
                             size_t* Count);
/* The models in a fixed order, Index from 0; VTBUS_ERR_MODEL past the last. */
VTBUS_API int VTBusGetModel(size_t Index, VTBusModelInfo* Info);

/* A short text for a code ("addressed slave not acknowledging"), never NULL. */
VTBUS_API const char* VTBusCodeText(int Code);
/* VTBUS_CLASS_OK, _BUS, _LINK or _REQUEST. */
VTBUS_API int VTBusCodeClass(int Code);
/* What the calling thread's last failed call said about its failure ("COM9: open
   /tmp/ports/COM9: No such file or directory (2)"); "" after a success. Valid until the
   thread's next call. */
VTBUS_API const char* VTBusLastError(void);

/* ---- Message lists: a list file of the Message Center sent on a bus and checked ----------

   Each row of the list is one message, sent in order as the Message Center sends it: its
   address (the list's 8-bit form), direction, data or byte count, stop (a message without one
   is followed by a repeated start) and the row's delay after it, in whole 100 ms ticks. A read
   row that holds bytes is checked: the bytes read must equal them. A read row that holds only
   the "FF," placeholders of a read not yet sent is read and not checked. */

typedef struct VTBusRun VTBusRun;

/* One message of one pass. The pointers stay valid while the run lives and VTBusRunSend does
   not run again. */
typedef struct VTBusRunResult {
  uint32_t Row;        /* the row of the list, from 1 */
  uint32_t Repetition; /* the pass, from 1 */
  int32_t Code;        /* VTBUS_OK, or why the message failed */
  uint8_t Address;     /* the list's 8-bit form (the EEPROM at 0x50 is 0xA0) */
  uint8_t Read;        /* 1: a read message */
  uint8_t Stop;        /* 1: it ends with a stop; 0: the next begins with a repeated start */
  uint8_t Checked;     /* 1: a read whose bytes the list holds, compared with those read */
  int64_t Time;        /* when it was sent: microseconds since 1970-01-01 UTC; 0: not sent */
  uint32_t Duration;   /* milliseconds until its outcome */
  const char* Message; /* as the Message Center shows it going out: "[Start][xA0+R]...[stoP]" */
  const char* Detail;  /* what went wrong, in words; "" when it passed */
  const uint8_t* Sent; /* a write's bytes */
  size_t SentLength;
  const uint8_t* Got; /* the bytes read */
  size_t GotLength;
  const uint8_t* Expected; /* the bytes the list holds for a checked read */
  size_t ExpectedLength;
} VTBusRunResult;

/* Told of every result as it comes; a non-zero return stops the run after that message. */
typedef int (*VTBusRunCallback)(const VTBusRunResult* Result, void* Context);

/* The reports of a run (VTBusRunReport, VTBusRunWriteReport). */
enum {
  VTBUS_REPORT_SUMMARY = 0, /* readable: every failed message with its diff, then the totals */
  VTBUS_REPORT_JUNIT = 1,   /* JUnit XML: one test case per message and pass */
  VTBUS_REPORT_TAP = 2,     /* the Test Anything Protocol, version 13 */
  VTBUS_REPORT_CSV = 3,     /* one line per message and pass */
  VTBUS_REPORT_LIST = 4     /* the list with the bytes read, as the Message Center saves it */
};

/* Reads a list file of either version, as the Message Center reads it. On failure (code
   VTBUS_ERR_FILE) *Run is NULL and VTBusLastError says why. */
VTBUS_API int VTBusRunLoad(const char* Path, VTBusRun** Run);
/* What VTBusRunLoad noticed about a list it read (a file that ends before "End of Sequence",
   data cut, messages too long); "" when nothing. */
VTBUS_API const char* VTBusRunWarning(const VTBusRun* Run);
/* The number of messages of the list. */
VTBUS_API size_t VTBusRunMessageCount(const VTBusRun* Run);
/* Sends the list Repeat (1 or more) times on the bus. VTBUS_OK: every message passed;
   VTBUS_ERR_CHECK: a message failed and the link held; VTBUS_ERR_NOT_RUN: Callback stopped the
   run; a link code (VTBusCodeClass VTBUS_CLASS_LINK): the link was lost, the messages after it
   are not run. Callback may be NULL. */
VTBUS_API int VTBusRunSend(VTBusRun* Run, VTBus* Bus, uint32_t Repeat, VTBusRunCallback Callback,
                           void* Context);
/* The results of the last VTBusRunSend: one per message and pass, in order, those not run
   included. */
VTBUS_API size_t VTBusRunResultCount(const VTBusRun* Run);
VTBUS_API int VTBusRunGetResult(const VTBusRun* Run, size_t Index, VTBusRunResult* Result);
/* A report as text: at most Size - 1 bytes and a terminating zero go to Text (which may be NULL
   when Size is 0); *Length receives the whole report's length. */
VTBUS_API int VTBusRunReport(const VTBusRun* Run, int Kind, char* Text, size_t Size,
                             size_t* Length);
/* A report written to a file, created or truncated; VTBUS_ERR_FILE when it cannot be. */
VTBUS_API int VTBusRunWriteReport(const VTBusRun* Run, int Kind, const char* Path);
/* Frees the run; NULL is ignored. */
VTBUS_API void VTBusRunFree(VTBusRun* Run);

#ifdef __cplusplus
}
#endif

#endif
