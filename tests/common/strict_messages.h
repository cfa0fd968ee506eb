#pragma once

// Messages in tests are scripted: installStrictMessages() (once, in the test main) makes any
// message shown while no platform::MessageScript is alive a failure of the running test, and
// turns a script's surprises (a message it has no answer for, answers left unused at its end)
// into failures too. A surprise gets the cautious answer (OK, No, Cancel) so the test goes on.
namespace testing_support {

void installStrictMessages();

} // namespace testing_support
