#include "engine/core/TypeFacts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine {
namespace {

struct Facts {
    std::string name;
    int order = 0;
    OperationFinder findOperation;
};

std::unordered_map<std::type_index, Facts>& Table() {
    static std::unordered_map<std::type_index, Facts> table;
    return table;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

}  // namespace

std::string TypeNameOf(const std::type_info& type) {
    auto it = Table().find(type);
    if (it != Table().end() && !it->second.name.empty()) return it->second.name;
    return Demangle(type.name());
}

int ExecutionOrderOf(const std::type_info& type) {
    auto it = Table().find(type);
    return it == Table().end() ? 0 : it->second.order;
}

const OperationInfo* FindOperationOf(const std::type_info& type, std::string_view name) {
    auto it = Table().find(type);
    return it == Table().end() || !it->second.findOperation ? nullptr
                                                            : it->second.findOperation(name);
}

void SetTypeName(const std::type_info& type, std::string name) {
    Table()[type].name = std::move(name);
}
void SetExecutionOrder(const std::type_info& type, int order) {
    Table()[type].order = order;
}
void SetOperationFinder(const std::type_info& type, OperationFinder finder) {
    Table()[type].findOperation = std::move(finder);
}

}  // namespace Engine
