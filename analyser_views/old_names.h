#pragma once

// The charts' folder and namespace are `chart_views`; the diagnostic program's sources still
// name them by their former name `analyser_views`. These forwarding headers and the alias below
// keep those sources building until they name `chart_views` themselves; then this folder goes.

namespace kovir {
namespace chart_views {}
namespace analyser_views = chart_views;
}  // namespace kovir
