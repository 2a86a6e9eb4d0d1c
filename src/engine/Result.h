#pragma once
// The result of an operation that can fail at run time for reasons outside the program (a
// damaged file, a full disk, a refused sign-in): the value, or the error that prevented it.
// Programmer errors are asserted instead; nothing throws across a frame.

#include <string>
#include <utility>
#include <variant>

namespace engine {

// What went wrong, in one line a player or a log reader can understand.
struct Error {
    std::string message;
};

// A value of T or an error of E. `Result<void>` carries only the error, if any.
template <class T, class E = Error>
class [[nodiscard]] Result {
  public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(data_); }
    const T& value() const { return std::get<0>(data_); }
    const E& error() const { return std::get<1>(data_); }

  private:
    std::variant<T, E> data_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    Result(E error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_; }

  private:
    E error_{};
    bool failed_ = false;
};

// Success of an operation that returns nothing.
using Status = Result<void>;

}  // namespace engine
