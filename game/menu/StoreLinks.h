#pragma once
// The menu's ways out to the stores and the browser: a web page (a toast tells the player when
// it cannot be opened) and the rating page of the build's store, tried in the store's own app
// first and on the store's web page when no app takes it.
#include <string>

#include "game/localization/GameMultiLang.h"
#include "game/services/ServicesConfig.h"

namespace game::menu {

// Shown when a page cannot be opened (English; the Farsi one is shaped when shown).
inline constexpr const char* kPageFailedEnglish = "The page could not be opened";
inline constexpr const char* kPageFailedFarsi = "صفحه باز نشد";

// Opens url in the browser; false, with a toast, when nothing opened it.
bool OpenPage(const std::string& url);

// Where the two Iranian stores keep this build's page: the package name and the page bases
// (the services config's store.packageName and update.myketPage and bazarPage).
struct StorePages {
  std::string package;  // empty: the application's own identifier
  std::string myketPage;
  std::string bazarPage;
  static StorePages From(const ServicesConfig& config);
};

// The rating page of the store: Google Play opens playStoreUrl; Myket and Cafebazaar send their
// app's intent and fall back to the store's web page for this package. False when nothing
// opened (a toast has said so).
bool OpenRatingPage(GameMultiLang::AppStores store, const std::string& playStoreUrl,
                    const StorePages& pages);

// The intents of the two Iranian stores for a package.
std::string MyketCommentUri(const std::string& package);
std::string BazaarDetailsUri(const std::string& package);
inline constexpr const char* kBazaarPackage = "com.farsitel.bazaar";

}  // namespace game::menu
