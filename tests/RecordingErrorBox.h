#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/ErrorBox.h"

namespace quarnel::test {

// Keeps every error shown, as "title: text".
class RecordingErrorBox final : public ErrorBox {
  public:
    void ShowError(std::string_view title, std::string_view text) override {
        shown.emplace_back(std::string(title) + ": " + std::string(text));
    }
    std::vector<std::string> shown;
};

}  // namespace quarnel::test
