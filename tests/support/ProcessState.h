// One reset of all process-wide state, engine and game, run by the test programs before and
// after every test (support/TestMain.cpp), so no test inherits another's state and no test
// resets a piece by hand.
#pragma once

namespace TestSupport {
void ResetProcessState();
}  // namespace TestSupport
