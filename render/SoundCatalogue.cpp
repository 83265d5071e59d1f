#include "render/SoundCatalogue.h"

#include "render/EmbeddedAssets.h"

namespace quarnel {

// A file out of the items' order would play another sound than the trace names.
static_assert([] {
    for (int i = 0; i < WaveItemCount; ++i) {
        const std::string_view file = SoundCatalogue[i].file, name = WaveItemName(i);
        if (!file.starts_with(name) || file.substr(name.size()) != ".wav") return false;
    }
    return true;
}());

std::span<const uint8_t> WaveFile(int item) {
    if (item < 0 || item >= WaveItemCount) return {};
    return EmbeddedAsset(SoundCatalogue[item].file);
}

std::array<std::span<const uint8_t>, WaveItemCount> WaveFiles() {
    std::array<std::span<const uint8_t>, WaveItemCount> files;
    for (int i = 0; i < WaveItemCount; ++i)
        files[i] = WaveFile(i);
    return files;
}

}  // namespace quarnel
