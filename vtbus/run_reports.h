#pragma once
// The reports of a list's run, the same for the tool, the C interface and the Python package:
// a readable summary, JUnit XML as continuous-integration servers read it, TAP, and CSV. Each
// is made whole from the run's results, so the same results give the same bytes.

#include <string>

#include "vtbus/list_run.h"

namespace vtbus {

// Every failed message with its number, the message as the Message Center shows it, the code
// and text of its outcome, and for a read the bytes expected and read with the differing ones
// marked; the reads not checked; then one line of totals.
std::string summaryReport(const ListRun& run);
// One <testsuite> per pass, one <testcase> per message: a failed check is a <failure>, a lost
// link an <error>, a message not run <skipped>.
std::string junitReport(const ListRun& run);
// TAP version 13: one test point per message and pass, a failure's code and bytes in YAML.
std::string tapReport(const ListRun& run);
// RFC 4180: a header line, then one line per message and pass: time, pass, row, address,
// direction, bytes sent, bytes read, bytes expected, the outcome's code, text and detail.
std::string csvReport(const ListRun& run);

}  // namespace vtbus
