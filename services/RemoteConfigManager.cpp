// Remote configuration: dependency check and fetch off the main loop, values applied on it.
#include "services/RemoteConfigManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "BuildSettings.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/net/PushClient.h"
#include "services/Numbers.h"
#include "services/OpenAddress.h"
#include "shell/UiManager.h"

// Fetches a few served values, caches the online-game address in the settings store, and sets two
// buttons and the forced-update notice from the result. OnCreated must run first, since it sets
// platform_ and builds both clients. CheckRemoteConfigDependency then leads through
// OnDependencyResult and InitializedRemoteConfigSdk to FetchData, whose completion is posted to
// the main loop for FetchComplete and DisplayData. The static dependencyStatus gates this path: a
// check starts only while it is UnavailableOther, a fetch only once it is Available. The buttons
// read the cached address, so they also work from an earlier run's value.
RemoteConfigManager* RemoteConfigManager::instance = nullptr;
std::atomic<DependencyStatus> RemoteConfigManager::dependencyStatus{DependencyStatus::UnavailableOther};
std::string RemoteConfigManager::PREF_ONLINE_GAME_URL = "online_game_url_cache";

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, which the numeric cast in FromClient would let
  // through.
  return "UnavailableOther";
}

namespace {
DependencyStatus FromClient(tav::net::ServiceDependency d) {
  // The cast goes by number, so both enums must keep their states in the same order; a state
  // inserted in one alone would shift the meaning of those after it.
  return static_cast<DependencyStatus>(static_cast<int32_t>(d));
}

std::string UtcText(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // gmtime_r fills the local tm rather than shared static storage, so other threads cannot
  // overwrite it. A four-digit year gives 20 characters, well inside the buffer.
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// A number as the runtime writes a double: up to fifteen significant digits, so a date-like
// version such as 20240115.5 reads in the log as it was served.
std::string NumberText(double value) {
  char buf[40];
  // G drops trailing zeros and changes to an exponent for large values: 2.50 is written as 2.5,
  // and 1e15 as 1E+15.
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}
}  // namespace

RemoteConfigManager::RemoteConfigManager(const RemoteConfigManager& o)
    : ComponentOf<RemoteConfigManager>(o),
      APP_VERSION_VALUE_LOCAL(o.APP_VERSION_VALUE_LOCAL),
      APP_VERSION_VALUE_SERVER(o.APP_VERSION_VALUE_SERVER),
      APP_VERSION_NOTE_SERVER(o.APP_VERSION_NOTE_SERVER),
      APP_ISFORCE_UPDATE(o.APP_ISFORCE_UPDATE),
      ONLINE_GAME_URL(o.ONLINE_GAME_URL),
      fetchTimeoutSeconds(o.fetchTimeoutSeconds),
      maxResponseBytes(o.maxResponseBytes),
      minimumFetchIntervalSeconds(o.minimumFetchIntervalSeconds) {}

RemoteConfigManager::~RemoteConfigManager() {
  // The worker may be inside a completion that uses this object: stop it before anything goes.
  if (client_) client_->Stop();
  client_.reset();
  // The push client goes after the remote client, because SubscribeEvent uses it from the worker.
  push_.reset();
  // A completion already posted to the main loop can outlive this object. It holds only a weak
  // pointer to the flag and does nothing once the flag is false or gone.
  if (alive_) *alive_ = false;
  // A component created later may have taken the slot already; its pointer must stay.
  if (instance == this) instance = nullptr;
}

void RemoteConfigManager::OnCreated() {
  instance = this;
  // Each app starts from the service's first state, as a fresh run of the program does.
  dependencyStatus = DependencyStatus::UnavailableOther;
  platform_ = &GetPlatform();
  alive_ = std::make_shared<bool>(true);

  APP_VERSION_VALUE_LOCAL = ParseInstalledVersion(GetPlatform().app->Version(), GetPlatform().app->Locale());
  // These four fields hold the names of the served keys, not their values; DisplayData looks the
  // values up through them.
  if (GetPlatform().app->Kind() == tav::PlatformKind::IPhone) {
    APP_VERSION_VALUE_SERVER = "ios_version";
    APP_VERSION_NOTE_SERVER = "ios_note";
    APP_ISFORCE_UPDATE = "ios_app_force_update_status";
    ONLINE_GAME_URL = "ios_online_game_url";
  } else {
    // Every kind other than IPhone uses these keys. The address key has no platform prefix here,
    // so the names cannot be built from a common pattern.
    APP_VERSION_VALUE_SERVER = "android_version";
    APP_VERSION_NOTE_SERVER = "android_note";
    APP_ISFORCE_UPDATE = "android_app_force_update_status";
    ONLINE_GAME_URL = "online_game_url";
  }

  endpoint_ = GetPlatform().remoteConfigUrl;
  if (endpoint_.empty())
    if (const char* env = std::getenv("TAVOLANI_REMOTE_CONFIG_URL")) endpoint_ = env;
  if (endpoint_.empty()) endpoint_ = tav::build::kRemoteConfigUrl;

  tav::net::RemoteConfigOptions options;
  options.endpoint = endpoint_;
  options.limits.timeoutSeconds = fetchTimeoutSeconds;
  options.limits.maxBytes = maxResponseBytes;
  options.minimumFetchIntervalSeconds = minimumFetchIntervalSeconds;
  if (GetPlatform().httpTransport) {
    options.loop = &GetPlatform().loop;
    options.transport = GetPlatform().httpTransport;
  }
  client_ = std::make_unique<tav::net::RemoteConfigClient>(options);
  push_ = std::make_unique<tav::net::PushClient>(GetPlatform().Settings(), GetPlatform().loop, PREF_PUSH_TOKEN);
}

void RemoteConfigManager::OnFirstEnabled() {
  // Without a connection no check starts here, and the status stays UnavailableOther, so a later
  // call can still start one.
  if (UiManager::instance && UiManager::instance->IsNetConnected()) CheckRemoteConfigDependency();
  // Runs with or without a connection, so an address cached earlier sets up the button before any
  // fetch ends.
  OnlineButtonTrueFalse();
}

void RemoteConfigManager::OnDisabled() {
  if (!push_) return;
  // The exchange takes the id and clears it in one step, so a second disable finds 0 and removes
  // nothing. The ids are atomic because SubscribeEvent stores them from the worker.
  if (int id = tokenHandler_.exchange(0)) push_->RemoveTokenHandler(id);
  if (int id = messageHandler_.exchange(0)) push_->RemoveMessageHandler(id);
}

void RemoteConfigManager::CheckRemoteConfigDependency() {
  platform_->log.Info("CheckRemoteConfigDependency dependencyStatus => ",
                      DependencyStatusName(dependencyStatus.load()));
  // UnavailableOther doubles as "not checked yet". Once a check has stored any other status, later
  // calls end here; a check that itself ended in UnavailableOther may be repeated.
  if (dependencyStatus.load() != DependencyStatus::UnavailableOther || !client_) return;
  // A second request while one is under way would initialise, fetch and subscribe twice.
  if (checkRunning_.exchange(true)) {
    platform_->log.Info("Remote config dependency check already running");
    return;
  }
  // Anything but Available gets one repair and one more check, whose result stands whatever it is,
  // so this cannot loop. checkRunning_ stays set across both rounds until OnDependencyResult
  // clears it.
  client_->CheckDependencies([this](tav::net::ServiceDependency first) {
    if (first == tav::net::ServiceDependency::Available) {
      OnDependencyResult(FromClient(first));
      return;
    }
    client_->FixDependencies([this] {
      client_->CheckDependencies(
          [this](tav::net::ServiceDependency second) { OnDependencyResult(FromClient(second)); });
    });
  });
}

// On the remote client's worker thread: no interface node is touched here.
void RemoteConfigManager::OnDependencyResult(DependencyStatus status) {
  // The status is stored before the running flag is cleared. In the other order a caller could see
  // UnavailableOther with no check running and start a second one. FetchData, called further down,
  // also needs the new status.
  dependencyStatus = status;
  checkRunning_ = false;
  if (status == DependencyStatus::Available) {
    InitializedRemoteConfigSdk();
  } else if (status == DependencyStatus::UnavailableMissing) {
    // No address configured is how the game ships, not a fault: there is simply nothing to fetch.
    platform_->log.Info("Remote config has no address configured: nothing to fetch");
  } else {
    platform_->log.Error("Could not resolve all remote config dependencies: ", DependencyStatusName(status));
  }
}

void RemoteConfigManager::InitializedRemoteConfigSdk() {
  platform_->log.Info("RemoteConfig initialized");
  client_->SetDebugLogging(true);
  // The empty defaults suit how DisplayData reads them: an empty version stops it before anything
  // is applied, and an empty force flag is not "1".
  client_->SetDefaults({{ONLINE_GAME_URL, ""},
                        {APP_ISFORCE_UPDATE, ""},
                        {APP_VERSION_NOTE_SERVER, ""},
                        {APP_VERSION_VALUE_SERVER, ""}});
  platform_->log.Info("RemoteConfig configured and ready!");
  FetchData();
  SubscribeEvent();
}

void RemoteConfigManager::FetchData() {
  platform_->log.Info("Fetching data...");
  // This method is public and may be called before the check has finished; such a call is logged
  // and dropped, not queued.
  if (dependencyStatus.load() != DependencyStatus::Available || !client_) {
    platform_->log.Info("Fetch waits for the remote config initialization");
    return;
  }
  platform_->log.Info("DEPENDENCY STATUS AVAILABLE AND FETCH DATA");
  // The callbacks run later, so they carry a weak pointer that tells whether the object still
  // exists without keeping the flag alive. The loop is captured as its own pointer, so the worker
  // callback can post without reading a member through this.
  std::weak_ptr<bool> alive = alive_;
  tav::MainLoop* loop = &platform_->loop;
  client_->Fetch(0.0, [this, alive, loop](tav::net::TaskOutcome outcome) {
    // The alive check sits inside the posted task, not before the post, because the object may go
    // while the task waits in the queue.
    loop->Post([this, alive, outcome] {
      if (auto a = alive.lock(); a && *a) FetchComplete(outcome);
    });
  });
}

void RemoteConfigManager::FetchComplete(tav::net::TaskOutcome task) {
  auto& log = platform_->log;
  log.Info("FetchComplete called");
  // Two accounts of the fetch are used: the client's own record decides the activation and the
  // detailed log, while the task outcome decides whether values are displayed.
  const tav::net::FetchInfo info = client_->Info();
  switch (info.lastFetchStatus) {
    case tav::net::LastFetchStatus::Pending: log.Info("Latest fetch call still pending."); break;
    case tav::net::LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case tav::net::FetchFailureReason::Throttled:
          log.Info("Fetch throttled until ", UtcText(info.throttledEndTime));
          break;
        case tav::net::FetchFailureReason::Error:
          if (info.lastError.empty())
            log.Info("Fetch failed for unknown reason");
          else
            log.Info("Fetch failed: ", LogSafe(info.lastError));
          break;
        default: break;
      }
      break;
    // Activation has to come before the second switch, where DisplayData reads the values.
    case tav::net::LastFetchStatus::Success: client_->Activate(); break;
  }
  // Set for every outcome, failure included, and before the panel button is refreshed below.
  // Otherwise a failed fetch would leave the button showing for an address that no longer comes.
  fetchSettled_ = true;
  switch (task) {
    case tav::net::TaskOutcome::Cancelled: log.Info("Fetch canceled."); break;
    case tav::net::TaskOutcome::Faulted:
      log.Info("Fetch encountered an error: ", LogSafe(info.lastError));
      break;
    case tav::net::TaskOutcome::Completed:
      log.Info("Fetch completed successfully!");
      DisplayData();
      break;
  }
  // DisplayData refreshes this button only when it gets past the version check; this call covers
  // the cancelled, faulted and unusable-version cases.
  ShowOnlinePanelButton();
}

void RemoteConfigManager::DisplayData() {
  auto& log = platform_->log;
  log.Info("DisplayData");
  const std::string forceFlag = client_->GetString(APP_ISFORCE_UPDATE);
  const std::string versionText = client_->GetString(APP_VERSION_VALUE_SERVER);
  const auto remoteVersion = ParseInvariantNumber(versionText);
  if (!remoteVersion) {
    // Nothing of this fetch is applied; the log says why, since the fetch itself went well.
    if (versionText.empty())
      log.Info("Remote version ", APP_VERSION_VALUE_SERVER, " is missing: nothing of this configuration is applied");
    else
      log.Info("Remote version ", APP_VERSION_VALUE_SERVER, " => ", LogSafe(versionText),
               " is not a number: nothing of this configuration is applied");
    // The address cached earlier stays in the settings, so the online game remains as it was.
    return;
  }
  const std::string note = client_->GetString(APP_VERSION_NOTE_SERVER);
  const std::string url = client_->GetString(ONLINE_GAME_URL);
  auto& settings = platform_->Settings();
  // Stored even when empty, so it replaces the earlier address. It must be written before
  // OnlineButtonTrueFalse, which reads the setting and not this local value.
  settings.SetString(PREF_ONLINE_GAME_URL, url);
  log.Info("ONLINE GAME URL => ", LogSafe(settings.GetString(PREF_ONLINE_GAME_URL)));
  log.Info("FORCE UPDATE STATUS => ", LogSafe(forceFlag));
  log.Info("SERVER VERSION => ", NumberText(*remoteVersion));
  log.Info("UPDATE NOTE => ", LogSafe(note));
  OnlineButtonTrueFalse();
  // Needs a strictly newer version and a flag of exactly "1". With 1.2 installed, a served 1.3
  // with "1" shows the notice; a served 1.2, or a flag of "true", does not.
  if (*remoteVersion > APP_VERSION_VALUE_LOCAL && forceFlag == "1" && UiManager::instance)
    UiManager::instance->ForceGameUpDateNote("Force Update", note);
}

void RemoteConfigManager::OnlineButtonTrueFalse() {
  const std::string cached = platform_->Settings().GetString(PREF_ONLINE_GAME_URL);
  auto* button = onlineGame_Button ? onlineGame_Button->GetComponent<tav::Button>() : nullptr;
  // Called ahead of the early return so the panel button is refreshed whether or not the address
  // is usable.
  ShowOnlinePanelButton();
  // An address the button could not open (another scheme, control characters) counts as none.
  if (!WouldOpen(cached, AddressUse::Web)) {
    if (onlineGame_Button) onlineGame_Button->SetActive(false);
    if (button) button->RemoveAllListeners();
    return;
  }
  if (UiManager::instance) UiManager::instance->SetOnlinePanelTextBox(true);
  if (onlineGame_Button) onlineGame_Button->SetActive(true);
  if (button) {
    // This method runs at first enabling and again after a fetch; without the clearing, listeners
    // would pile up and one press would open the address twice.
    button->RemoveAllListeners();
    // The address is read at the press, not captured, so the button follows the latest cached
    // value.
    button->AddListener([this] { OnlineGameButton(platform_->Settings().GetString(PREF_ONLINE_GAME_URL)); });
  }
}

void RemoteConfigManager::ShowOnlinePanelButton() {
  if (!onlinePanelButton) return;
  const bool known = WouldOpen(platform_->Settings().GetString(PREF_ONLINE_GAME_URL), AddressUse::Web);
  // With nothing usable cached and a fetchable endpoint, the button shows until the fetch settles,
  // then hides unless an address was stored.
  const bool mayArrive = !fetchSettled_ && tav::net::IsFetchableAddress(endpoint_);
  onlinePanelButton->SetActive(known || mayArrive);
}

void RemoteConfigManager::OnlineGameButton(const std::string& _url) {
  OpenExternalAddress(*platform_, _url, AddressUse::Web);
}

// On the worker, after initialisation; the push client calls back on the main loop.
void RemoteConfigManager::SubscribeEvent() {
  if (!push_) return;
  tokenHandler_ = push_->AddTokenHandler([this](const std::string& token) { OnTokenReceived(push_.get(), token); });
  messageHandler_ = push_->AddMessageHandler(
      [this](const std::string& message) { OnMessageReceived(push_.get(), message); });
}

void RemoteConfigManager::OnTokenReceived(const void*, const std::string&) {
  // Only the arrival is logged; the token itself is kept out of the log.
  platform_->log.Info("Received Registration Token");
}

void RemoteConfigManager::OnMessageReceived(const void*, const std::string&) {}
