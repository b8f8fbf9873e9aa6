/* The header as a C99 program sees it, and the calls that need no adapter. */
#include <stdio.h>
#include <string.h>

#include "vtbus/vtbus.h"

/* This counts the checks that failed. main returns 1 when any did. */
static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("failed: %s\n", what);
    ++failures;
  }
}

/* A list's run as far as it goes without an adapter: loaded, its saved form, its refusals. */
static void check_list_run(void) {
  /* A version 1 list with a single write row. */
  static const char list[] =
      "Orrin I2C Message List File V1\r\n$A0,W,$0064,01,\r\nEnd of Sequence\r\n";
  /* The form the run's saved list must take: the same row in version 2 form plus the two settings
     lines. */
  static const char saved[] =
      "Orrin I2C Message List File V2\r\n$A0,W,Y,$0064,01,\r\nAutoRepeat = OFF\r\n"
      "SendOnInt = OFF\r\nEnd of Sequence\r\n";
  const char* path = "vtbus_api_c_header_test.iml";
  /* run starts as a non-null pointer to unrelated storage, so the refused load below proves that
     it sets run to NULL. */
  VTBusRun* run = (VTBusRun*)&failures;
  char text[256];
  size_t length = 0;
  FILE* file = fopen(path, "wb");

  /* A missing file must give VTBUS_ERR_FILE and leave run as NULL. */
  check(VTBusRunLoad("no such list.iml", &run) == VTBUS_ERR_FILE && run == NULL,
        "a missing list is refused");
  check(strstr(VTBusLastError(), "Cannot Open Message List File") != NULL, "the refusal says so");
  check(file != NULL && fwrite(list, 1, strlen(list), file) == strlen(list) && fclose(file) == 0,
        "the list is written");
  check(VTBusRunLoad(path, &run) == VTBUS_OK && run != NULL, "a version 1 list loads");
  check(VTBusRunMessageCount(run) == 1 && VTBusRunResultCount(run) == 0, "one message, no result");
  check(VTBusRunReport(run, VTBUS_REPORT_LIST, text, sizeof text, &length) == VTBUS_OK &&
            length == strlen(saved) && strcmp(text, saved) == 0,
        "it saves as version 2");
  /* Size 5 leaves room for "Orri" and the terminator, while length still reports the whole saved
     text. */
  check(VTBusRunReport(run, VTBUS_REPORT_LIST, text, 5, &length) == VTBUS_OK &&
            length == strlen(saved) && strcmp(text, "Orri") == 0,
        "a short buffer takes what fits");
  check(VTBusRunReport(run, 99, text, sizeof text, &length) == VTBUS_ERR_OPTION,
        "an unknown report is refused");
  /* A null bus is refused before the run or the repeat count is looked at. */
  check(VTBusRunSend(run, NULL, 1, NULL, NULL) == VTBUS_ERR_NULL_POINTER, "no bus");
  VTBusRunFree(run);
  /* Freeing NULL must do nothing. */
  VTBusRunFree(NULL);
  remove(path);
}

int main(void) {
  VTBusOptions options;
  VTBusModelInfo info;
  /* bus uses the same non-null start, so the refused open can be seen to clear it. */
  VTBus* bus = (VTBus*)&options;
  size_t models = 0;

  VTBusDefaultOptions(&options);
  check(options.Size == sizeof options, "Size is the record's size");
  check(options.BusTimeOut == -1 && options.OwnAddress == 0x7F && options.BitRate == 0, "defaults");

  check(VTBusOpen("ex", 3, &options, &bus) == VTBUS_ERR_MODEL, "an unknown model is refused");
  check(bus == NULL, "a refused open leaves no bus");
  check(strstr(VTBusLastError(), "\"ex\"") != NULL, "the refusal names the model");
  check(VTBusOpen("qx", 0, NULL, &bus) == VTBUS_ERR_PORT_NO, "port 0 is refused");
  /* Closing a null bus succeeds and leaves the last error empty. */
  check(VTBusClose(NULL) == VTBUS_OK && VTBusLastError()[0] == '\0', "closing nothing");

  /* Models are walked from index 0 until VTBusGetModel refuses, and the indexes accepted are
     counted. */
  while (VTBusGetModel(models, &info) == VTBUS_OK) {
    ++models;
  }
  check(models == 8, "eight models");
  check(VTBusGetModel(0, &info) == VTBUS_OK && strcmp(info.Name, "vantor") == 0 && info.Frame,
        "the first model is the frame-based Vantor");

  check(VTBusCodeClass(VTBUS_OK) == VTBUS_CLASS_OK, "0 is a success");
  check(VTBusCodeClass(VTBUS_ERR_NOT_ACKNOWLEDGED) == VTBUS_CLASS_BUS, "277 is a bus fault");
  check(VTBusCodeClass(VTBUS_ERR_NOT_RESPONDING) == VTBUS_CLASS_LINK, "274 is a link fault");
  check(VTBusCodeClass(VTBUS_ERR_UNSUPPORTED) == VTBUS_CLASS_REQUEST, "901 is refused");
  /* A code the table does not know falls in the link class. */
  check(VTBusCodeClass(12345) == VTBUS_CLASS_LINK, "an unknown code is a link fault");
  check(strcmp(VTBusCodeText(VTBUS_ERR_NOT_ACKNOWLEDGED), "addressed slave not acknowledging") == 0,
        "the text of 277");
  check(strcmp(VTBusCodeText(12345), "unknown code") == 0, "the text of an unknown code");
  check(VTBusCodeClass(VTBUS_ERR_MISMATCH) == VTBUS_CLASS_CHECK, "910 is a failed check");
  check_list_run();
  return failures == 0 ? 0 : 1;
}
