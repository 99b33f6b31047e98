// SPDX-License-Identifier: MIT
#pragma once

namespace greltix {

/// The five built-in modification sets, named as the usage text names them.
enum class ModificationSetId { Totale, Parziale, Sotto, Lunghi, Gym };

}  // namespace greltix
