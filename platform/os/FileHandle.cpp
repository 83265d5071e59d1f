#include <utility>

#include "platform/os/File.h"

// What owning a file means is the same on every system; opening and closing one is not.
namespace quarnel {

FileHandle::FileHandle(FileHandle&& other) noexcept
    : native_(std::exchange(other.native_, None)), owned_(std::exchange(other.owned_, false)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        (void)Close();
        native_ = std::exchange(other.native_, None);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

FileHandle::~FileHandle() {
    (void)Close();
}

}  // namespace quarnel
