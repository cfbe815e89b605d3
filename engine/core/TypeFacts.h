// Per-class facts that the core needs without knowing the type registry: the printable
// name of a class and its execution order. The registry fills them when types register.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// Registered name ("Game.FadeController") or, for unregistered classes, the C++ name.
std::string TypeNameOf(const std::type_info& type);
int ExecutionOrderOf(const std::type_info& type);  // 0 unless set

void SetTypeName(const std::type_info& type, std::string name);
void SetExecutionOrder(const std::type_info& type, int order);

}  // namespace Engine
