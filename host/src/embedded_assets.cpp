/*
 * Serves the page's files out of the program itself. loadAsset normalises the requested path,
 * searches the embedded table for that exact name, decompresses the bytes on each call and picks
 * the MIME type from the name's ending. loadEmbeddedAssets sends every table entry through it to
 * build a map. Builds with HOOPSWEEP_ASSETS_RAW copy the stored bytes instead of decoding them.
 */
#include "embedded_assets.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "lib/app.h"
#include "owners.h"

#ifndef HOOPSWEEP_ASSETS_RAW
#include <brotli/decode.h>
#endif

namespace hoopsweep {
namespace {

// The result points at string literals, so an Asset may keep it for good. Matching is
// case-sensitive: "a.PNG" gets the fallback type.
std::string_view mimeTypeFor(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},
        {".svg", "image/svg+xml"}, {".png", "image/png"},      {".woff2", "font/woff2"},
    };
    for (const auto& [extension, type] : kTypes)
        if (name.ends_with(extension)) return type;
    return "application/octet-stream";
}

#ifdef HOOPSWEEP_ASSETS_RAW
// Stored as they are (builds without a Brotli decoder).
std::optional<std::string> decompress(const unsigned char* data, std::size_t size) {
    // Cannot report damage; the optional only matches the decoding variant's signature.
    return std::string(reinterpret_cast<const char*>(data), size);
}
#else
std::optional<std::string> decompress(const unsigned char* data, std::size_t size) {
    const std::unique_ptr<BrotliDecoderState, ReleaseWith<BrotliDecoderDestroyInstance> > decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;
    BrotliDecoderState* state = decoder.get();
    std::string out;
    std::size_t availableIn = size;
    const std::uint8_t* nextIn = data;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        // With no output room offered, the decoder keeps its output in its own buffer, so the
        // unpacked size need not be known beforehand.
        std::size_t availableOut = 0;
        result = BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, nullptr, nullptr);
        // Zero on entry asks for as much output as is ready; the call overwrites it with the size
        // delivered.
        std::size_t chunk = 0;
        const std::uint8_t* produced = BrotliDecoderTakeOutput(state, &chunk);
        out.append(reinterpret_cast<const char*>(produced), chunk);
        // Each piece is copied at once, because its pointer holds only until the next decoder
        // call.
        while (BrotliDecoderHasMoreOutput(state)) {
            produced = BrotliDecoderTakeOutput(state, &chunk);
            out.append(reinterpret_cast<const char*>(produced), chunk);
        }
    }
    // All the input was given at the start, so a decoder still asking for more means truncated
    // data and counts as failure.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return out;
}
#endif

}  // namespace

std::optional<Asset> loadAsset(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/", "//" and "" all end up here as the start page.
    if (path.empty()) path = "index.html";
    for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i) {
        const EmbeddedAsset& asset = kEmbeddedAssets[i];
        if (path != asset.name) continue;
        auto bytes = decompress(asset.data, asset.size);
        if (!bytes) return std::nullopt;
        return Asset{std::move(*bytes), mimeTypeFor(path)};
    }
    return std::nullopt;
}

AssetMap loadEmbeddedAssets() {
    AssetMap assets;
    buildContextOnLargeStack([&assets] {
        for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i) {
            const std::string name = kEmbeddedAssets[i].name;
            auto asset = loadAsset(name);
            // Throwing ends the loop, so a damaged entry is not quietly left out of the map.
            if (!asset) throw std::runtime_error("embedded asset " + name + " is damaged");
            assets.emplace(name, std::move(*asset));
        }
    });
    return assets;
}

}  // namespace hoopsweep
