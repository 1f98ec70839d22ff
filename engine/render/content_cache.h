// The one cache of named content: meshes, icon recipes, templates, animator
// controllers, pose sets and sound clips are each read by name on first use and then
// shared by every user. A name that cannot be read is either kept with its reason, so
// a bad file is read and reported once, or forgotten, so the next request reads it
// again (e_Failures). While an item is being read, a request for it again (an include
// that leads back to itself) is refused.
//
// The items of most kinds are <Name>.json files of one folder, built by a builder (the
// folder constructor); the others name their own reader.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace Engine {

// Whether a content name is plain: letters, digits, '_' and '-', 1 to 64 characters.
bool Is_Plain_Content_Name(std::string_view name);

template <class T>
class Content_Cache {
 public:
  // Reads the item `name`: the item, or null with the reason in `error`.
  using Reader = std::function<std::shared_ptr<T>(std::string_view name, std::string& error)>;
  // Finds an included item by name: the built item, or null with the reason.
  using Include = std::function<const T*(std::string_view name, std::string& error)>;
  // Builds an item from its file's JSON; `label` starts every message.
  using Builder = bool (*)(const Json& file, std::string_view label, const Include& include, T& out,
                           std::string& error);
  // What a name that cannot be read leaves in the cache.
  enum class e_Failures {
    Kept,       // its reason: asked again, the same reason without a read
    Read_Again  // nothing: the next request reads it again
  };

  // Items read by `read`.
  Content_Cache(Reader read, e_Failures failures) : Read_(std::move(read)), Failures_(failures) {}
  // Items of the <Name>.json files of `folder`, built by `build`; `kind` names the folder
  // in messages ("meshes"). Failures are kept.
  Content_Cache(std::filesystem::path folder, std::string kind, Builder build)
      : Failures_(e_Failures::Kept), Folder_(std::move(folder)), Kind_(std::move(kind)), Build_(build) {}
  // Its readers and includes point back at it.
  Content_Cache(const Content_Cache&) = delete;
  Content_Cache& operator=(const Content_Cache&) = delete;

  // The item `name`, read on first use; null with the reason in `error` when it cannot
  // be read (`error` is empty otherwise).
  std::shared_ptr<T> Find(std::string_view name, std::string& error) {
    auto it = Entries_.find(name);
    if (it != Entries_.end()) {
      error = it->second.Reading ? "\"" + std::string(name) + "\" includes itself" : it->second.Error;
      return it->second.Reading ? nullptr : it->second.Item;
    }
    Entry& entry = Entries_[std::string(name)];  // a map's entries stay put while others join
    entry.Reading = true;
    entry.Item = Read_ ? Read_(name, entry.Error) : Read_File(name, entry.Error);
    entry.Reading = false;
    error = entry.Item ? std::string() : entry.Error;
    std::shared_ptr<T> item = entry.Item;
    if (!item && Failures_ == e_Failures::Read_Again) Entries_.erase(Entries_.find(name));
    return item;
  }

  // The item, or null after writing the reason to `log` the first time it is asked for
  // (failures kept).
  T* Find_Or_Report(std::string_view name, Log& log, std::string_view what) {
    std::string error;
    if (T* item = Find(name, error).get()) return item;
    auto it = Entries_.find(name);
    if (it != Entries_.end() && !it->second.Reported) {
      it->second.Reported = true;
      log.Error(std::string(what) + " \"" + std::string(name) + "\" is drawn as a placeholder: " + error);
    }
    return nullptr;
  }

  // The item `name` if it has been read, without reading it.
  std::shared_ptr<T> Cached(std::string_view name) const {
    auto it = Entries_.find(name);
    return it == Entries_.end() ? nullptr : it->second.Item;
  }
  // Keeps `item` as `name`, in place of what the cache held for it.
  void Put(std::string_view name, std::shared_ptr<T> item) {
    Entry& entry = Entries_[std::string(name)];
    entry.Item = std::move(item);
    entry.Error.clear();
  }

  // Drops the items that nothing outside the cache holds any more.
  void Release_Unused() {
    std::erase_if(Entries_, [](const auto& entry) { return entry.second.Item && entry.second.Item.use_count() == 1; });
  }
  // How many names the cache holds (read or refused).
  size_t Count() const { return Entries_.size(); }

  // The names of every file in the folder, sorted (folder caches).
  std::vector<std::string> File_Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(Folder_, ec))
      if (item.path().extension() == ".json") names.push_back(item.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  struct Entry {
    std::shared_ptr<T> Item;
    std::string Error;
    bool Reading = false;   // being read: a request for it meanwhile is a cycle
    bool Reported = false;  // its error has been logged
  };

  std::shared_ptr<T> Read_File(std::string_view name, std::string& error) {
    if (!Is_Plain_Content_Name(name)) {
      error = "\"" + std::string(name) + "\" is not a name of " + Kind_ + " (letters, digits, '_' and '-')";
      return nullptr;
    }
    auto json = Read_Json_File(Folder_ / (std::string(name) + ".json"), error);
    if (!json) return nullptr;
    auto item = std::make_shared<std::remove_const_t<T>>();
    Include include = [this](std::string_view other, std::string& why) -> const T* { return Find(other, why).get(); };
    if (!Build_(*json, Kind_ + "/" + std::string(name) + ".json", include, *item, error)) return nullptr;
    return item;
  }

  Reader Read_;  // empty: the folder's files, built by Build_
  e_Failures Failures_;
  std::filesystem::path Folder_;
  std::string Kind_;
  Builder Build_ = nullptr;
  std::map<std::string, Entry, std::less<>> Entries_;
};

}  // namespace Engine
