/*
 * Opens store and web pages and reports failure with a toast. OpenRatingPage picks a route by
 * store: straight to OpenPage for Google Play, or through IntentOrPage for the other two, which
 * ends in OpenPage if the app does not start. The toast is raised at the point of failure, so
 * callers need only the returned bool.
 */
#include "game/menu/StoreLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "game/localization/FarsiText.h"
#include "game/menu/ToastCanvas.h"

namespace game::menu {

namespace {

void TellPageFailed() {
  ToastCanvas::Notify(GameMultiLang::IsEnglish() ? std::string(kPageFailedEnglish)
                                                 : ShapeFarsi(kPageFailedFarsi));
}

std::string Package(const StorePages& pages) {
  // An empty configured name falls back to the running application's identifier, so the store
  // links still name a package.
  return pages.package.empty() ? engine::Application::identifier() : pages.package;
}

// The store app first; its web page when no app takes the intent.
bool IntentOrPage(const engine::Intent& intent, const std::string& webBase,
                  const std::string& package) {
  std::string error;
  if (engine::Platform::intents().StartActivity(intent, error)) return true;
  engine::Log::Info("Store app not reached (" + error + "); opening its web page");
  if (webBase.empty()) {
    engine::Log::Warning("No web page is configured for this store");
    // This path ends before OpenPage, which would otherwise show the toast, so it has to show its
    // own.
    TellPageFailed();
    return false;
  }
  // Nothing is put between the two parts, so the configured base must already end where the
  // package name belongs.
  return OpenPage(webBase + package);
}

}  // namespace

bool OpenPage(const std::string& url) {
  if (engine::Application::OpenURL(url)) return true;
  TellPageFailed();
  return false;
}

std::string MyketCommentUri(const std::string& package) { return "myket://comment?id=" + package; }

std::string BazaarDetailsUri(const std::string& package) {
  return "bazaar://details?id=" + package;
}

StorePages StorePages::From(const ServicesConfig& config) {
  // Filled by position: the order must follow the fields of StorePages, as all three are strings
  // and a swap would still compile.
  return {config.store.packageName, config.update.myketPage, config.update.bazarPage};
}

bool OpenRatingPage(GameMultiLang::AppStores store, const std::string& playStoreUrl,
                    const StorePages& pages) {
  std::string package = Package(pages);
  switch (store) {
    case GameMultiLang::AppStores::playstore:
      return OpenPage(playStoreUrl);
    case GameMultiLang::AppStores::myket:
      return IntentOrPage({engine::Intent::ACTION_VIEW, MyketCommentUri(package), ""},
                          pages.myketPage, package);
    case GameMultiLang::AppStores::bazar:
      return IntentOrPage({engine::Intent::ACTION_EDIT, BazaarDetailsUri(package), kBazaarPackage},
                          pages.bazarPage, package);
  }
  return false;
}

}  // namespace game::menu
