#pragma once
// Assets: the named, shared, read-only data that scenes refer to by name (sprites, audio clips,
// animation clips and controllers, timelines, materials, textures). Each asset kind is a plain C++
// type owned by the service that uses it (anim/, audio/, ui/ ...). The Assets service of a World
// holds every loaded asset by kind and name; an Asset<T> field holds the name and a shared
// pointer to the data, so an asset lives as long as anything refers to it.
//
// Asset kinds register once, by name, with a loader from JSON (used for the registry files in
// content/assets/); a loader reports problems through the error callback and returns null.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/service.hpp"

namespace engine {

class World;

template <class T>
class Asset {
  public:
    Asset() = default;
    Asset(std::string name, std::shared_ptr<const T> data)
        : name_(std::move(name)), data_(std::move(data)) {}
    const std::string& Name() const { return name_; }
    const T* Get() const { return data_.get(); }
    const T* operator->() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }
    const std::shared_ptr<const T>& Shared() const { return data_; }

  private:
    std::string name_;
    std::shared_ptr<const T> data_;
};

template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Data = T;
};

// How one asset kind is read from a registry file. `error` receives a message for each problem.
struct AssetKind {
    std::string name;  // as written in registry files: "sprite", "audioClip", "animationController"
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<void>(const nlohmann::json& entry,
                                        const std::function<void(std::string)>& error)>
        load;
    // Kinds whose entries name files set this too: it is used instead of `load` and is given the
    // content folder of the registry (empty when the registry was read from text), against
    // which those files resolve.
    std::function<std::shared_ptr<void>(const nlohmann::json& entry,
                                        const std::filesystem::path& contentDir,
                                        const std::function<void(std::string)>& error)>
        loadFrom{};
};

class AssetKinds {
  public:
    static AssetKinds& Instance();
    void Add(AssetKind kind);
    const AssetKind* Find(std::string_view name) const;
    const AssetKind* Find(std::type_index type) const;
    const std::vector<AssetKind>& All() const { return kinds_; }

  private:
    std::vector<AssetKind> kinds_;
};

class Assets : public Service {
  public:
    explicit Assets(World&) {}

    template <class T>
    void Add(std::string name, std::shared_ptr<const T> data) {
        table_[typeid(T)][std::move(name)] = std::move(data);
    }
    void AddErased(std::type_index type, std::string name, std::shared_ptr<const void> data) {
        table_[type][std::move(name)] = std::move(data);
    }
    template <class T>
    Asset<T> Find(std::string_view name) const {
        auto t = table_.find(typeid(T));
        if (t == table_.end()) return {};
        auto it = t->second.find(std::string(name));
        if (it == t->second.end()) return {};
        return Asset<T>(std::string(name), std::static_pointer_cast<const T>(it->second));
    }
    // Replaces every asset with those of `read`, which is left empty: a live reload reads the
    // registries into a scratch World and takes them over once they read without errors.
    void ReplaceWith(Assets& read) {
        table_ = std::move(read.table_);
        read.table_.clear();
    }
    bool Has(std::type_index type, std::string_view name) const {
        auto t = table_.find(type);
        return t != table_.end() && t->second.count(std::string(name)) > 0;
    }
    // The names of the assets of one kind, in name order.
    template <class T>
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        if (auto t = table_.find(typeid(T)); t != table_.end())
            for (const auto& entry : t->second)
                out.push_back(entry.first);
        return out;
    }

  private:
    std::map<std::type_index, std::map<std::string, std::shared_ptr<const void>>> table_;
};

}  // namespace engine
