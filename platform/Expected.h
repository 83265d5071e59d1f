#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace quarnel {

// The project's one way for a call to fail: it returns Expected<T, E>, either the value or an
// error that says what went wrong. It has the shape of C++23's std::expected, so that moving to
// the standard one later is a change of names only.
template <typename E>
class Unexpected {
  public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    E& error() & { return error_; }
    E&& error() && { return std::move(error_); }

  private:
    E error_;
};

template <typename T, typename E>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure).error()) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const {
        assert(has_value());
        return std::get<0>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    template <typename U>
    T value_or(U&& otherwise) const {
        return has_value() ? value() : static_cast<T>(std::forward<U>(otherwise));
    }

    const E& error() const {
        assert(!has_value());
        return std::get<1>(state_);
    }

  private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] Expected<void, E> {
  public:
    Expected() = default;
    Expected(Unexpected<E> failure) : error_(std::move(failure).error()) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }

    const E& error() const {
        assert(!has_value());
        return *error_;
    }

  private:
    std::optional<E> error_;
};

}  // namespace quarnel
