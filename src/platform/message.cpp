#include "platform/message.hpp"

#include <deque>
#include <unordered_map>

namespace hg {
namespace {
// Every name given an id, in the order of their ids; a deque keeps each text where it is.
struct MessageNames {
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, std::uint32_t> ids;
};

// Never freed: messages may still be sent while the program's statics are torn down.
MessageNames& messageNames() {
    static auto* names = new MessageNames;
    return *names;
}
}  // namespace

std::uint32_t MessageName::idOf(std::string_view text) {
    MessageNames& names = messageNames();
    auto found = names.ids.find(text);
    if (found != names.ids.end()) return found->second;
    auto id = static_cast<std::uint32_t>(names.texts.size());
    const std::string& kept = names.texts.emplace_back(text);
    names.ids.emplace(kept, id);
    return id;
}

MessageName::MessageName(std::string_view text) : id_(idOf(text)) {
    text_ = &messageNames().texts[id_];
}

MessageTable::MessageTable(std::initializer_list<Entry> entries) : entries_(entries) {
    nameEntries();
}

MessageTable::MessageTable(const MessageTable& base, std::initializer_list<Entry> entries)
    : entries_(entries) {
    for (const Entry& e : base.entries_) {
        if (!find(e.first)) entries_.push_back(e);
    }
    nameEntries();
}

void MessageTable::nameEntries() {
    ids_.clear();
    for (const Entry& e : entries_) ids_.push_back(MessageName::idOf(e.first));
}

const MessageHandler* MessageTable::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.first == name) return &e.second;
    }
    return nullptr;
}

}  // namespace hg
