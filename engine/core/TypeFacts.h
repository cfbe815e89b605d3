// Per-class facts that the core needs without knowing the type registry: the printable
// name of a class, its execution order and its operations callable by name (delayed calls).
// The registry (engine/reflect) fills them when types register; the core only reads them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/MemberKey.h"

namespace Engine {

class Component;

// An operation callable by name: a member function without arguments, run on a component of
// its class. Owned by whoever registered it, for the rest of the process.
struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
    MemberKey member;  // the member function it was registered from
};

// Registered name ("Game.FadeController") or, for unregistered classes, the C++ name.
std::string TypeNameOf(const std::type_info& type);
int ExecutionOrderOf(const std::type_info& type);  // 0 unless set

// The operation of this name of the class (or of its bases), nullptr when it has none.
const OperationInfo* FindOperationOf(const std::type_info& type, std::string_view name);
// The operation registered from this member function, nullptr when none was.
const OperationInfo* FindOperationOf(const std::type_info& type, const MemberKey& member);

void SetTypeName(const std::type_info& type, std::string name);
void SetExecutionOrder(const std::type_info& type, int order);
using OperationFinder = std::function<const OperationInfo*(std::string_view name)>;
using MemberOperationFinder = std::function<const OperationInfo*(const MemberKey& member)>;
void SetOperationFinder(const std::type_info& type, OperationFinder byName,
                        MemberOperationFinder byMember);

}  // namespace Engine
