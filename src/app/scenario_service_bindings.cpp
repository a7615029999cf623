#include "app/scenario_bindings.hpp"

namespace hg {

void addServiceBindings(ScenarioBindings& /*bindings*/) {}

}  // namespace hg
