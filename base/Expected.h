#pragma once

#include <type_traits>
#include <utility>

#include <tl/expected.hpp>

namespace quarnel {

// The one way for a call outside the rules to fail: it returns Expected<T, E>, the value or an
// error that says what went wrong in terms the caller can report. tl::expected has the shape of
// C++23's std::expected, so moving to the standard one later is a change of names only.
template <typename T, typename E>
using Expected = tl::expected<T, E>;

// `return Unexpected(error);` from a call that returns Expected.
template <typename E>
tl::unexpected<std::decay_t<E>> Unexpected(E&& error) {
    return tl::unexpected<std::decay_t<E>>(std::forward<E>(error));
}

}  // namespace quarnel
