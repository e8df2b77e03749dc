// The built page (index.html and the files beside it), stored Brotli-compressed inside the program.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hoopsweep {

struct EmbeddedAsset {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

struct Asset {
    std::string bytes;
    std::string_view mimeType;
};

// Decompresses the asset served at `path` ("/index.html", "index.html"); empty when unknown.
std::optional<Asset> loadAsset(std::string_view path);

// Every asset by name.
using AssetMap = std::map<std::string, Asset, std::less<>>;

// Decompresses every embedded asset; ends the program when one is damaged.
AssetMap loadEmbeddedAssets();

}  // namespace hoopsweep
