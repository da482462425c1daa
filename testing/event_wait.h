#pragma once

#include <functional>

namespace kovir::testing {

// Window and simulator tests wait for the state they check, never for a fixed time: a fixed
// wait followed by one look fails whenever the machine is busy.

// Lets the event loop run until `condition` holds or `deadlineMs` have passed; returns whether
// the condition holds. The deadline is generous: it only bounds a test that is failing anyway.
bool ProcessEventsUntil(const std::function<bool()>& condition, int deadlineMs = 15000);

// Lets the event loop run for `ms`, for tests that check that something does not happen.
void ProcessEventsFor(int ms);

}  // namespace kovir::testing
