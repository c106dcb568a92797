#pragma once
// Keyed errors: every failure the calculation detects carries a message key from MESSAGES, the named
// parameters of that message and the finished source-language text (what()).
//   InputError: bad calculation input or bad project file; a std::invalid_argument (a value error).
//   DataError:  unusable program data (water table, property model); a std::runtime_error.
// Catch KeyedError& to get key() and params() of either kind.
#include "core/format.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavitar::core {

struct Message {
    std::string_view key;
    std::string_view text;
};

inline constexpr int MESSAGE_COUNT = 44;
extern const std::array<Message, MESSAGE_COUNT> MESSAGES;

// The source-language template of a key; std::out_of_range naming the key when there is none.
std::string_view message_template(std::string_view key);

class KeyedError {
public:
    virtual ~KeyedError() = default;
    const std::string &key() const noexcept { return key_; }
    const NamedArgs &params() const noexcept { return params_; }
    const std::string &message() const noexcept { return message_; }

protected:
    KeyedError(std::string key, NamedArgs params);

private:
    std::string key_;
    NamedArgs params_;
    std::string message_;
};

class InputError : public KeyedError, public std::invalid_argument {
public:
    explicit InputError(std::string key, NamedArgs params = {});
};

class DataError : public KeyedError, public std::runtime_error {
public:
    explicit DataError(std::string key, NamedArgs params = {});
};

} // namespace kavitar::core
