#include "platform/message.hpp"

namespace hg {

bool MessageHandler::accepts(const MessageArg& arg) const {
    switch (kind_) {
        case Kind::None:
            return true;  // a handler without parameter ignores any argument
        case Kind::Int:
            return std::holds_alternative<int>(arg);
        case Kind::Text:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

MessageTable::MessageTable(const MessageTable& base, std::initializer_list<Entry> entries)
    : entries_(entries) {
    for (const Entry& e : base.entries_) {
        if (!find(e.first)) entries_.push_back(e);
    }
}

const MessageHandler* MessageTable::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.first == name) return &e.second;
    }
    return nullptr;
}

}  // namespace hg
