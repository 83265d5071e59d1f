#pragma once

#include <cstddef>
#include <string_view>

#include "game/GameState.h"

namespace quarnel {

// "POINT:<Score>HIGH:<HighScore>BF:<BF>/BX:<BX>/BY:<BY>/BYC:<BYC>", written without
// allocating, as it is on every tick.
class StatusCaption {
  public:
    explicit StatusCaption(const GameState& gs);
    std::string_view Text() const { return {text_, size_}; }

  private:
    char text_[96];  // the fixed words and six numbers of at most 11 characters each
    size_t size_;
};

}  // namespace quarnel
