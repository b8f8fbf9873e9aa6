/* The header as a C99 program sees it, and the calls that need no adapter. */
#include <stdio.h>
#include <string.h>

#include "vtbus/vtbus.h"

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("failed: %s\n", what);
    ++failures;
  }
}

int main(void) {
  VTBusOptions options;
  VTBusModelInfo info;
  VTBus* bus = (VTBus*)&options;
  size_t models = 0;

  VTBusDefaultOptions(&options);
  check(options.Size == sizeof options, "Size is the record's size");
  check(options.BusTimeOut == -1 && options.OwnAddress == 0x7F && options.BitRate == 0, "defaults");

  check(VTBusOpen("ex", 3, &options, &bus) == VTBUS_ERR_MODEL, "an unknown model is refused");
  check(bus == NULL, "a refused open leaves no bus");
  check(strstr(VTBusLastError(), "\"ex\"") != NULL, "the refusal names the model");
  check(VTBusOpen("qx", 0, NULL, &bus) == VTBUS_ERR_PORT_NO, "port 0 is refused");
  check(VTBusClose(NULL) == VTBUS_OK && VTBusLastError()[0] == '\0', "closing nothing");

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
  check(VTBusCodeClass(12345) == VTBUS_CLASS_LINK, "an unknown code is a link fault");
  check(strcmp(VTBusCodeText(VTBUS_ERR_NOT_ACKNOWLEDGED), "addressed slave not acknowledging") == 0,
        "the text of 277");
  check(strcmp(VTBusCodeText(12345), "unknown code") == 0, "the text of an unknown code");
  return failures == 0 ? 0 : 1;
}
