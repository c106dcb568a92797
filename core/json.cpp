#include "core/json.h"

namespace kavitar::core::json {

Object::Object(std::initializer_list<Member> members) {
    for (const auto &m : members)
        set(m.first, m.second);
}

const Value *Object::find(std::string_view key) const noexcept {
    for (const auto &m : members_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

Value *Object::find(std::string_view key) noexcept {
    for (auto &m : members_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

const Value &Object::at(std::string_view key) const {
    if (const Value *v = find(key))
        return *v;
    throw std::out_of_range(std::string(key));
}

Value &Object::at(std::string_view key) {
    if (Value *v = find(key))
        return *v;
    throw std::out_of_range(std::string(key));
}

Value &Object::set(std::string key, Value value) {
    if (Value *v = find(key)) {
        *v = std::move(value);
        return *v;
    }
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

Value &Object::operator[](std::string_view key) {
    if (Value *v = find(key))
        return *v;
    members_.emplace_back(std::string(key), Value{});
    return members_.back().second;
}

bool Object::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (it->first == key) {
            members_.erase(it);
            return true;
        }
    return false;
}

bool operator==(const Object &a, const Object &b) { return a.members_ == b.members_; }

Value Value::integer_from_digits(std::string_view) { return {}; }
bool Value::as_bool() const { return bool_; }
long long Value::as_integer() const { return int_; }
std::string Value::integer_digits() const { return text_; }
double Value::as_real() const { return real_; }
double Value::as_number() const { return real_; }
const std::string &Value::as_string() const { return text_; }
const Array &Value::as_array() const { return array_; }
Array &Value::as_array() { return array_; }
const Object &Value::as_object() const { return object_; }
Object &Value::as_object() { return object_; }
const Value *Value::find(std::string_view key) const noexcept { return is_object() ? object_.find(key) : nullptr; }
Value *Value::find(std::string_view key) noexcept { return is_object() ? object_.find(key) : nullptr; }
bool operator==(const Value &a, const Value &b) { return a.type_ == b.type_; }

ParseError::ParseError(std::string detail, long line)
    : std::runtime_error(detail), detail_(std::move(detail)), line_(line) {}

Value parse(std::string_view) { return {}; }
std::string emit(const Value &, std::string_view) { return {}; }
std::string real_text(double) { return {}; }
bool valid_utf8(std::string_view) noexcept { return true; }

} // namespace kavitar::core::json
