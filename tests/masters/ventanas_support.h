#pragma once
#include <QCoreApplication>
#include <QEvent>

#include "common/window_driver.h"

namespace ventanas_test {

using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

// Deletes the windows closed so far.
inline void borraCerradas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ventanas_test
