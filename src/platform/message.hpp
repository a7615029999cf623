#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hg {

class Behaviour;

// Whether a message that reaches no handler is an engine error (Required) or dropped (Optional).
enum class Receiver { Required, Optional };

// A message carries nothing, a whole number or a text.
using MessageArg = std::variant<std::monostate, int, std::string>;

// One handler: a member function of a behaviour class taking nothing, an int or a text.
class MessageHandler {
public:
    enum class Kind { None, Int, Text };

    template <class C>
    MessageHandler(void (C::*f)())  // NOLINT: tables list member functions directly
        : kind_(Kind::None),
          call_([f](Behaviour& b, const MessageArg&) { (static_cast<C&>(b).*f)(); }) {}
    template <class C>
    MessageHandler(void (C::*f)(int))  // NOLINT
        : kind_(Kind::Int), call_([f](Behaviour& b, const MessageArg& a) {
              (static_cast<C&>(b).*f)(std::get<int>(a));
          }) {}
    template <class C>
    MessageHandler(void (C::*f)(const std::string&))  // NOLINT
        : kind_(Kind::Text), call_([f](Behaviour& b, const MessageArg& a) {
              (static_cast<C&>(b).*f)(std::get<std::string>(a));
          }) {}

    Kind kind() const { return kind_; }
    // Inline: every message to every handler asks.
    bool accepts(const MessageArg& arg) const {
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
    void invoke(Behaviour& target, const MessageArg& arg) const { call_(target, arg); }

private:
    Kind kind_;
    std::function<void(Behaviour&, const MessageArg&)> call_;
};

// A message name looked up once, so that finding its handlers compares numbers instead of
// texts: for messages sent very often (a hit to every unit an area attack meets).
class MessageName {
public:
    explicit MessageName(std::string_view text);
    const std::string& text() const { return *text_; }
    std::uint32_t id() const { return id_; }
    // The same number for the same text, for as long as the program runs.
    static std::uint32_t idOf(std::string_view text);

private:
    const std::string* text_;
    std::uint32_t id_;
};

// The messages one behaviour class answers: declared once per class, never per instance.
class MessageTable {
public:
    using Entry = std::pair<std::string, MessageHandler>;
    MessageTable() = default;
    MessageTable(std::initializer_list<Entry> entries);
    // A derived class's table: the base's handlers, then its own (its own win on a name clash).
    MessageTable(const MessageTable& base, std::initializer_list<Entry> entries);

    const MessageHandler* find(const std::string& name) const;
    // The same as find(name.text()).
    const MessageHandler* find(const MessageName& name) const {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (ids_[i] == name.id()) return &entries_[i].second;
        }
        return nullptr;
    }

private:
    void nameEntries();
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> ids_;  // MessageName::idOf of each entry's name
};

}  // namespace hg
