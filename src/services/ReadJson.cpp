/*
 * Keeps a local cache of promoted apps and shows adverts from it, so that they still appear
 * without a connection. A fetch goes from Start through APIcalling and Processjson to three
 * StorePass routines, which leave links and names in Preferences and pictures in cache files; the
 * advert and list methods read them back from there. One number ties an app's parts together: its
 * place in the parsed feed is in its preference keys and its file names. The index i walks the
 * rotation, and currentindex remembers what was shown last. A separate path, from openMoreGame to
 * OnApplicationPause, pays coins for an installed app.
 */
#include "services/ReadJson.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceSettings.h"
#include "platform/net/AppDataDir.h"
#include "platform/net/BackgroundTasks.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PackageManager.h"
#include "platform/net/UrlOpener.h"
#include "platform/render/image/Image.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FeedDocument.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<ReadJson> ReadJson::Instance;
// Set to the app's number by a press in the list and by openMoreGame; the install reward goes by
// sentPackage_ instead.
int ReadJson::appNo = 0;

namespace {

namespace fs = std::filesystem;

// Only the first three cached apps take part in the rotation.
constexpr int kRotation = 3;
// The install reward, in coins.
constexpr int kInstallReward = 1000;
// The copy of each download kept in memory is at most this many pixels a side.
constexpr int kThumbnailSide = 128;

// Without ServiceSettings the two timeouts keep the defaults of HttpLimits, while the size limit
// is set either way.
HttpLimits Limits(const Engine& engine, std::size_t maxBytes) {
  HttpLimits limits;
  if (const ServiceSettings* s = engine.Service<ServiceSettings>()) {
    limits.connectTimeout = s->connectTimeout;
    limits.totalTimeout = s->transferTimeout;
  }
  limits.maxBytes = maxBytes;
  return limits;
}

Preferences* Prefs(const Engine& engine) { return engine.Service<Preferences>(); }

int GetInt(const Engine& engine, const std::string& key, int def = 0) {
  const Preferences* p = Prefs(engine);
  return p ? p->GetInt(key, def) : def;
}

std::string GetString(const Engine& engine, const std::string& key, const std::string& def = "") {
  const Preferences* p = Prefs(engine);
  return p ? p->GetString(key, def) : def;
}

// A nearest-pixel copy no larger than side on either axis.
Image Thumbnail(const Image& image, int side) {
  // The longer side is scaled to side and the other in proportion: 1024x512 with side 128 gives
  // 128x64. The inner min keeps a small picture at its own size, and the outer max keeps a very
  // flat one from rounding to 0, as 2000x4 would.
  const int w = std::max(1, std::min(image.width(), side * image.width() / std::max(image.width(), image.height())));
  const int h = std::max(1, std::min(image.height(), side * image.height() / std::max(image.width(), image.height())));
  Image out(w, h);
  // The integer scaling rounds down, so the source pixel stays inside the picture: at 1024 to 128
  // the last x, 127, reads column 1016.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      std::copy_n(image.At(x * image.width() / w, y * image.height() / h), 4, out.At(x, y));
  return out;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

// What a download's worker hands back.
struct Stored {
  bool ok = false;
  // Set together with ok and not otherwise, so StorePass may dereference it once it has seen ok.
  std::optional<Image> thumbnail;
  std::string error;
};

// Decode a downloaded picture, re-encode it and put it in place through a
// temporary name, so that a cache file is always a whole picture; whatever
// fails removes the old file of that place, so an old picture never shows
// beside a new link.
void StoreDownload(const std::string& body, const fs::path& file, bool png, Stored& out) {
  std::error_code ec;
  std::string error;
  auto image = Image::Decode(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), error,
                             ReadJson::kMaxPicturePixels);
  std::vector<std::uint8_t> encoded;
  if (image) encoded = png ? image->EncodePng(error) : image->EncodeJpeg(75, error);
  // An empty buffer stands for a failed decode as well as a failed encode; both go straight to
  // removing the old file.
  if (!encoded.empty()) {
    // The temporary file lies in the same directory as the final one, so the rename need not cross
    // file systems.
    fs::path part = file;
    part += ".part";
    // The result in ec is not looked at, because a missing directory makes the write below fail
    // and be reported there.
    fs::create_directories(file.parent_path(), ec);
    {
      // The inner block closes the stream before the rename, so buffered bytes are flushed and the
      // file is no longer held open.
      std::ofstream f(part, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
      if (!f) error = "cannot write " + part.string();
    }
    if (error.empty()) fs::rename(part, file, ec);
    // ec is the rename's own result here: it ran under the same condition and overwrote whatever
    // create_directories had left.
    if (error.empty() && ec) error = "cannot put " + file.string() + " in place: " + ec.message();
    if (error.empty()) {
      out.ok = true;
      out.thumbnail = Thumbnail(*image, kThumbnailSide);
      return;
    }
    fs::remove(part, ec);
  }
  // Success has returned above, so each path that gets here is a failure.
  fs::remove(file, ec);
  out.error = error;
}

}  // namespace

void ReadJson::Awake() {
  // Only the first copy survives scene loads; its check runs at creation so a
  // scene started directly from the command line keeps it too.
  const auto copies = engine().FindObjectsOfType<ReadJson>(true);
  // Any other copy found makes this one the duplicate. Start reads the flag, and a duplicate
  // neither becomes Instance nor fetches the feed.
  duplicate_ = std::any_of(copies.begin(), copies.end(), [this](const ReadJson* r) { return r != this; });
  if (!duplicate_) engine().DontDestroyOnLoad(object());
}

void ReadJson::Start() {
  if (!Instance && !duplicate_) Instance = Ref<ReadJson>(this);
  const ServiceSettings* settings = engine().Service<ServiceSettings>();
  // An empty url stands for missing settings, and APIcalling returns on it without a request.
  url = settings ? settings->feedBase + kFeedPath + settings->packageId : std::string();
  // A stored index outside the rotation (another build's, a hand edit) starts it over.
  i = GetInt(engine(), PrefKeys::kAppId, 0);
  if (i < 0 || i >= kRotation) i = 0;
  // The feed is fetched as the game starts, so the cache is fresh by the time the home menu shows it.
  if (Instance.Get() == this) StartCoroutine(APIcalling());
}

// Names are the stem and the number without an extension, such as "texture0". An empty path means
// there is no data directory, and both StorePass and Cached test for it before touching a file.
std::filesystem::path ReadJson::CacheFile(const char* stem, int k) const {
  const AppDataDir* dir = engine().Service<AppDataDir>();
  if (!dir || dir->path().empty()) return {};
  return dir->path() / (stem + std::to_string(k));
}

// The waits below capture plain pointers to what the routine's own locals keep
// alive: GCC 12 destroys a non-trivial capture of an awaited temporary twice.
Routine ReadJson::APIcalling() {
  HttpClient* http = engine().Service<HttpClient>();
  if (busy() || !http || url.empty()) co_return;
  fetching_ = true;
  auto reply = http->Get(url, Limits(engine(), FeedDocument::kMaxBytes));
  co_await WaitUntil([r = reply.get()] { return r->done(); });
  // Cleared before the reply is judged, so that a failed request does not leave it set.
  fetching_ = false;
  if (!reply->ok()) co_return;  // the cache of earlier runs stays in use
  Processjson(reply->body());
}

void ReadJson::Processjson(const std::string& JsonString) {
  std::string error;
  const auto doc = FeedDocument::Parse(JsonString, error);
  if (!doc) {
    LogWarning("services", "feed from {} not used: {}", url, error);
    return;
  }
  // The status is recorded even for a document that is not usable; the lists, the preferences and
  // the cached pictures then stay as they were.
  PJD.Status = doc->status;
  if (!doc->usable()) return;
  Preferences* prefs = Prefs(engine());
  if (!prefs) return;
  // A second feed in the run replaces the first one's lists.
  PJD.full_thumb_image.clear();
  PJD.full_thumb_image_landscape.clear();
  PJD.icon_image.clear();
  // Keys past the end of a shorter feed are not erased. After five apps and then three, numbers 3
  // and 4 keep their old texts, but the length stored below stops LoadMoreApps at 3.
  for (std::size_t k = 0; k < doc->apps.size(); ++k) {
    const FeedDocument::App& app = doc->apps[k];
    const int n = static_cast<int>(k);
    prefs->SetString(PrefKeys::Applink(n), app.link);
    prefs->SetString(PrefKeys::MoreAppName(n), app.name);
    prefs->SetString(PrefKeys::MoreAppPkgName(n), app.packageName);
    PJD.full_thumb_image.push_back(app.picture);
    PJD.icon_image.push_back(app.icon);
    PJD.full_thumb_image_landscape.push_back(app.banner);
  }
  prefs->SetInt(PrefKeys::kCustomMoreAppLen, static_cast<int>(PJD.icon_image.size()));
  prefs->SetInt(PrefKeys::kMoreApplinksLen, static_cast<int>(doc->moreAppLinks.size()));
  for (std::size_t m = 0; m < doc->moreAppLinks.size(); ++m)
    prefs->SetString(PrefKeys::MoreAppLink(static_cast<int>(m)), doc->moreAppLinks[m]);
  // The passes start last because they read the lists by reference across their waits, so the
  // lists must be complete first. Within a pass the downloads go one after another.
  StartCoroutine(StoreImage());
  StartCoroutine(StoreImageLandscape());
  StartCoroutine(StoreIcon());
}

Routine ReadJson::StoreImage() { return StorePass(Pass::Picture); }
Routine ReadJson::StoreImageLandscape() { return StorePass(Pass::Banner); }
Routine ReadJson::StoreIcon() { return StorePass(Pass::Icon); }

Routine ReadJson::StorePass(Pass pass) {
  HttpClient* http = engine().Service<HttpClient>();
  BackgroundTasks* tasks = engine().Service<BackgroundTasks>();
  if (!http || !tasks) co_return;
  // Counted after the early return above, so that each pass counted here is counted down once at
  // the end; the loop leaves a link with continue, never with co_return.
  ++passes_;
  const std::vector<std::string>& links =
      pass == Pass::Picture ? PJD.full_thumb_image : pass == Pass::Banner ? PJD.full_thumb_image_landscape
                                                                          : PJD.icon_image;
  // These stems are also written out in the methods that read the cache, so a change here has to
  // be made there too.
  const char* stem = pass == Pass::Picture ? "texture" : pass == Pass::Banner ? "textureLandscape" : "icon_texture";
  const HttpLimits limits = Limits(engine(), kMaxPictureBytes);
  // The lists stay as they are while a pass runs: a new fetch waits for the passes to end.
  for (std::size_t k = 0; k < links.size(); ++k) {
    if (links[k].empty()) continue;
    const fs::path file = CacheFile(stem, static_cast<int>(k));
    auto reply = http->Get(links[k], limits);
    co_await WaitUntil([r = reply.get()] { return r->done(); });
    if (file.empty()) continue;
    // Shared by the routine and the task, so the result stays valid whichever of them lets go
    // first.
    auto stored = std::make_shared<Stored>();
    std::string body = reply->TakeBody();
    const bool ok = reply->ok();
    const bool png = pass == Pass::Icon;
    // The task captures values and the shared result but not this, so the worker thread touches
    // none of the object's members.
    auto task = tasks->Run([stored, file, png, ok, bytes = std::move(body)] {
      if (ok) return StoreDownload(bytes, file, png, *stored);
      // A failed request drops the old file just as a bad picture does. If the icon of app 2
      // fails, icon_texture2 goes and LoadMoreApps leaves that app out.
      std::error_code ec;
      fs::remove(file, ec);
    });
    // The worker writes to stored until the task is done, so nothing may read it before this wait
    // ends.
    co_await WaitUntil([t = task.get()] { return t->done(); });
    if (!stored->ok) {
      if (ok) LogInfo("services", "{}: not a picture to keep: {}", links[k], stored->error);
      continue;
    }
    PJD.FullImage.push_back(Sprite::FromImage(file.filename().string(), std::move(*stored->thumbnail)));
    // Pictures and banners are counted, icons are not: three apps stored in full add six. The show
    // methods take a total of 0 to mean that there is nothing to show.
    if (pass != Pass::Icon)
      if (Preferences* prefs = Prefs(engine()))
        prefs->SetInt(PrefKeys::kTotalCount, prefs->GetInt(PrefKeys::kTotalCount, 0) + 1);
  }
  if (Preferences* prefs = Prefs(engine())) {
    if (pass == Pass::Picture) prefs->SetString(PrefKeys::kHaveAd, "1");
    if (pass == Pass::Banner) prefs->SetString(PrefKeys::kHaveLandscapeAd, "1");
  }
  --passes_;
}

std::optional<Image> ReadJson::Cached(const fs::path& file) const {
  if (file.empty()) return std::nullopt;
  // The file is a re-encoding, which can be larger than the download that kMaxPictureBytes
  // limited, hence the wider bound.
  auto bytes = ReadFile(file, kMaxPictureBytes * 4);
  if (!bytes) return std::nullopt;
  std::string error;
  auto image = Image::Decode(*bytes, error, kMaxPicturePixels);
  if (!image) LogInfo("services", "{}: counts as missing: {}", file.string(), error);
  return image;
}

void ReadJson::Shown() {
  // Taken before i moves on, so that ClickonDownloadButton opens the link of the picture on
  // screen. With i at 2 and a total of 6, currentindex becomes 2 and 3 is stored; the next show
  // call, or Start in a later run, turns that 3 into 0.
  currentindex = i;
  ++i;
  const int total = GetInt(engine(), PrefKeys::kTotalCount, 0);
  if (i == total) i = 0;
  if (Preferences* prefs = Prefs(engine())) prefs->SetInt(PrefKeys::kAppId, i);
}

bool ReadJson::SkipIndex(int total) {
  // j counts the misses of one show call. Starting at 1 with a total of 6, the places tried are 1,
  // 2 and, after the caller wraps 3, 0; the third miss returns false with i back at 1.
  ++j;
  ++i;
  if (i == total) i = 0;
  if (j < kRotation) return true;
  j = 0;  // three places tried without a picture: this call shows nothing
  return false;
}

void ReadJson::ShowOfflineAds(UiImage* image) {
  for (;;) {
    if (i >= kRotation || i < 0) i = 0;
    const int total = GetInt(engine(), PrefKeys::kTotalCount, 0);
    if (total <= 0) return;
    if (auto picture = Cached(CacheFile("texture", i))) {
      // A hit clears the misses, so the next call has its full three tries again.
      j = 0;
      if (image) {
        image->SetSprite(Sprite::FromImage(CacheFile("texture", i).filename().string(), std::move(*picture)));
        image->object().SetActive(true);
      }
      Shown();
      return;
    }
    if (!SkipIndex(total)) return;
  }
}

void ReadJson::ShowOfflineAdsHome(UiImage* iCon, UiImage* image) {
  for (;;) {
    if (i >= kRotation || i < 0) i = 0;
    const int total = GetInt(engine(), PrefKeys::kTotalCount, 0);
    if (total <= 0) return;
    // Both files are read with the same i, so the banner and the icon belong to one app.
    auto banner = Cached(CacheFile("textureLandscape", i));
    auto icon = Cached(CacheFile("icon_texture", i));
    if (banner || icon) {
      j = 0;
      if (!banner || !icon) return;  // one of the two alone shows nothing, and the next call tries i again
      if (image) image->SetSprite(Sprite::FromImage(CacheFile("textureLandscape", i).filename().string(),
                                                    std::move(*banner)));
      if (iCon) iCon->SetSprite(Sprite::FromImage(CacheFile("icon_texture", i).filename().string(), std::move(*icon)));
      Shown();
      return;
    }
    if (!SkipIndex(total)) return;
  }
}

void ReadJson::Open(const std::string& link) {
  if (UrlOpener* opener = engine().Service<UrlOpener>()) opener->Open(link);
}

void ReadJson::ClickonDownloadButton() {
  // With a total of 0 no advert picture has been stored, so the button leads to the store page of
  // the fallback package instead.
  if (GetInt(engine(), PrefKeys::kTotalCount, 0) != 0) {
    Open(GetString(engine(), PrefKeys::Applink(currentindex)));
    return;
  }
  if (const ServiceSettings* s = engine().Service<ServiceSettings>())
    Open(s->storeBase + "/store/apps/details?id=" + s->fallbackPackageId);
}

void ReadJson::clickCloseButton() {
  if (UiImage* image = adImage.Get()) image->object().SetActive(false);
}

void ReadJson::moreapp() {
  const UIManager* menu = UIManager::Instance.Get();
  if (!menu) return;
  // Kept as a reference that can be asked again after the probe, when the menu and its list may be
  // gone.
  moreAppContent = menu->MoregameCoun;
  StartCoroutine(checkInternetConnection());
}

Routine ReadJson::checkInternetConnection() {
  HttpClient* http = engine().Service<HttpClient>();
  const ServiceSettings* settings = engine().Service<ServiceSettings>();
  if (!http || !settings) co_return;
  auto reply = http->Get(settings->probeUrl, Limits(engine(), 1 << 20));
  co_await WaitUntil([r = reply.get()] { return r->done(); });
  // The home menu may have been left while the probe ran.
  Object* content = moreAppContent.Get();
  if (!content) co_return;
  if (!reply->ok()) {
    // The first child is the status line. It stays active after this message, so a later
    // successful try can still build the list.
    Object* status = content->GetChild(0);
    if (Text* label = status ? status->GetComponentInChildren<Text>(true) : nullptr)
      label->SetText("No Internet \nConnection");
    co_return;
  }
  LoadMoreApps();
}

void ReadJson::LoadMoreApps() {
  // The stored length is clamped to 0 to 64, the most apps Parse accepts, so an odd value in the
  // preferences cannot stretch the loop.
  const int n = std::clamp(GetInt(engine(), PrefKeys::kCustomMoreAppLen, 0), 0,
                           static_cast<int>(FeedDocument::kMaxApps));
  Content = moreAppContent;
  Object* content = Content.Get();
  Object* status = content ? content->GetChild(0) : nullptr;
  Object* templ = MoreAppButton.Get();
  // The status line doubles as the mark for a list not yet built: it is hidden just below, and a
  // further call then stops here instead of adding every button twice.
  if (!status || !templ || !status->activeSelf()) return;  // built already (or no list to build in)
  status->SetActive(false);
  int placed = 0;
  for (int k = 0; k < n; ++k) {
    auto icon = Cached(CacheFile("icon_texture", k));
    if (!icon) continue;
    Object& clone = engine().Instantiate(*templ, templ->position(), templ->rotation());
    // The name carries the app's number, and the click listener reads it back with atoi, so
    // renaming a button would change which app it opens.
    clone.SetName(std::to_string(k));
    if (Object* picture = clone.GetChild(0))
      if (UiImage* image = picture->GetComponent<UiImage>())
        image->SetSprite(Sprite::FromImage(CacheFile("icon_texture", k).filename().string(), std::move(*icon)));
    if (Button* button = clone.GetComponent<Button>()) {
      button->onClick.RemoveAllListeners();
      // A reference rather than a pointer, so that the listener can tell when the button is gone.
      Ref<Object> self(&clone);
      button->onClick.AddListener([this, self] {
        const Object* o = self.Get();
        if (!o) return;
        const int index = std::atoi(o->name().c_str());
        appNo = index;
        Open(GetString(engine(), PrefKeys::Applink(index), "0"));
      });
    }
    if (Object* caption = clone.GetChild(1))
      if (Text* label = caption->GetComponent<Text>()) label->SetText(GetString(engine(), PrefKeys::MoreAppName(k)));
    clone.SetParent(content, true);
    clone.SetLocalScale(Vec3(1.0f));
    if (RectTransform* rect = clone.GetComponent<RectTransform>()) {
      const RectTransform* from = templ->GetComponent<RectTransform>();
      // At least one column, as the value divides below. With two columns, the button with placed
      // at 3 lands one step right and one step down the list from the template's place.
      const int columns = std::max(1, listColumns);
      rect->anchoredPosition = (from ? from->anchoredPosition : Vec2(0.0f)) +
                               Vec2(listStep.x * static_cast<float>(placed % columns),
                                    listStep.y * static_cast<float>(placed / columns));
    }
    // Counts buttons, not apps: if app 1 has no icon, apps 0 and 2 take places 0 and 1 without a
    // hole, yet keep their own numbers.
    ++placed;
  }
}

void ReadJson::openMoreGame(int open) {
  const std::string package = GetString(engine(), PrefKeys::MoreAppPkgName(open));
  // An app that is already installed opens nothing and arms no reward, so coins are paid only for
  // one that was absent when the player was sent off.
  if (IsAppInstalled(package)) return;
  fromMoreApp = true;
  newAppFlag = true;
  appNo = open;
  sentPackage_ = package;
  Open(GetString(engine(), PrefKeys::Applink(open), "0"));
}

// Without a PackageManager each app counts as not installed, so openMoreGame still opens links but
// no reward is paid.
bool ReadJson::IsAppInstalled(const std::string& bundleID) const {
  const PackageManager* packages = engine().Service<PackageManager>();
  return packages && packages->IsAppInstalled(bundleID);
}

void ReadJson::OnApplicationPause(bool paused) {
  if (paused || !fromMoreApp || !newAppFlag) return;
  // The reward is for the app openMoreGame sent the player to, whatever list
  // button was pressed since.
  if (sentPackage_.empty() || !IsAppInstalled(sentPackage_)) return;
  // Clearing both flags and the package along with the payment makes it one reward for each time
  // openMoreGame sends the player off.
  GlobalVariable::Coin += kInstallReward;
  fromMoreApp = false;
  newAppFlag = false;
  sentPackage_.clear();
}

}  // namespace stuntline
