#include "diagnostics/decoders/korean/unit_chevrolet.h"

#include <gtest/gtest.h>

namespace kovir {
namespace {
}  // namespace
}  // namespace kovir
