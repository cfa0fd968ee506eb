/*
 * Turns messages that no script expects into failures of the running test, through a fallback
 * message backend and a handler for script surprises.
 */
#include "common/strict_messages.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace testing_support {

namespace {

// The backend in place while no MessageScript is: every message is unscripted.
class StrictMessagesBackend : public platform::MessageBackend {
public:
    platform::MsgAnswer show(const platform::ShownMessage& message) override
    {
        // ADD_FAILURE is non-fatal, so control still reaches the return; FAIL would not compile in
        // a function that returns a value.
        ADD_FAILURE() << "Unscripted " << platform::describeMessage(message).toStdString()
                      << ": script it with platform::MessageScript";
        return platform::cautiousAnswer(message);
    }
};

} // namespace

void installStrictMessages()
{
    // Static because its address is handed over below and must stay valid after this function
    // returns.
    static StrictMessagesBackend backend;
    platform::setMessageBackend(&backend);
    platform::MessageScript::setSurpriseHandler(
        [](const QString& description) { ADD_FAILURE() << description.toStdString(); });
}

} // namespace testing_support
