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
    MemberOperationFinder findMemberOperation;
};

std::unordered_map<std::type_index, Facts>& Table() {
    static std::unordered_map<std::type_index, Facts> table;
    return table;
}

// Looked up by the type_info's address first: hashing the class's name at every lookup showed
// in the start-up (a scene's activation asks for hundreds). The name still decides where
// addresses differ (one class seen from two shared objects); entries are never removed, so
// the addresses of the facts stay valid.
const Facts* Find(const std::type_info& type) {
    static std::unordered_map<const std::type_info*, const Facts*> byAddress;
    if (auto it = byAddress.find(&type); it != byAddress.end()) return it->second;
    auto it = Table().find(type);
    if (it == Table().end()) return nullptr;
    byAddress.emplace(&type, &it->second);
    return &it->second;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

}  // namespace

std::string TypeNameOf(const std::type_info& type) {
    const Facts* facts = Find(type);
    if (facts && !facts->name.empty()) return facts->name;
    return Demangle(type.name());
}

int ExecutionOrderOf(const std::type_info& type) {
    const Facts* facts = Find(type);
    return facts ? facts->order : 0;
}

const OperationInfo* FindOperationOf(const std::type_info& type, std::string_view name) {
    const Facts* facts = Find(type);
    return !facts || !facts->findOperation ? nullptr : facts->findOperation(name);
}

const OperationInfo* FindOperationOf(const std::type_info& type, const MemberKey& member) {
    const Facts* facts = Find(type);
    return !facts || !facts->findMemberOperation ? nullptr : facts->findMemberOperation(member);
}

void SetTypeName(const std::type_info& type, std::string name) {
    Table()[type].name = std::move(name);
}
void SetExecutionOrder(const std::type_info& type, int order) {
    Table()[type].order = order;
}
void SetOperationFinder(const std::type_info& type, OperationFinder byName,
                        MemberOperationFinder byMember) {
    Facts& facts = Table()[type];
    facts.findOperation = std::move(byName);
    facts.findMemberOperation = std::move(byMember);
}

}  // namespace Engine
