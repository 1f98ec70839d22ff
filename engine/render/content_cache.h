// Named content files of one folder (meshes, icon recipes), each built from its JSON on
// first use and kept, failures too, so a bad file is read and reported once. A file
// may include others by name; an include that leads back to itself is refused.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
  // Finds an included item by name: the built item, or null with the reason.
  using Include = std::function<const T*(std::string_view name, std::string& error)>;
  // Builds an item from its file's JSON; `label` starts every message.
  using Builder = bool (*)(const Json& file, std::string_view label, const Include& include, T& out,
                           std::string& error);

  // `folder` holds <Name>.json files; `kind` names the folder in messages ("meshes").
  Content_Cache(std::filesystem::path folder, std::string kind, Builder build)
      : Folder_(std::move(folder)), Kind_(std::move(kind)), Build_(build) {}

  // The item `name`, built on first use; null with the reason in `error` when it
  // cannot be built.
  const T* Find(std::string_view name, std::string& error) {
    auto it = Entries_.find(name);
    if (it != Entries_.end()) {
      error = it->second.Building ? "\"" + std::string(name) + "\" includes itself" : it->second.Error;
      return it->second.Building ? nullptr : it->second.Item.get();
    }
    Entry& entry = Entries_[std::string(name)];
    if (!Is_Plain_Content_Name(name)) {
      entry.Error = "\"" + std::string(name) + "\" is not a name of " + Kind_ + " (letters, digits, '_' and '-')";
    } else if (auto json = Read_Json_File(Folder_ / (std::string(name) + ".json"), entry.Error)) {
      entry.Building = true;
      auto item = std::make_unique<T>();
      Include include = [this](std::string_view other, std::string& why) { return Find(other, why); };
      if (Build_(*json, Kind_ + "/" + std::string(name) + ".json", include, *item, entry.Error))
        entry.Item = std::move(item);
      entry.Building = false;
    }
    error = entry.Error;
    return entry.Item.get();
  }

  // The item, or null after writing the reason to `log` the first time it is asked for.
  const T* Find_Or_Report(std::string_view name, Log& log, std::string_view what) {
    std::string error;
    if (const T* item = Find(name, error)) return item;
    Entry& entry = Entries_.find(name)->second;
    if (!entry.Reported) {
      entry.Reported = true;
      log.Error(std::string(what) + " \"" + std::string(name) + "\" is drawn as a placeholder: " + error);
    }
    return nullptr;
  }

  // The names of every file in the folder, sorted.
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
    std::unique_ptr<T> Item;
    std::string Error;
    bool Building = false;  // being built: an include back to it is a cycle
    bool Reported = false;  // its error has been logged
  };

  std::filesystem::path Folder_;
  std::string Kind_;
  Builder Build_;
  std::map<std::string, Entry, std::less<>> Entries_;
};

}  // namespace Engine
