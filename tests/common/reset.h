// The one reset of process-wide state for the tests: every test starts from
// it (a listener calls it before each test), and the shared fixtures call it
// when they set up, so that the binary passes run directly, in any order.
#pragma once

namespace kelvorn::testing_common {

// The platform's units, clock and exit handler; the free-format reader; the
// scanner's record of reported lines and steps back; the user-table index;
// the user profile file read; the driver's units and titles.  The listener also returns to the working
// folder the binary started in (a fixture may have chosen a folder first).
void resetProcessState();

}  // namespace kelvorn::testing_common
