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
// in the start-up (a scene's activation asks for hundreds). A registered class is listed by its
// address as it registers, so that its first lookup (often mid-race, when an object is first
// switched on) allocates nothing; the name still decides where addresses differ (one class
// seen from two shared objects). Entries are never removed, so the facts' addresses stay valid.
std::unordered_map<const std::type_info*, const Facts*>& ByAddress() {
    static std::unordered_map<const std::type_info*, const Facts*> byAddress;
    return byAddress;
}

Facts& Enter(const std::type_info& type) {
    Facts& facts = Table()[type];
    ByAddress().emplace(&type, &facts);
    return facts;
}

const Facts* Find(const std::type_info& type) {
    if (auto it = ByAddress().find(&type); it != ByAddress().end()) return it->second;
    auto it = Table().find(type);
    if (it == Table().end()) return nullptr;
    ByAddress().emplace(&type, &it->second);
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
    Enter(type).name = std::move(name);
}
void SetExecutionOrder(const std::type_info& type, int order) {
    Enter(type).order = order;
}
void SetOperationFinder(const std::type_info& type, OperationFinder byName,
                        MemberOperationFinder byMember) {
    Facts& facts = Enter(type);
    facts.findOperation = std::move(byName);
    facts.findMemberOperation = std::move(byMember);
}

}  // namespace Engine
