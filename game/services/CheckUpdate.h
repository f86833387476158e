#pragma once
// The store update check of Myket and Cafebazaar builds: at every start of its scene it asks
// the store which version it publishes and, when that is newer than this build, shows a popup
// whose update button opens the store's page and quits. A published name whose last part is
// 1000 makes the update mandatory (no later button); the later button keeps the popup away for
// the next two starts. Google Play builds ask nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game {

class CheckUpdate : public engine::Component {
 public:
  static constexpr const char* kKey = "CheckUpdate";
  static constexpr int kLaterStarts = 3;
  static constexpr float kTweenSeconds = 0.3f;
  static constexpr const char* kBazaarPath = "/v1/apps/releases/last-published";
  static constexpr const char* kBazaarHeader = "CAFEBAZAAR-PISHKHAN-API-SECRET";

  engine::Ref<engine::Object> updatePupUp;
  engine::Ref<engine::Object> updatePanel;
  engine::Ref<engine::Object> updateButton;
  engine::Ref<engine::Object> laterButton;
  // Says whether the update is mandatory (table keys update_mandatory, update_optional).
  engine::Ref<engine::ui::Text> messageText;

  // From configuration when the component is made, never from content.
  std::string myketUrl;
  std::string bazarUrl;
  std::string TOKEN_BAZZAR;
  std::string pakageName;
  bool isForceUpdate = false;
  // This build's version code (the build's own; tests may set another).
  int installedVersionCode;

  CheckUpdate();
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  engine::Routine CafebazaarVersionCode();
  engine::Routine MyketVersionCode();
  void CheckForUpdate(int versionCode);
  int GetVersionCode() const;
  void ShowUpdatePanel();
  void CloseUpdatePanel();
  void OnUpdateButton();

  // What the check has done in this scene start, for tests and the run report.
  enum class State { Idle, Skipped, Asking, Failed, UpToDate, Shown, Closed };
  State state() const { return state_; }
  bool popupShown() const;

 private:
  // Where a store's reply holds the version, and what its log lines call the store.
  struct ReplyShape {
    const char* store;
    const char* codePath;
    const char* namePath;
    const char* codeLogExtra;  // logged after the code when set
  };
  // Sends a store's query and evaluates its reply.
  engine::Routine Ask(engine::net::HttpRequest request, ReplyShape shape);
  // Reads the version code and name of the reply; logs as the store's routine does.
  void Evaluate(const engine::net::HttpOperation& op, const ReplyShape& shape);
  std::string bazaarApi_, contentService_;
  engine::net::HttpOptions http_;
  State state_ = State::Idle;
  engine::Tween panelTween_;
};

}  // namespace game
