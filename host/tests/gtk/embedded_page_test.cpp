// The page built into the program is whole: every file its document, styles and scripts ask the
// page host for is embedded, and each is served with a type the web view acts on.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "embedded_assets.h"

namespace {

using hoopsweep::AssetMap;

// `ref` as written in the file at `from` ("./x.js" in "assets/index.js" is "assets/x.js").
std::string resolve(const std::string& from, std::string ref) {
    if (ref.starts_with("./")) ref.erase(0, 2);
    const auto slash = from.rfind('/');
    return slash == std::string::npos ? ref : from.substr(0, slash + 1) + ref;
}

// The local files a document, a style sheet or a script of the build refers to.
std::vector<std::string> referencesIn(const std::string& name, const std::string& text) {
    std::vector<std::regex> forms;
    if (name.ends_with(".html")) forms.emplace_back(R"re((?:src|href)="(\./[^"]+)")re");
    if (name.ends_with(".css")) forms.emplace_back(R"re(url\((\./[^)"']+)\))re");
    if (name.ends_with(".js")) {
        forms.emplace_back(R"re(import\([`"'](\./[^`"']+)[`"']\))re");
        forms.emplace_back(R"re(new URL\([`"']([^`"']+)[`"'],\s*import\.meta\.url\))re");
        forms.emplace_back(R"re([\[,]"(\./[^"]+\.(?:js|css))")re");  // a chunk's list of what it needs
    }
    std::vector<std::string> refs;
    for (const auto& form : forms)
        for (std::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it)
            refs.push_back(resolve(name, (*it)[1]));
    return refs;
}

TEST(EmbeddedPage, EveryFileThePageAsksForIsEmbeddedWithItsType) {
    const AssetMap assets = hoopsweep::loadEmbeddedAssets();
    ASSERT_TRUE(assets.contains("index.html"));
    int references = 0;
    for (const auto& [name, asset] : assets) {
        EXPECT_NE(asset.mimeType, "application/octet-stream") << name;
        for (const std::string& ref : referencesIn(name, asset.bytes)) {
            ++references;
            EXPECT_TRUE(assets.contains(ref)) << name << " asks for " << ref;
        }
    }
    // The document's script and styles, the faces, the lazily loaded parts.
    EXPECT_GE(references, 5);
}

TEST(EmbeddedPage, TypesByExtension) {
    const AssetMap assets = hoopsweep::loadEmbeddedAssets();
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html"},
        {"favicon.svg", "image/svg+xml"},
        {"assets/index.js", "text/javascript"},
        {"assets/index.css", "text/css"},
    };
    for (const auto& [name, type] : cases) {
        ASSERT_TRUE(assets.contains(name)) << name;
        EXPECT_EQ(assets.find(name)->second.mimeType, type) << name;
    }
    for (const auto& [name, asset] : assets) {
        if (name.ends_with(".woff2")) EXPECT_EQ(asset.mimeType, "font/woff2") << name;
        if (name.ends_with(".png")) EXPECT_EQ(asset.mimeType, "image/png") << name;
    }
}

}  // namespace
